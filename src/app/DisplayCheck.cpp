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

    if (isSet)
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
        std::fprintf (stderr, "%s: no X display: DISPLAY is unset.\n", JUCE_APPLICATION_NAME_STRING);

    std::fprintf (stderr, "%s needs an X display: start it in a desktop session, or set DISPLAY "
                          "to a display you can use (ssh -X forwards one).\n", JUCE_APPLICATION_NAME_STRING);
    return false;
}

} // namespace trevix
