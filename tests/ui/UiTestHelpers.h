#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace trevix::test
{
/** A mouse event as the target would receive it: positions in its own space.
    wasDragged is what JUCE answers from mouseWasDraggedSinceMouseDown.
*/
inline juce::MouseEvent makeMouseEvent (juce::Component& target,
                                        juce::Point<float> position,
                                        juce::Point<float> downPosition,
                                        juce::ModifierKeys mods,
                                        bool wasDragged)
{
    auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position, mods,
             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY, &target, &target, now, downPosition, now, 1,
             wasDragged };
}

inline juce::MouseEvent makeMouseEvent (juce::Component& target,
                                        juce::Point<float> position,
                                        juce::Point<float> downPosition,
                                        juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    return makeMouseEvent (target, position, downPosition, mods, position != downPosition);
}

inline juce::MouseEvent makeMouseEvent (juce::Component& target, juce::Point<float> position)
{
    return makeMouseEvent (target, position, position);
}

/** Attached to a component, collects every area invalidated on it or below it,
    in its own pixels. It paints nothing.
*/
struct RepaintRecorder : public juce::CachedComponentImage
{
    juce::RectangleList<int> dirty;

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override                               { dirty.add ({ -100000, -100000, 200000, 200000 }); return true; }
    bool invalidate (const juce::Rectangle<int>& area) override { dirty.add (area); return true; }
    void releaseResources() override {}
};
}
