#pragma once

#include "base/Screen.h"

#include <cmath>

namespace trevix::bench
{

/** Large output setups made in code, shared by the grid and model benchmarks. */
namespace SyntheticSetup
{
    /** Slices of 40 x 40 pixels on a 50-pixel grid, each moved by up to 3 pixels.
        The same count always gives the same setup.
    */
    inline juce::Array<Slice> makeJitteredSlices (int count)
    {
        const int columns = (int) std::ceil (std::sqrt ((double) count));
        juce::Random random (count);
        juce::Array<Slice> slices;

        for (int n = 0; n < count; ++n)
        {
            auto x = (float) (n % columns) * 50.0f + random.nextFloat() * 6.0f - 3.0f;
            auto y = (float) (n / columns) * 50.0f + random.nextFloat() * 6.0f - 3.0f;

            Slice slice;
            slice.uniqueId = 1000000 + n;
            slice.name = "Slice " + juce::String (n + 1);
            using P = juce::Point<float>;
            slice.inputRect.add (P { x, y }, P { x + 40, y }, P { x + 40, y + 40 }, P { x, y + 40 });
            slice.outputRect = slice.inputRect;
            slices.add (slice);
        }

        return slices;
    }

    /** The jittered slices dealt into screens in consecutive blocks. Every
        screen is switched on; every 50th slice is switched off, as users do.
    */
    inline juce::Array<Screen> makeScreens (int sliceCount, int screenCount)
    {
        const auto slices = makeJitteredSlices (sliceCount);
        const int perScreen = (sliceCount + screenCount - 1) / screenCount;
        juce::Array<Screen> screens;

        for (int s = 0; s < screenCount; ++s)
        {
            Screen screen;
            screen.uniqueId = 1000 + s;
            screen.name = "Screen " + juce::String (s + 1);
            screen.enabled = true;
            screen.width = 1920;
            screen.height = 1080;

            for (int n = s * perScreen; n < juce::jmin (sliceCount, (s + 1) * perScreen); ++n)
            {
                auto slice = slices.getReference (n);
                slice.enabled = n % 50 != 49;
                screen.slices.add (slice);
            }

            screens.add (screen);
        }

        return screens;
    }
}

} // namespace trevix::bench
