#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace trevix
{

/** The fonts the editor asks for by name ("Segoe UI", "Verdana", "Impact")
    are not on a Linux machine, and some cannot be shipped; free stand-ins are
    carried among the resources instead:

    - "Segoe UI": Open Sans regular, bold and bold italic
    - "Verdana": DejaVu Sans and DejaVu Sans Bold
    - "Impact": DejaVu Sans Condensed Bold (one heavy face for every style)

    Each face is made on first use and shared afterwards: making a typeface
    while static objects are still being built crashes on Linux.
*/
namespace EmbeddedFonts
{
    enum class Face
    {
        segoeUi,
        segoeUiBold,
        segoeUiBoldItalic,
        verdana,
        verdanaBold,
        impact
    };

    juce::Typeface::Ptr get (Face face);

    /** The face standing in for the font's family and weight, or nullptr when
        the family is none of ours. Also answers to the stand-ins' own family
        names, because JUCE looks a font up by its typeface's name once bold is
        set on a font made from that typeface.
    */
    juce::Typeface::Ptr findFor (const juce::Font& font);
}

/** JUCE resolves every font named by family through the default
    look-and-feel; this one resolves ours to the embedded faces.
*/
class EmbeddedFontsLookAndFeel : public juce::LookAndFeel_V4
{
public:
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;
};

/** Makes an EmbeddedFontsLookAndFeel JUCE's default look-and-feel while it
    lives. Make it first thing after JUCE is initialised, before any font is
    looked up (it also drops faces JUCE may have cached under our names
    already), and let it go before JUCE shuts down: what the look-and-feel
    caches (the file choosers' folder and file icons) must be gone before
    JUCE's leak detector counts at exit.
*/
class ScopedEmbeddedFonts
{
public:
    ScopedEmbeddedFonts();
    ~ScopedEmbeddedFonts();

private:
    EmbeddedFontsLookAndFeel lookAndFeel;

    JUCE_DECLARE_NON_COPYABLE (ScopedEmbeddedFonts)
};

} // namespace trevix
