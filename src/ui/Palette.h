#pragma once

#include <juce_graphics/juce_graphics.h>

namespace trevix
{

/** The editor's fixed theme: every view paints with these. The blues are one
    hue at brightness 1.0, 0.5 and 0.2; the orange has a dark partner made the
    same way.
*/
namespace Palette
{
    extern const juce::Colour lightBlue;
    extern const juce::Colour midBlue;
    extern const juce::Colour darkBlue;
    extern const juce::Colour paleBlue;
    extern const juce::Colour orange;
    extern const juce::Colour darkOrange;
    extern const juce::Colour windowBackground;
    extern const juce::Colour slate;
    extern const juce::Colour greyText;
    extern const juce::Colour skyBlue;
    extern const juce::Colour highlight;

    /** The shared regular Segoe UI face; made on first use (see EmbeddedFonts). */
    juce::Typeface::Ptr regularTypeface();

    /** A plain font on regularTypeface() at JUCE's default height 14; views
        set height and style on their copy.
    */
    juce::Font flatFontWithTypeface();
}

} // namespace trevix
