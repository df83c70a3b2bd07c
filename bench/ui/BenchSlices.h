#pragma once

#include "model/Slice.h"
#include <cmath>

namespace trevix::bench
{
    constexpr int compositionWidth = 1920;
    constexpr int compositionHeight = 1080;

    /** Slice number index of count, laid out as a grid over the composition:
        slightly turned quads, so no hit test takes the rectangle fast path.
    */
    inline Slice makeGridSlice (int index, int count)
    {
        auto columns = (int) std::ceil (std::sqrt (count * (double) compositionWidth / compositionHeight));
        auto rows = (count + columns - 1) / columns;
        auto cellW = (float) compositionWidth / (float) columns;
        auto cellH = (float) compositionHeight / (float) rows;

        Slice slice;
        slice.uniqueId = index + 1;
        slice.name = "Slice " + juce::String (index + 1);

        juce::Point<float> centre ((float) (index % columns) * cellW + cellW * 0.5f,
                                   (float) (index / columns) * cellH + cellH * 0.5f);
        auto turn = juce::AffineTransform::rotation (0.1f * (float) (index % 7), centre.x, centre.y);
        auto halfW = cellW * 0.4f, halfH = cellH * 0.4f;

        for (auto corner : { juce::Point<float> (-halfW, -halfH), { halfW, -halfH }, { halfW, halfH }, { -halfW, halfH } })
            slice.inputRect.add ((centre + corner).transformedBy (turn));

        return slice;
    }
}
