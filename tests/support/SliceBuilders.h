#pragma once

#include "base/Screen.h"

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

/** A slice named "Slice <id>" with that input polygon and, optionally, an input mask. */
inline Slice makeSlice (juce::int64 id, PointList input, PointList mask = {})
{
    Slice slice;
    slice.uniqueId = id;
    slice.name = "Slice " + juce::String (id);
    slice.inputRect = std::move (input);
    slice.mask = std::move (mask);
    return slice;
}

/** A slice with that input polygon, written out point by point. */
inline Slice makeSlice (juce::int64 id, std::initializer_list<juce::Point<float>> input)
{
    PointList points;

    for (auto p : input)
        points.add (p);

    return makeSlice (id, points);
}

/** A slice whose input rectangle runs from (x0, y0) to (x1, y1). */
inline Slice makeSlice (juce::int64 id, float x0, float y0, float x1, float y1)
{
    return makeSlice (id, makeRectangle (x0, y0, x1, y1));
}

/** A square slice with its top left corner at (x, y). */
inline Slice makeSquare (juce::int64 id, float x, float y, float size = 100.0f, bool enabled = true)
{
    auto slice = makeSlice (id, x, y, x + size, y + size);
    slice.enabled = enabled;
    return slice;
}

inline Screen makeScreen (juce::int64 id, bool enabled, juce::Array<Slice> slices)
{
    Screen screen;
    screen.uniqueId = id;
    screen.enabled = enabled;
    screen.slices = std::move (slices);
    return screen;
}
}
