/*
 * Checks the Palette theme: each named colour against its exact ARGB value, the darker shades
 * against a base colour at a given brightness, and the flat font against the shared embedded
 * regular typeface.
 */
#include <gtest/gtest.h>
#include "ui/EmbeddedFonts.h"
#include "ui/Palette.h"

namespace trevix::test
{

namespace
{
// One row of the table: a name used in failure messages, the colour under test, and its expected
// ARGB value.
struct NamedColour
{
    const char* name;
    juce::Colour colour;
    juce::uint32 argb;
};

TEST (Palette, HoldsTheElevenThemeColours)
{
    const NamedColour cases[] =
    {
        { "lightBlue",        Palette::lightBlue,        0xff19a9ff },
        { "midBlue",          Palette::midBlue,          0xff035180 },
        { "darkBlue",         Palette::darkBlue,         0xff002033 },
        { "paleBlue",         Palette::paleBlue,         0xff45baff },
        { "orange",           Palette::orange,           0xffff920b },
        { "darkOrange",       Palette::darkOrange,       0xff331c00 },
        { "windowBackground", Palette::windowBackground, 0xff16222d },
        { "slate",            Palette::slate,            0xff1c2c3a },
        { "greyText",         Palette::greyText,         0xff99a8b7 },
        { "skyBlue",          Palette::skyBlue,          0xff72cafd },
        { "highlight",        Palette::highlight,        0xffffbc6a },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.colour.getARGB(), c.argb) << c.name;
}

// withBrightness keeps the base's hue and saturation, so each derived shade shares its base's hue.
// midBlue, for example, is 0xff06a2ff at half brightness.
TEST (Palette, DerivedColoursEqualTheirBaseAtTheGivenBrightness)
{
    struct Derived { const char* name; juce::Colour colour; juce::uint32 base; float brightness; };

    const Derived cases[] =
    {
        { "lightBlue",  Palette::lightBlue,  0xff19a9ff, 1.0f },
        { "midBlue",    Palette::midBlue,    0xff06a2ff, 0.5f },
        { "darkBlue",   Palette::darkBlue,   0xff0080cb, 0.2f },
        { "orange",     Palette::orange,     0xffff920b, 1.0f },
        { "darkOrange", Palette::darkOrange, 0xffff8c00, 0.2f },
    };

    for (const auto& c : cases)
        EXPECT_EQ (juce::Colour (c.base).withBrightness (c.brightness).getARGB(), c.colour.getARGB()) << c.name;
}

TEST (Palette, FlatFontIsPlainFourteenOnTheSharedRegularFace)
{
    const auto font = Palette::flatFontWithTypeface();

    EXPECT_FLOAT_EQ (font.getHeight(), 14.0f);
    EXPECT_EQ (font.getStyleFlags(), juce::Font::plain);
    // The font must use the very typeface object that regularTypeface returns, not an equal copy.
    EXPECT_EQ (font.getTypefacePtr(), Palette::regularTypeface());
    // Repeated calls return the same pointer, so one typeface is shared by every caller.
    EXPECT_EQ (Palette::regularTypeface(), Palette::regularTypeface());
    // That shared typeface is the one EmbeddedFonts hands out for its segoeUi face.
    EXPECT_EQ (Palette::regularTypeface(), EmbeddedFonts::get (EmbeddedFonts::Face::segoeUi));
}
}

} // namespace trevix::test
