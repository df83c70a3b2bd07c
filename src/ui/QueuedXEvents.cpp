// JUCE's X11 declarations come with its module header only when asked for.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include "ui/QueuedXEvents.h"

namespace trevix
{

namespace
{
    // Short enough that a click waiting here is not felt.
    constexpr int pollMs = 10;
}

QueuedXEvents::QueuedXEvents()
{
    startTimer (pollMs);
}

QueuedXEvents::~QueuedXEvents()
{
    stopTimer();
}

bool QueuedXEvents::dispatch()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();

    if (windowSystem == nullptr || windowSystem->getDisplay() == nullptr)
        return false;

    auto* display = windowSystem->getDisplay();
    auto& x11 = *juce::X11Symbols::getInstance();
    int waiting = 0;
    int connection = -1;

    {
        juce::XWindowSystemUtilities::ScopedXLock xLock;
        // Only what Xlib already holds: reading the socket is JUCE's own job.
        waiting = x11.xEventsQueued (display, QueuedAlready);
        connection = x11.xConnectionNumber (display);
    }

    if (waiting <= 0)
        return false;

    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (connection);
    return true;
}

void QueuedXEvents::timerCallback()
{
    dispatch();
}

} // namespace trevix
