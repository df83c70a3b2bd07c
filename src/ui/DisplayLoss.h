#pragma once

#include <functional>

namespace trevix
{

/** When the X connection breaks (the session ends, a remote link drops, the
    server crashes), Xlib ends the process inside the call that found it
    broken, before anything pending is saved. While one of these exists, that
    call runs onLoss instead, on the message thread, and the process then ends
    with the code onLoss returns, without going back into Xlib or running any
    destructor that could reach the display.

    onLoss must make no X call. One at a time in the process; make it once
    JUCE's windowing exists, whose own handler it replaces while it lives.
*/
class DisplayLoss
{
public:
    explicit DisplayLoss (std::function<int()> onLoss);

    /** Puts back the handler that was there before. */
    ~DisplayLoss();

private:
    DisplayLoss (const DisplayLoss&) = delete;
    DisplayLoss& operator= (const DisplayLoss&) = delete;
};

} // namespace trevix
