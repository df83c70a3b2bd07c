#include "app/DisplayCheck.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

namespace trevix
{

bool canOpenDisplay()
{
    // Without a display JUCE still builds the editor, which writes the
    // document folder, and then crashes on the missing screen. An unset
    // DISPLAY is refused too, where JUCE would try ":0.0": someone else's
    // screen, over ssh.
    const char* name = std::getenv ("DISPLAY");
    const bool isSet = name != nullptr && *name != '\0';

    // Twice, as JUCE does: a first attempt is said to fail now and then.
    for (int attempt = 0; isSet && attempt < 2; ++attempt)
    {
        if (auto* display = XOpenDisplay (name))
        {
            XCloseDisplay (display);
            return true;
        }
    }

    if (isSet)
        std::fprintf (stderr, "%s: cannot open the X display \"%s\" (DISPLAY).\n", JUCE_APPLICATION_NAME_STRING, name);
    else
        std::fprintf (stderr, "%s: no X display: DISPLAY is %s.\n", JUCE_APPLICATION_NAME_STRING,
                      name == nullptr ? "unset" : "empty");

    std::fprintf (stderr, "%s needs an X display: start it in a desktop session, or set DISPLAY "
                          "to a display you can use (ssh -X forwards one).\n", JUCE_APPLICATION_NAME_STRING);
    return false;
}

} // namespace trevix
