/*
 * Builds a closed path from a polygon's points and tests points against it: first against the
 * path's bounds, then by a shortcut for rectangles that match those bounds, then by counting where
 * a horizontal line through the point crosses the flattened edges left of it.
 */
#include "base/PathButton.h"

namespace trevix
{

PathButton::PathButton (PointList polygon)
    : points (std::move (polygon))
{
    // No points leave an empty path, whose empty bounds contain no point.
    if (points.isEmpty())
        return;

    path.startNewSubPath (points.getReference (0));

    for (int i = 1; i < points.size(); ++i)
        path.lineTo (points.getReference (i));

    path.closeSubPath();
}

bool PathButton::isBoundsRectangle (juce::Rectangle<float> bounds) const
{
    return points.size() == 4
        && points.getReference (0) == bounds.getTopLeft()
        && points.getReference (1) == bounds.getTopRight()
        && points.getReference (2) == bounds.getBottomRight()
        && points.getReference (3) == bounds.getBottomLeft();
}

bool PathButton::containsPoint (int x, int y) const
{
    auto bounds = path.getBounds();
    auto px = (float) x;
    auto py = (float) y;

    if (! (bounds.getX() <= px && px < bounds.getRight() && bounds.getY() <= py && py < bounds.getBottom()))
        return false;

    // Most slices are plain rectangles listed clockwise from the top-left.
    if (isBoundsRectangle (bounds))
        return true;

    int downCrossings = 0;
    int upCrossings = 0;

    for (juce::PathFlatteningIterator it (path, {}, 1.0f); it.next();)
    {
        // The half-open test skips horizontal edges, so the division below never has a zero
        // divisor, and a vertex shared by two edges counts once.
        if ((it.y1 <= py && py < it.y2) || (it.y2 <= py && py < it.y1))
        {
            auto crossingX = it.x1 + (py - it.y1) * (it.x2 - it.x1) / (it.y2 - it.y1);

            if (crossingX <= px)
            {
                if (it.y2 > it.y1)
                    ++downCrossings;
                else
                    ++upCrossings;
            }
        }
    }

    // For a square, the one edge crossed left of an inside point gives one crossing in one
    // direction and none in the other: unequal, so inside.
    if (path.isUsingNonZeroWinding())
        return downCrossings != upCrossings;

    return ((downCrossings + upCrossings) & 1) != 0;
}

} // namespace trevix
