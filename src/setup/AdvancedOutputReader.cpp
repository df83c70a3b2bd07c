/*
 * Turns an Advanced Output setup document into Screen records. readHostScreens locates the setup
 * element and builds one screen per "Screen" or "DmxScreen" child through readScreen. readScreen
 * reads each "Slice", "Polygon" or "DmxSlice" layer through readSlice, which fills the slice from
 * readParams and from addPoints for its rectangles and contours. The file overloads parse once
 * with SetupXml::readFile and hand the root to the element overloads; an unparsable file gives no
 * screens or the default size.
 */
#include "setup/AdvancedOutputReader.h"
#include "setup/SetupXml.h"

namespace trevix
{

using SetupXml::findChild;
using SetupXml::hasName;

namespace
{
    // Used when there is no file, no setup or no size element, and also for each of width and
    // height that the size element lacks on its own.
    const juce::Point<int> defaultCompositionSize { 1920, 1080 };

    // A null parent adds nothing, so a missing element in a lookup chain simply yields no points;
    // children not named "v" are skipped.
    void addPoints (const juce::XmlElement* parent, PointList& points)
    {
        if (parent != nullptr)
            for (auto* child : parent->getChildIterator())
                if (hasName (*child, "v"))
                    addPointFromXml (*child, points);
    }

    // A missing rectangle or orientation attribute gives 0.
    float readOrientation (const juce::XmlElement* rect)
    {
        return rect != nullptr ? SetupXml::readDecimal (rect->getStringAttribute ("orientation", "0")) : 0.0f;
    }

    // Attribute values are compared exactly: "common" is not "Common".
    void readParams (const juce::XmlElement& params, Slice& slice, bool isDmxSlice)
    {
        // The group's own "name" attribute selects which parameters are read; an unknown group is
        // ignored.
        auto& kind = params.getStringAttribute ("name");

        if (kind == "Common")
        {
            for (auto* param : params.getChildIterator())
            {
                if (! hasName (*param, "Param"))
                    continue;

                auto& name = param->getStringAttribute ("name");

                // Name falls back to "Slice" without a value; Enabled is true unless the value
                // parses to 0, so a missing value reads as enabled and a non-numeric one as
                // disabled.
                if (name == "Name")
                    slice.name = param->getStringAttribute ("value", "Slice");
                else if (name == "Enabled")
                    slice.enabled = param->getStringAttribute ("value", "1").getIntValue() != 0;
            }
        }
        else if (kind == "Output")
        {
            // Where several "Flip" params appear, the last one wins.
            for (auto* param : params.getChildIterator())
                if (hasName (*param, "Param") && param->getStringAttribute ("name") == "Flip")
                    slice.flip = param->getIntAttribute ("value", 0);
        }
        else if (kind == "Input" && isDmxSlice)
        {
            // Unlike the other groups, any non-text child counts here, whatever its tag; the last
            // "Fixture" wins.
            for (auto* param : params.getChildIterator())
                if (! param->isTextElement() && param->getStringAttribute ("name") == "Fixture")
                    slice.fixture = param->getStringAttribute ("value");
        }
    }

    Slice readSlice (const juce::XmlElement& element)
    {
        Slice slice;
        // A missing uniqueId reads as 0.
        slice.uniqueId = element.getStringAttribute ("uniqueId", "0").getLargeIntValue();

        // Only a "DmxSlice" element takes its fixture from the "Input" group.
        const bool isDmxSlice = hasName (element, "DmxSlice");

        for (auto* params : element.getChildIterator())
            if (hasName (*params, "Params"))
                readParams (*params, slice, isDmxSlice);

        auto* inputRect = findChild (&element, "InputRect");
        slice.inputOrientation = readOrientation (inputRect);
        addPoints (inputRect, slice.inputRect);

        auto* outputRect = findChild (&element, "OutputRect");
        slice.outputOrientation = readOrientation (outputRect);
        addPoints (outputRect, slice.outputRect);

        // The mask gathers the SliceMask contour's points first and then the InputContour points,
        // both into the same list.
        auto* maskShape = findChild (findChild (findChild (&element, "SliceMask"), "ShapeObject"), "Shape");
        addPoints (findChild (findChild (maskShape, "Contour"), "points"), slice.mask);
        addPoints (findChild (findChild (&element, "InputContour"), "points"), slice.mask);
        addPoints (findChild (findChild (&element, "OutputContour"), "points"), slice.outputContour);

        return slice;
    }

