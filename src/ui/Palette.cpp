/*
 * Holds the editor's theme: colours stored as fixed, fully opaque ARGB values, and the embedded
 * regular typeface with a font made from it, which views copy and adjust.
 */
#include "ui/Palette.h"
#include "ui/EmbeddedFonts.h"

namespace trevix
{

namespace Palette
{
// Stored rather than derived with withBrightness at start; the tests check both agree.
const juce::Colour lightBlue        { 0xff19a9ff };
const juce::Colour midBlue          { 0xff035180 };
const juce::Colour darkBlue         { 0xff002033 };
const juce::Colour paleBlue         { 0xff45baff };
const juce::Colour orange           { 0xffff920b };
const juce::Colour darkOrange       { 0xff331c00 };
const juce::Colour windowBackground { 0xff16222d };
const juce::Colour slate            { 0xff1c2c3a };
const juce::Colour greyText         { 0xff99a8b7 };
const juce::Colour skyBlue          { 0xff72cafd };
const juce::Colour highlight        { 0xffffbc6a };

juce::Typeface::Ptr regularTypeface()
{
    return EmbeddedFonts::get (EmbeddedFonts::Face::segoeUi);
}

juce::Font flatFontWithTypeface()
{
    // The font is made from the typeface pointer itself, so it uses the embedded face rather than
    // one looked up by name.
    return juce::Font (regularTypeface());
}
}

} // namespace trevix
