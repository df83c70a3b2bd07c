/*
 * Checks EmbeddedFonts in four ways. Each Face loads a shared typeface whose family and style
 * match a table. Its glyphs measure differently from the other faces of its family. Ordinary
 * juce::Font objects built by family name, style name or style flags resolve through
 * getTypefacePtr to those same shared typefaces. A family outside the table gets no match from
 * findFor and falls through to JUCE's own lookup. The first and third tests compare pointers with
 * EmbeddedFonts::get, so they rely on get handing back one object per Face.
 */
#include <gtest/gtest.h>
#include "ui/EmbeddedFonts.h"
#include "ui/Palette.h"

namespace trevix::test
{

namespace
{
using Face = EmbeddedFonts::Face;

// Each row names a Face and the family and style its typeface must report; the assertion message
// prints them so a failing row can be identified.
TEST (EmbeddedFonts, FacesComeFromTheEmbeddedStandIns)
{
    struct Case { Face face; const char* family; const char* style; };

    const Case cases[] =
    {
        { Face::segoeUi,     "Open Sans",   "Regular" },
        { Face::segoeUiBold, "Open Sans",   "Bold" },
        { Face::segoeUiBoldItalic, "Open Sans", "Bold Italic" },
        { Face::verdana,     "DejaVu Sans", "Book" },
        { Face::verdanaBold, "DejaVu Sans", "Bold" },
        { Face::impact,      "DejaVu Sans", "Condensed Bold" },
    };

    for (const auto& c : cases)
    {
        const auto typeface = EmbeddedFonts::get (c.face);
        ASSERT_NE (typeface, nullptr) << c.family << " " << c.style;
        EXPECT_EQ (typeface->getName(), c.family);
        EXPECT_EQ (typeface->getStyle(), c.style);
        // Calling get a second time must hand back the same pointer, showing the typeface is built
        // once and then shared rather than reloaded.
        EXPECT_EQ (typeface, EmbeddedFonts::get (c.face)) << "made once, then shared";
    }
}

TEST (EmbeddedFonts, BoldAndCondensedFacesHaveTheirOwnGlyphs)
{
    // Measures one fixed word at height 20 with each face, so a width difference can only come
    // from the glyphs; a bold Face that silently reused the regular glyphs would measure the same
    // and fail the strict comparisons.
    const auto width = [] (Face face) { return juce::Font (EmbeddedFonts::get (face)).withHeight (20.0f).getStringWidthFloat ("Trevix"); };

    EXPECT_GT (width (Face::segoeUi), 0.0f);
    EXPECT_GT (width (Face::segoeUiBold), width (Face::segoeUi));
    EXPECT_GT (width (Face::verdanaBold), width (Face::verdana));
    // The condensed face must come out narrower than the bold face of its family, not merely
    // different from it.
    EXPECT_LT (width (Face::impact), width (Face::verdanaBold));
}

// The lookup is exercised through juce::Font itself: a font built by name must come back from
// getTypefacePtr as the embedded typeface of the expected Face.
TEST (EmbeddedFonts, NamedFontsResolveToTheEmbeddedFaces)
{
    struct Case { const char* what; juce::Font font; Face expected; };

    const auto embedded = [] (Face face) { return juce::Font (EmbeddedFonts::get (face)); };

    // Rows cover a lower-case family name, a style given as a name or as flags, the palette's font
    // restyled, and fonts already built on an embedded face then restyled, which must move to the
    // sibling Face. Italic counts only with bold: italic alone stays on the regular face, and bold
    // italic on a family with no italic face lands on its bold face. Any style asked of
    // Face::impact's family, or that face's own family and style names, gives Face::impact.
    const Case cases[] =
    {
        { "Segoe UI",                    juce::Font ("Segoe UI", 16.0f, juce::Font::plain),  Face::segoeUi },
        { "Segoe UI bold",               juce::Font ("Segoe UI", 16.0f, juce::Font::bold),   Face::segoeUiBold },
        { "Segoe UI style Bold",         juce::Font ("Segoe UI", "Bold", 16.0f),             Face::segoeUiBold },
        { "Verdana",                     juce::Font ("Verdana", 24.0f, juce::Font::plain),   Face::verdana },
        { "Verdana bold",                juce::Font ("Verdana", 16.0f, juce::Font::bold),    Face::verdanaBold },
        { "Verdana bold, any case",      juce::Font ("verdana", 36.0f, juce::Font::bold),    Face::verdanaBold },
        { "Impact Regular",              juce::Font ("Impact", "Regular", 10.0f),            Face::impact },
        { "Impact Bold",                 juce::Font ("Impact", "Bold", 45.0f),               Face::impact },
        { "Impact face by its own name", juce::Font ("DejaVu Sans", "Condensed Bold", 45.0f), Face::impact },
        { "palette font set bold",       Palette::flatFontWithTypeface().boldened(),         Face::segoeUiBold },
        { "palette font bold at 24",     Palette::flatFontWithTypeface().withHeight (24.0f).withStyle (juce::Font::bold), Face::segoeUiBold },
        { "palette font bold and italic", Palette::flatFontWithTypeface().withStyle (juce::Font::bold | juce::Font::italic), Face::segoeUiBoldItalic },
        { "Segoe UI italic alone stays upright", juce::Font ("Segoe UI", 16.0f, juce::Font::italic), Face::segoeUi },
        { "Verdana bold italic",         juce::Font ("Verdana", 16.0f, juce::Font::bold | juce::Font::italic), Face::verdanaBold },
        { "Verdana bold face set plain", embedded (Face::verdanaBold).withStyle (juce::Font::plain), Face::verdana },
        { "Verdana face set bold",       embedded (Face::verdana).boldened(),                Face::verdanaBold },
        { "Segoe UI bold face set plain", embedded (Face::segoeUiBold).withStyle (juce::Font::plain), Face::segoeUi },
    };

    // Comparing raw typeface pointers shows the font was handed the shared object from
    // EmbeddedFonts::get, not an equal copy.
    for (const auto& c : cases)
        EXPECT_EQ (c.font.getTypefacePtr(), EmbeddedFonts::get (c.expected)) << c.what;
}

// A family missing from the table must get nullptr from findFor while the font still gets a
// non-null typeface, so the lookup leaves it to JUCE instead of leaving the font without one.
TEST (EmbeddedFonts, OtherFamiliesAreLeftToJuce)
{
    const juce::Font font ("Courier New", 16.0f, juce::Font::bold);

    EXPECT_EQ (EmbeddedFonts::findFor (font), nullptr);
    EXPECT_NE (font.getTypefacePtr(), nullptr);
}
}

} // namespace trevix::test
