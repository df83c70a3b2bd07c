/*
 * Maps the editor's font family names to typefaces built from font data compiled into the binary,
 * and hands them to JUCE through a look-and-feel. findFor matches a font's family name against the
 * families table, picks a Face from the font's style, and asks get for it. get goes through a
 * singleton cache, released at JUCE shutdown, that builds each typeface once under a lock from the
 * bytes getData returns. ScopedEmbeddedFonts makes the look-and-feel JUCE's default and clears
 * JUCE's typeface cache both when it installs it and when it removes it.
 */
#include "ui/EmbeddedFonts.h"
#include "BinaryData.h"

namespace trevix
{

namespace EmbeddedFonts
{
namespace
{
    struct FaceData
    {
        const char* data;
        int size;
    };

    // Every enumerator has a case, so the assertion and the regular-face fallback after the switch
    // are reached only for a value outside the enum.
    FaceData getData (Face face)
    {
        switch (face)
        {
            case Face::segoeUi:      return { BinaryData::OpenSans_Regular_ttf,          BinaryData::OpenSans_Regular_ttfSize };
            case Face::segoeUiBold:  return { BinaryData::OpenSans_Bold_ttf,             BinaryData::OpenSans_Bold_ttfSize };
            case Face::segoeUiBoldItalic: return { BinaryData::OpenSans_BoldItalic_ttf,  BinaryData::OpenSans_BoldItalic_ttfSize };
            case Face::verdana:      return { BinaryData::DejaVuSans_ttf,                BinaryData::DejaVuSans_ttfSize };
            case Face::verdanaBold:  return { BinaryData::DejaVuSans_Bold_ttf,           BinaryData::DejaVuSans_Bold_ttfSize };
            case Face::impact:       return { BinaryData::DejaVuSansCondensed_Bold_ttf,  BinaryData::DejaVuSansCondensed_Bold_ttfSize };
        }

        jassertfalse;
        return { BinaryData::OpenSans_Regular_ttf, BinaryData::OpenSans_Regular_ttfSize };
    }

    struct Family
    {
        const char* name;
        Face regular, bold, boldItalic;
    };

    // The stand-ins' own names come second: a bold font made from one of our
    // faces asks for that face's family by name.
    const Family families[] =
    {
        { "Segoe UI",    Face::segoeUi, Face::segoeUiBold, Face::segoeUiBoldItalic },
        { "Open Sans",   Face::segoeUi, Face::segoeUiBold, Face::segoeUiBoldItalic },
        { "Verdana",     Face::verdana, Face::verdanaBold, Face::verdanaBold },
        { "DejaVu Sans", Face::verdana, Face::verdanaBold, Face::verdanaBold },
        { "Impact",      Face::impact,  Face::impact,      Face::impact }
    };
}

// Released when JUCE shuts down, with JUCE's own font caches.
class FaceCache : private juce::DeletedAtShutdown
{
public:
    ~FaceCache() override   { clearSingletonInstance(); }

    juce::Typeface::Ptr get (Face face)
    {
        const juce::ScopedLock sl (lock);
        // The array is indexed by the enum's value and sized to the last enumerator plus one, so
        // any new Face has to stay within that size.
        auto& typeface = faces[(size_t) face];

        // The first request for a face builds it, and later requests return the same pointer; the
        // lock keeps two threads from building one face twice.
        if (typeface == nullptr)
        {
            const auto data = getData (face);
            typeface = juce::Typeface::createSystemTypefaceFor (data.data, (size_t) data.size);
        }

        return typeface;
    }

    JUCE_DECLARE_SINGLETON (FaceCache, false)

private:
    juce::CriticalSection lock;
    juce::Typeface::Ptr faces[(size_t) Face::impact + 1];
};

JUCE_IMPLEMENT_SINGLETON (FaceCache)

juce::Typeface::Ptr get (Face face)
{
    return FaceCache::getInstance()->get (face);
}

juce::Typeface::Ptr findFor (const juce::Font& font)
{
    const auto name = font.getTypefaceName();

    for (const auto& family : families)
    {
        // Names compare case-insensitively and the first matching row wins; a name that matches no
        // row falls through to nullptr so the caller can resolve it elsewhere.
        if (name.equalsIgnoreCase (family.name))
        {
            // The Impact stand-in calls itself "DejaVu Sans" too; only its style tells it apart.
            if (font.getTypefaceStyle().containsIgnoreCase ("Condensed"))
                return get (Face::impact);

            // Italic alone has no face of its own, so a font that is italic but not bold gets the
            // regular face.
            if (font.isBold())
                return get (font.isItalic() ? family.boldItalic : family.bold);

            return get (family.regular);
        }
    }

    return nullptr;
}
}

juce::Typeface::Ptr EmbeddedFontsLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    // Fonts of every other family go to the standard LookAndFeel_V4 lookup.
    if (auto typeface = EmbeddedFonts::findFor (font))
        return typeface;

    return juce::LookAndFeel_V4::getTypefaceForFont (font);
}

ScopedEmbeddedFonts::ScopedEmbeddedFonts()
{
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    juce::Typeface::clearTypefaceCache();
}

ScopedEmbeddedFonts::~ScopedEmbeddedFonts()
{
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    juce::Typeface::clearTypefaceCache();
}

} // namespace trevix
