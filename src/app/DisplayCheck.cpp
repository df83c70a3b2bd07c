#include "app/DisplayCheck.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace trevix
{

namespace
{
    // Far beyond what a server takes to answer, even over a slow ssh link.
    constexpr auto answerTimeout = std::chrono::seconds (10);

    // Also the child's exit codes.
    enum class Outcome { opened, refused, noColourVisual, silent };

    // JUCE draws on a visual of these depths on the default screen; without
    // one it gives up on the display, and the editor runs on with no window,
    // holding the single-instance lock.
    bool hasColourVisual (Display* display)
    {
        for (const int depth : { 16, 24, 32 })
        {
            XVisualInfo wanted {};
            wanted.screen = DefaultScreen (display);
            wanted.depth = depth;
            int count = 0;

            if (auto* found = XGetVisualInfo (display, VisualScreenMask | VisualDepthMask, &wanted, &count))
            {
                XFree (found);

                if (count > 0)
                    return true;
            }
        }

        return false;
    }

    Outcome openTwice (const char* name)
    {
        // Twice, as JUCE does: a first attempt is said to fail now and then.
        for (int attempt = 0; attempt < 2; ++attempt)
        {
            if (auto* display = XOpenDisplay (name))
            {
                const auto outcome = hasColourVisual (display) ? Outcome::opened : Outcome::noColourVisual;
                XCloseDisplay (display);
                return outcome;
            }
        }

        return Outcome::refused;
    }

    Outcome tryDisplay (const char* name)
    {
        // In a child: a server that takes the connection but never answers
        // (stopped, hung) keeps XOpenDisplay waiting for good.
        const auto parent = ::getpid();
        const auto child = ::fork();

        if (child < 0)
            return openTwice (name);

        if (child == 0)
        {
            // Not left waiting on that server when the program is ended meanwhile.
            ::prctl (PR_SET_PDEATHSIG, SIGKILL);

            if (::getppid() != parent)
                ::_exit (1);

            ::_exit (static_cast<int> (openTwice (name)));
        }

        const auto deadline = std::chrono::steady_clock::now() + answerTimeout;

        while (std::chrono::steady_clock::now() < deadline)
        {
            int status = 0;
            const auto done = ::waitpid (child, &status, WNOHANG);

            if (done == child)
            {
                if (WIFEXITED (status) && WEXITSTATUS (status) == static_cast<int> (Outcome::opened))
                    return Outcome::opened;

                if (WIFEXITED (status) && WEXITSTATUS (status) == static_cast<int> (Outcome::noColourVisual))
                    return Outcome::noColourVisual;

                return Outcome::refused;
            }

            if (done < 0 && errno != EINTR)
                return Outcome::refused;

            ::usleep (10000);
        }

        ::kill (child, SIGKILL);
        ::waitpid (child, nullptr, 0);
        return Outcome::silent;
    }
}

bool canOpenDisplay()
{
    // Without a display JUCE still builds the editor, which writes the
    // document folder, and then crashes on the missing screen. An unset
    // DISPLAY is refused too, where JUCE would try ":0.0": someone else's
    // screen, over ssh.
    const char* name = std::getenv ("DISPLAY");
    const bool isSet = name != nullptr && *name != '\0';
    const auto outcome = isSet ? tryDisplay (name) : Outcome::refused;

    if (outcome == Outcome::opened)
        return true;

    if (outcome == Outcome::noColourVisual)
        std::fprintf (stderr, "%s: the X display \"%s\" (DISPLAY) has no 16-, 24- or 32-bit colour visual "
                              "to draw on.\n", JUCE_APPLICATION_NAME_STRING, name);
    else if (outcome == Outcome::silent)
        std::fprintf (stderr, "%s: the X display \"%s\" (DISPLAY) does not answer.\n", JUCE_APPLICATION_NAME_STRING, name);
    else if (isSet)
        std::fprintf (stderr, "%s: cannot open the X display \"%s\" (DISPLAY).\n", JUCE_APPLICATION_NAME_STRING, name);
    else
        std::fprintf (stderr, "%s: no X display: DISPLAY is %s.\n", JUCE_APPLICATION_NAME_STRING,
                      name == nullptr ? "unset" : "empty");

    std::fprintf (stderr, "%s needs an X display: start it in a desktop session, or set DISPLAY "
                          "to a display you can use (ssh -X forwards one).\n", JUCE_APPLICATION_NAME_STRING);
    return false;
}

} // namespace trevix
