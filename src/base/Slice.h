#pragma once

#include "base/ModelTypes.h"
#include <juce_data_structures/juce_data_structures.h>

namespace trevix
{

/** One polygon of a screen: the region it cuts out of the composition (input)
    and where it lands on the screen's output.
*/
struct Slice
{
    juce::String name;
    juce::int64 uniqueId = 0;
    bool enabled = true;
    int flip = 0;             // from the host setup only; never stored
    juce::String fixture;     // from the host setup only; never stored
    PointList inputRect;
    float inputOrientation = 0.0f;
    PointList mask;
    PointList outputRect;
    float outputOrientation = 0.0f;
    PointList outputContour;

    static Slice fromValueTree (juce::ValueTree tree);
    juce::ValueTree toValueTree() const;

    /** Midpoint of input points 0 and 2 (a missing point counts as the origin). */
    juce::Point<float> getInputCentre() const;

    /** The mask when it has points, else the input rectangle. */
    PointList getInputShape() const;

    /** The output contour when it has points, else the output rectangle. */
    PointList getOutputShape() const;
};

} // namespace trevix
