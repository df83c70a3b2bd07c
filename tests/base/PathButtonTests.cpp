/*
 * Tests PathButton's hit test against polygons given as point lists. A point counts when it falls
 * in the filled path, with the left and top edges of the shape inside and the right and bottom
 * edges outside, whatever the winding direction. The second test checks that the button keeps its
 * points and builds a closed, non-zero-winding path from them, and an empty path when there are
 * none.
 */
#include "base/PathButton.h"
#include <gtest/gtest.h>
#include <cmath>

namespace trevix::test
{

namespace
{
    struct HitCase
    {
        const char* shape;
        int x, y;
        bool inside;
    };

    // Five points on a circle of radius 50 round (50, 50), each 144 degrees on from the last and
    // starting at the top: i = 0 gives an angle of -90 and the point (50, 0).
    PointList makePentagram()
    {
        // Drawn in one stroke, so the centre is wound twice: inside only by non-zero winding.
        PointList points;

        for (int i = 0; i < 5; ++i)
        {
            auto angle = juce::degreesToRadians (-90.0f + 144.0f * (float) i);
            points.add ({ 50.0f + 50.0f * std::cos (angle), 50.0f + 50.0f * std::sin (angle) });
        }

        return points;
    }

    PointList points (std::initializer_list<juce::Point<float>> list)
    {
        PointList result;
        result.addArray (list);
        return result;
    }

    // Any other name, such as "empty", gives an empty list.
    PointList shapeNamed (const juce::String& name)
    {
        if (name == "triangle")     return points ({ { 0, 0 }, { 100, 0 }, { 0, 100 } });
        if (name == "L")            return points ({ { 0, 0 }, { 100, 0 }, { 100, 40 }, { 40, 40 }, { 40, 100 }, { 0, 100 } });
        if (name == "squareCW")     return points ({ { 10, 10 }, { 50, 10 }, { 50, 50 }, { 10, 50 } });
        if (name == "squareCCW")    return points ({ { 10, 10 }, { 10, 50 }, { 50, 50 }, { 50, 10 } });
        if (name == "pentagram")    return makePentagram();
        return {};
    }
}

TEST (PathButton, HitTestsFollowThePolygon)
{
    // On the triangle, (99, 0) hits and (100, 0) misses because x = 100 is a right edge, just as x
    // = 40 is the right edge of the L's lower arm.
    const HitCase cases[] = {
        { "triangle",   10, 10, true },
        { "triangle",   60, 60, false },   // inside the bounds, beyond the long side
        { "triangle",    0,  0, true },    // left and top edges belong to the shape
        { "triangle",   99,  0, true },
        { "triangle",  100,  0, false },   // right edge of the bounds never hits
        { "triangle",    0, 100, false },  // nor the bottom edge
        { "L",          20, 80, true },
        { "L",          80, 20, true },
        { "L",          70, 70, false },   // the notch of a concave slice
        { "L",          39, 70, true },
        { "L",          40, 70, false },   // the inner edge is a right edge
        { "squareCW",   10, 10, true },
        { "squareCW",   49, 49, true },
        { "squareCW",   50, 30, false },
        { "squareCW",   30, 50, false },
        { "squareCW",    9, 30, false },
        { "squareCCW",  10, 10, true },
        { "squareCCW",  49, 49, true },
        { "squareCCW",  50, 30, false },
        { "squareCCW",  30, 50, false },
        { "pentagram",  50, 50, true },
        { "pentagram",  50, 10, true },
        { "pentagram",   5, 30, false },
        { "empty",       0,  0, false },
        { "empty",       5,  5, false },
    };

    for (auto& c : cases)
    {
        PathButton button (shapeNamed (c.shape));
        EXPECT_EQ (button.containsPoint (c.x, c.y), c.inside) << c.shape << " at " << c.x << ", " << c.y;
    }
}

TEST (PathButton, KeepsItsPointsAndClosesThePath)
{
    auto points = shapeNamed ("L");
    PathButton button (points);

    EXPECT_EQ (button.points, points);
    EXPECT_TRUE (button.path.isUsingNonZeroWinding());
    // The L spans 0 to 100 on both axes, so its bounds are the full square.
    EXPECT_EQ (button.path.getBounds(), juce::Rectangle<float> (0, 0, 100, 100));

    PathButton empty ({});
    EXPECT_TRUE (empty.path.isEmpty());
    EXPECT_TRUE (empty.path.getBounds().isEmpty());
}

} // namespace trevix::test
