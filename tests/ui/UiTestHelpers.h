#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace trevix::test
{
/** A mouse event as the target would receive it: positions in its own space. */
inline juce::MouseEvent makeMouseEvent (juce::Component& target,
                                        juce::Point<float> position,
                                        juce::Point<float> downPosition,
                                        juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position, mods,
             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY, &target, &target, now, downPosition, now, 1,
             position != downPosition };
}

inline juce::MouseEvent makeMouseEvent (juce::Component& target, juce::Point<float> position)
{
    return makeMouseEvent (target, position, position);
}
}