    Screen readScreen (const juce::XmlElement& element)
    {
        Screen screen;
        screen.name = element.getStringAttribute ("name");
        screen.uniqueId = element.getStringAttribute ("uniqueId", "0").getLargeIntValue();
        // A screen is enabled unless a "Hidden" param is nonzero; the last such param decides.
        screen.enabled = true;

        if (auto* params = findChild (&element, "Params"))
            for (auto* param : params->getChildIterator())
                if (hasName (*param, "Param") && param->getStringAttribute ("name") == "Hidden")
                    screen.enabled = param->getIntAttribute ("value", 0) == 0;

        // The size comes only from the first non-text child of "OutputDevice"; a missing width or
        // height attribute reads as 0.
        if (auto* device = findChild (&element, "OutputDevice"))
        {
            for (auto* child : device->getChildIterator())
            {
                if (child->isTextElement())
                    continue;

                screen.width = child->getIntAttribute ("width", 0);
                screen.height = child->getIntAttribute ("height", 0);
                break;
            }
        }

        // Layers with any other tag are skipped, so they take no index in screen.slices.
        if (auto* layers = findChild (&element, "layers"))
        {
            for (auto* child : layers->getChildIterator())
                if (hasName (*child, "Slice") || hasName (*child, "Polygon") || hasName (*child, "DmxSlice"))
                    screen.slices.add (readSlice (*child));

            // The host draws the last slice on top; the whole program takes them in that order.
            std::reverse (screen.slices.begin(), screen.slices.end());
        }

        return screen;
    }
}

//==============================================================================
juce::Array<Screen> readHostScreens (const juce::File& setupFile)
{
    auto root = SetupXml::readFile (setupFile);
    return root != nullptr ? readHostScreens (*root) : juce::Array<Screen>();
}

juce::Array<Screen> readHostScreens (const juce::XmlElement& root)
{
    juce::Array<Screen> screens;

    // Screens keep file order; other children of "screens" are ignored.
    if (auto* setup = findScreenSetupElement (root))
        if (auto* screensElement = findChild (setup, "screens"))
            for (auto* child : screensElement->getChildIterator())
                if (hasName (*child, "Screen") || hasName (*child, "DmxScreen"))
                    screens.add (readScreen (*child));

    return screens;
}

juce::Point<int> readHostCompositionSize (const juce::File& setupFile)
{
    auto root = SetupXml::readFile (setupFile);
    return root != nullptr ? readHostCompositionSize (*root) : defaultCompositionSize;
}

juce::Point<int> readHostCompositionSize (const juce::XmlElement& root)
{
    // Unlike findScreenSetupElement, a "ScreenSetup" child wins over the root.
    auto* setup = findChild (&root, "ScreenSetup");

    // The root itself is used only when it has no "ScreenSetup" child.
    if (setup == nullptr && hasName (root, "ScreenSetup"))
        setup = &root;

    // Each missing attribute falls back separately: width="1280" alone gives 1280 by 1080.
    if (auto* size = findChild (setup, "CurrentCompositionTextureSize"))
        return { size->getIntAttribute ("width", defaultCompositionSize.x),
                 size->getIntAttribute ("height", defaultCompositionSize.y) };

    return defaultCompositionSize;
}

void addPointFromXml (const juce::XmlElement& v, PointList& points)
{
    points.add ({ SetupXml::readDecimal (v.getStringAttribute ("x", "0.0")),
                  SetupXml::readDecimal (v.getStringAttribute ("y", "0.0")) });
}

const juce::XmlElement* findScreenSetupElement (const juce::XmlElement& root)
{
    // Checks the root first, the reverse of readHostCompositionSize's order.
    if (hasName (root, "ScreenSetup"))
        return &root;

    return findChild (&root, "ScreenSetup");
}

} // namespace trevix
