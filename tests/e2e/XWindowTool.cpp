// A small X11 helper for the end-to-end tests:
//   XWindowTool atoms        creates the WM_PROTOCOLS and WM_DELETE_WINDOW atoms,
//                            which a bare X server without a window manager lacks
//   XWindowTool close WINDOW asks a window to close, as a window manager would
#include <X11/Xlib.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: %s atoms | close WINDOW\n", argv[0]);
        return 2;
    }

    Display* display = XOpenDisplay (nullptr);

    if (display == nullptr)
    {
        std::fprintf (stderr, "cannot open the display\n");
        return 1;
    }

    Atom protocols = XInternAtom (display, "WM_PROTOCOLS", False);
    Atom deleteWindow = XInternAtom (display, "WM_DELETE_WINDOW", False);

    if (std::strcmp (argv[1], "close") == 0 && argc > 2)
    {
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = (Window) std::strtoul (argv[2], nullptr, 0);
        event.xclient.message_type = protocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = (long) deleteWindow;
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent (display, event.xclient.window, False, NoEventMask, &event);
    }

    XSync (display, False);
    XCloseDisplay (display);
    return 0;
}
