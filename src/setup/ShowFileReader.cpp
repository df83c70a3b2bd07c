/*
 * Reads the show file into one screen whose slices are 50 by 50 squares centred on each asset's
 * floor position, read from the asset's x and z. readTovraneShowFile builds each slice through
 * readAsset. normaliseShowScreens works on any list of screens: it finds the joint bounding box of
 * every input corner, shifts all corners so the box starts at the origin, and returns the box's
 * size as whole numbers.
 */
#include "setup/ShowFileReader.h"
#include "setup/SetupXml.h"

namespace trevix
{

using SetupXml::findChild;
using SetupXml::hasName;

namespace
{
    // Half the square's side, so each slice spans 50 by 50 around its centre.
    constexpr float halfSide = 25.0f;
    // Example: x = 1.5 and z = -2 give the centre (-150, -200), so the square spans -175 to -125
    // across and -225 to -175 down.
    constexpr float floorScale = 100.0f;

    juce::String getText (const juce::XmlElement* element)
    {
        return element != nullptr ? element->getAllSubText() : juce::String();
    }

    Slice readAsset (const juce::XmlElement& asset)
    {
        Slice slice;
        slice.name = getText (findChild (&asset, "displayName"));
        // A missing uid reads as empty text and so as id 0.
        slice.uniqueId = getText (findChild (&asset, "uid")).getLargeIntValue();

        // With no position element, findChild returns nullptr for x and z as well, so both read as
        // 0.
        auto* position = findChild (&asset, "position");
        auto x = SetupXml::readDecimal (getText (findChild (position, "x")));
        auto z = SetupXml::readDecimal (getText (findChild (position, "z")));

        // The floor's x axis runs the other way; a centre beyond float's range counts as 0.
        auto cx = SetupXml::toFiniteFloat (x * -floorScale);
        auto cy = SetupXml::toFiniteFloat (z * floorScale);

        using P = juce::Point<float>;
        // Corners in order: (min, min), (max, min), (max, max), (min, max).
        slice.inputRect.addArray ({ P (cx - halfSide, cy - halfSide),
                                    P (cx + halfSide, cy - halfSide),
                                    P (cx + halfSide, cy + halfSide),
                                    P (cx - halfSide, cy + halfSide) });
        return slice;
    }

    // Truncates toward zero; a size past int's range stops at its limit.
    int toIntSize (float value)
    {
        constexpr auto limit = (float) std::numeric_limits<int>::max();

        // The negated test also sends NaN to the limit; (float) of the int maximum rounds up to
        // 2^31, so a value equal to it must not be cast either.
        if (! (value < limit))
            return std::numeric_limits<int>::max();

        return (int) value;
    }
}

//==============================================================================
juce::File getTovraneShowFile()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
               .getChildFile ("Tovrane/show.xml ");
}

juce::Array<Screen> readTovraneShowFile()
{
    auto root = SetupXml::readFile (getTovraneShowFile());

    if (root == nullptr)
        return {};

    Screen screen;
    screen.uniqueId = -1;
    screen.name = "Unity";
    screen.enabled = true;

    // Only direct children of assets whose tag is ControllableAsset, in any letter case, become
    // slices; other children are skipped.
    if (auto* assets = findChild (root.get(), "assets"))
        for (auto* asset : assets->getChildIterator())
            if (hasName (*asset, "ControllableAsset"))
                screen.slices.add (readAsset (*asset));

    return { screen };
}

juce::Point<int> normaliseShowScreens (juce::Array<Screen>& screens)
{
    // All four take the first corner seen; with no corners at all they stay 0, nothing moves and
    // the size returned is (0, 0).
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
    bool first = true;

    for (auto& screen : screens)
    {
        for (auto& slice : screen.slices)
        {
            for (auto& p : slice.inputRect)
            {
                minX = first ? p.x : juce::jmin (minX, p.x);
                minY = first ? p.y : juce::jmin (minY, p.y);
                maxX = first ? p.x : juce::jmax (maxX, p.x);
                maxY = first ? p.y : juce::jmax (maxY, p.y);
                first = false;
            }
        }
    }

    // A shift past float's range counts as 0, like any other non-finite coordinate.
    for (auto& screen : screens)
        for (auto& slice : screen.slices)
            for (auto& p : slice.inputRect)
                p = { SetupXml::toFiniteFloat (p.x - minX), SetupXml::toFiniteFloat (p.y - minY) };

    // Example: corners spanning x from -175 to 25 end up spanning 0 to 200, and the width returned
    // is 200.
    return { toIntSize (maxX - minX), toIntSize (maxY - minY) };
}

} // namespace trevix
