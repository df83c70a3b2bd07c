#pragma once

#include <juce_events/juce_events.h>

namespace trevix
{

/** JUCE reads X events only when the X connection's socket has data, but any
    round trip made elsewhere (its repaint timer waits for its own blits that
    way) moves what has arrived meanwhile, a click say, into Xlib's queue,
    where it stays until something else comes in: a click with no mouse move
    after it did nothing. While one of these exists, a timer hands whatever
    waits in that queue to JUCE, as if it had just arrived.
*/
class QueuedXEvents : private juce::Timer
{
public:
    QueuedXEvents();
    ~QueuedXEvents() override;

    /** Hands what waits in Xlib's queue to JUCE now; false when nothing did. */
    static bool dispatch();

private:
    void timerCallback() override;

    QueuedXEvents (const QueuedXEvents&) = delete;
    QueuedXEvents& operator= (const QueuedXEvents&) = delete;
};

} // namespace trevix
