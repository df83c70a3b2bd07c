/*
 * Checks FlatButtonLookAndFeel's button font and background: the font is bold at a height capped
 * at 15, and the background stays empty unless the button is connected on its right, when a short
 * white separator is drawn on the right edge.
 */
#include "ui/FlatButtonLookAndFeel.h"

#include <gtest/gtest.h>

namespace trevix::test
{

namespace
{
/** Alpha of every pixel of what drawButtonBackground leaves on a clear image. */
juce::Image drawBackground (juce::TextButton& button)
{
    // A cleared ARGB image means any pixel with alpha above zero was drawn by
    // drawButtonBackground; red, highlighted and down are passed so the checks show that none of
    // them fill the button.
    FlatButtonLookAndFeel lookAndFeel;
    juce::Image image (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
    juce::Graphics g (image);
    lookAndFeel.drawButtonBackground (g, button, juce::Colours::red, true, true);
    return image;
}
}

TEST (FlatButtonLookAndFeel, ButtonFontIsBoldAndCappedAtFifteen)
{
    FlatButtonLookAndFeel lookAndFeel;
    juce::TextButton button ("Ok");

    struct Case { int buttonHeight; float fontHeight; };

    // Heights 40 and 60 both hit the 15 cap, 20 gives 12, and 0 gives 0.1 rather than zero.
    for (auto c : { Case { 40, 15.0f }, Case { 20, 12.0f }, Case { 60, 15.0f }, Case { 0, 0.1f } })
    {
        const auto font = lookAndFeel.getTextButtonFont (button, c.buttonHeight);
        EXPECT_FLOAT_EQ (font.getHeight(), c.fontHeight) << "button height " << c.buttonHeight;
        EXPECT_TRUE (font.isBold());
        EXPECT_EQ (font.getTypefaceName(), "Verdana");
    }
}

TEST (FlatButtonLookAndFeel, OnlyAButtonConnectedOnItsRightGetsASeparator)
{
    juce::TextButton button ("No");
    button.setSize (80, 40);

    const auto plain = drawBackground (button);

    for (int y = 0; y < plain.getHeight(); ++y)
        for (int x = 0; x < plain.getWidth(); ++x)
            ASSERT_EQ (plain.getPixelAt (x, y).getAlpha(), 0) << x << ", " << y;

    button.setConnectedEdges (juce::Button::ConnectedOnRight);
    const auto connected = drawBackground (button);

    // Half of the one-pixel stroke on the right edge, a quarter of the height, centred.
    for (int y = 0; y < connected.getHeight(); ++y)
    {
        for (int x = 0; x < connected.getWidth(); ++x)
        {
            const auto pixel = connected.getPixelAt (x, y);
            // On an 80 by 40 button only column 79 is touched, and rows 15 to 24 are the 10-pixel
            // quarter of 40, with 15 rows left above and below.
            const auto onStroke = x == 79 && y >= 15 && y < 25;

            EXPECT_EQ (pixel.getAlpha() > 0, onStroke) << x << ", " << y;

            if (onStroke)
            {
                // Alpha is forced to 255 before comparing because the half-covered column is
                // partly transparent; only the colour must be white.
                EXPECT_EQ (pixel.withAlpha ((juce::uint8) 255), juce::Colours::white);
            }
        }
    }
}

} // namespace trevix::test
