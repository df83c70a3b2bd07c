// Before Xlib's macros (None, Bool, Status), which clash with its own names.
#include <gtest/gtest.h>

// JUCE's X11 declarations come with its module header only when asked for.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/QueuedXEvents.h"

namespace trevix::test
{

namespace
{
    struct ClickCounter : public juce::Component
    {
        void mouseDown (const juce::MouseEvent&) override { ++downs; }
        void mouseUp (const juce::MouseEvent&) override   { ++ups; }

        int downs = 0, ups = 0;
    };

    // A press and a release, as the X server would report them, sent from a
    // connection of our own to the window's owner.
    void sendClick (::Window window, juce::Point<int> at)
    {
        auto* other = XOpenDisplay (nullptr);
        ASSERT_NE (other, nullptr);

        for (const auto type : { ButtonPress, ButtonRelease })
        {
            XEvent event {};
            auto& button = event.xbutton;
            button.type = type;
            button.display = other;
            button.window = window;
            button.root = DefaultRootWindow (other);
            button.x = at.x;
            button.y = at.y;
            button.same_screen = True;
            button.button = Button1;
            button.state = type == ButtonPress ? 0u : (unsigned int) Button1Mask;
            XSendEvent (other, window, False, 0, &event);
        }

        XSync (other, False);
        XCloseDisplay (other);
    }

    int eventsXlibHolds (::Display* display)
    {
        juce::XWindowSystemUtilities::ScopedXLock xLock;
        return XEventsQueued (display, QueuedAlready);
    }
}

TEST (QueuedXEvents, AClickARoundTripPulledIntoXlibsQueueStillArrives)
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    ASSERT_NE (display, nullptr);

    ClickCounter window;
    window.setSize (200, 200);
    window.addToDesktop (0);
    window.setVisible (true);
    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr);

    // What the window's mapping brings in is handled first.
    for (int quiet = 0, i = 0; quiet < 5 && i < 500; ++i)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        quiet = eventsXlibHolds (display) == 0 && XPending (display) == 0 ? quiet + 1 : 0;
    }

    const QueuedXEvents queued;
    sendClick ((::Window) peer->getNativeHandle(), { 100, 100 });

    // A round trip, as JUCE's repaint makes one: the click now waits in Xlib's
    // queue, and the socket that JUCE watches has nothing more to say.
    {
        juce::XWindowSystemUtilities::ScopedXLock xLock;
        XSync (display, False);
    }
    ASSERT_GT (eventsXlibHolds (display), 0);

    for (int i = 0; i < 500 && window.ups == 0; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    EXPECT_EQ (window.downs, 1);
    EXPECT_EQ (window.ups, 1);
}

} // namespace trevix::test
