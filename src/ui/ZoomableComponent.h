#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace trevix
{

/** A component that a ZoomportComponent can pan and zoom through its transform. */
class ZoomableComponent : public juce::Component
{
public:
    /** A selection rectangle was released; the area is in this component's own
        space, the flags are the raw modifier flags of the mouse-up.
    */
    virtual void selectionFinished (juce::Rectangle<int> area, int modifierFlags);

    /** The zoomport has just changed the zoom (a fit does not count). */
    virtual void zoomChanged();
};

} // namespace trevix
