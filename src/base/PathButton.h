#pragma once

#include "base/ModelTypes.h"

namespace trevix
{

/** A slice's polygon as a closed path (non-zero winding), kept together with
    the points it was built from.
*/
class PathButton
{
public:
    explicit PathButton (PointList polygon);

    /** True when the point lies inside the polygon. The bounds' left and top
        edges count as inside, their right and bottom edges do not.
    */
    bool containsPoint (int x, int y) const;

    juce::Path path;
    PointList points;

private:
    bool isBoundsRectangle (juce::Rectangle<float> bounds) const;
};

} // namespace trevix
