#pragma once

#include "model/Slice.h"

namespace trevix::test
{
/** The four corners of an axis-aligned rectangle, in order. */
inline PointList makeRectangle (float x0, float y0, float x1, float y1)
{
    PointList points;
    using P = juce::Point<float>;
    points.add (P { x0, y0 }, P { x1, y0 }, P { x1, y1 }, P { x0, y1 });
    return points;
}

/** A slice whose input rectangle runs from (x0, y0) to (x1, y1). */
inline Slice makeSlice (juce::int64 id, float x0, float y0, float x1, float y1)
{
    Slice slice;
    slice.uniqueId = id;
    slice.inputRect = makeRectangle (x0, y0, x1, y1);
    return slice;
}
}
