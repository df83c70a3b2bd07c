#pragma once

#include "setup/MapDrawing.h"
#include "ui/EmbeddedFonts.h"

#include <gtest/gtest.h>

namespace trevix::test
{
/** Map labels are set in "Impact"; the program maps it to an embedded face
    through the default look-and-feel, which a test of the labels needs too
    (the test main installs it).
*/
inline void useEmbeddedFonts()
{
    EXPECT_NE (dynamic_cast<EmbeddedFontsLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
}

/** A transparent image with one shape drawn on it at the given hue. */
inline juce::Image drawShape (const MapShape& shape, int width, int height, float hue = 0.0f)
{
    useEmbeddedFonts();
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    shape.draw (g, hue);
    return image;
}

inline juce::uint32 pixel (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getARGB();
}
}
