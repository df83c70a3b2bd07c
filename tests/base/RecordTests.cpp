/*
 * Round-trips the model records Slice, Screen and PatternSettings through ValueTrees, mostly via
 * XML text, so every property comes back as a string, as it does from a saved document. The
 * remaining tests pin down how readers treat what a hand-edited file may hold: missing properties,
 * children of any tag, repeated entries, odd flag text, resolution text and numbers no float can
 * hold, each expected to read as a default or zero.
 */
#include "support/TestSupport.h"
#include "base/Identifiers.h"
#include "base/PatternSettings.h"
#include "base/Screen.h"

namespace trevix::test
{

namespace ids = ModelIdentifiers;

namespace
{
    PointList points (std::initializer_list<juce::Point<float>> list)
    {
        PointList result;
        for (auto& p : list)
            result.add (p);
        return result;
    }

    // What a document read back from its file holds: every property as text.
    juce::ValueTree throughText (const juce::ValueTree& tree)
    {
        // createXml turns each property into an attribute string, and parsing that back gives a
        // tree with only string values, so the readers must convert text rather than rely on the
        // types the writer used.
        return juce::ValueTree::fromXml (tree.createXml()->toString());
    }

    Slice makeSlice()
    {
        Slice s;
        s.name = "Left";
        // A negative id beyond the 32-bit range shows that all 64 bits survive the text.
        s.uniqueId = -1234567890123456789LL;
        s.enabled = false;
        // flip and fixture are set only to show that the round trip does not keep them: they read
        // back as 0 and empty.
        s.flip = 2;
        s.fixture = "fx";
        s.inputRect = points ({ { 0.0f, 0.0f }, { 10.5f, 0.0f }, { 10.5f, 4.25f }, { 0.0f, 4.25f } });
        s.inputOrientation = 0.25f;
        s.outputRect = points ({ { 1.0f, 2.0f }, { 3.0f, 2.0f }, { 3.0f, 5.0f }, { 1.0f, 5.0f } });
        s.outputOrientation = -1.5f;
        return s;
    }
}

TEST (SliceRecord, RoundTripThroughTextMovesTheOutputRectIntoTheContour)
{
    auto original = makeSlice();
    auto tree = original.toValueTree();

    // The tree holds three children in a fixed order, with an empty mask when the slice has none.
    EXPECT_EQ (tree.getChild (0).getType(), ids::inputRect);
    EXPECT_EQ (tree.getChild (1).getType(), ids::mask);
    EXPECT_EQ (tree.getChild (2).getType(), ids::outputPoints);
    EXPECT_EQ (tree.getChild (1).getNumChildren(), 0);

    // What was written as outputRect comes back as outputContour, leaving outputRect empty, yet
    // getOutputShape gives the same shape either way.
    auto read = Slice::fromValueTree (throughText (tree));
    EXPECT_EQ (read.name, "Left");
    EXPECT_EQ (read.uniqueId, original.uniqueId);
    EXPECT_FALSE (read.enabled);
    EXPECT_EQ (read.flip, 0);
    EXPECT_TRUE (read.fixture.isEmpty());
    EXPECT_EQ (read.inputRect, original.inputRect);
    EXPECT_FLOAT_EQ (read.inputOrientation, 0.25f);
    EXPECT_TRUE (read.mask.isEmpty());
    EXPECT_TRUE (read.outputRect.isEmpty());
    EXPECT_EQ (read.outputContour, original.outputRect);
    EXPECT_EQ (read.getOutputShape(), original.getOutputShape());
    EXPECT_EQ (read.getInputShape(), original.inputRect);
    EXPECT_FLOAT_EQ (read.outputOrientation, -1.5f);
}

TEST (SliceRecord, MissingPropertiesReadAsEmptyAndChildrenOfAnyType)
{
    // The root tag is not checked and children are found by type; of the two mask children only
    // the first is read, and a point's own tag does not matter, while its missing x reads as 0.
    auto read = Slice::fromValueTree (juce::ValueTree::fromXml (
        "<whatever><mask><p x=\"1\" y=\"2\"/><q y=\"3\"/></mask><inputRect/><mask><point x=\"9\"/></mask></whatever>"));

    EXPECT_FALSE (read.enabled);
    EXPECT_EQ (read.uniqueId, 0);
    EXPECT_EQ (read.mask, points ({ { 1.0f, 2.0f }, { 0.0f, 3.0f } }));
    // With no points in inputRect, the input shape falls back to the mask.
    EXPECT_EQ (read.getInputShape(), read.mask);
}

// The centre is the midpoint of points 0 and 2, with a missing point counting as the origin: one
// point (4, 8) gives (2, 4), point 1 never counts, and the corners (4, 8) and (10, 12) give (7,
// 10).
TEST (SliceRecord, InputCentreUsesPointsZeroAndTwo)
{
    Slice s;
    EXPECT_EQ (s.getInputCentre(), juce::Point<float>());
    s.inputRect = points ({ { 4.0f, 8.0f } });
    EXPECT_EQ (s.getInputCentre(), juce::Point<float> (2.0f, 4.0f));
    s.inputRect = points ({ { 4.0f, 8.0f }, { 10.0f, 8.0f } });
    EXPECT_EQ (s.getInputCentre(), juce::Point<float> (2.0f, 4.0f));
    s.inputRect = points ({ { 4.0f, 8.0f }, { 10.0f, 8.0f }, { 10.0f, 12.0f }, { 4.0f, 12.0f } });
    EXPECT_EQ (s.getInputCentre(), juce::Point<float> (7.0f, 10.0f));
}

TEST (ScreenRecord, RoundTripKeepsSlicesInOrder)
{
    Screen screen;
    screen.uniqueId = 77;
    screen.name = "Main";
    screen.enabled = true;
    screen.width = 1920;
    screen.height = 1080;
    screen.slices.add (makeSlice());
    auto second = makeSlice();
    second.uniqueId = 5;
    screen.slices.add (second);

    auto tree = screen.toValueTree();
    // Width and height are written as one outputRes text, joined by a comma and a space.
    EXPECT_EQ (tree[ids::outputRes].toString(), "1920, 1080");

    auto read = Screen::fromValueTree (throughText (tree));
    EXPECT_EQ (read.uniqueId, 77);
    EXPECT_EQ (read.name, "Main");
    EXPECT_TRUE (read.enabled);
    EXPECT_EQ (read.width, 1920);
    EXPECT_EQ (read.height, 1080);
    ASSERT_EQ (read.slices.size(), 2);
    EXPECT_EQ (read.slices[1].uniqueId, 5);

    auto empty = Screen::fromValueTree (throughText (Screen().toValueTree()));
    EXPECT_TRUE (empty.slices.isEmpty());
    EXPECT_FALSE (empty.enabled);
}

TEST (ScreenRecord, OutputResolutionText)
{
    struct Case { const char* text; int width, height; };
    // Each part is read as a number on its own: a part that is missing or not a number gives 0,
    // and spaces round a number are allowed, so "ab, 5" gives 0 by 5.
    const Case cases[] = { { "1920, 1080", 1920, 1080 }, { "1920", 1920, 0 }, { "", 0, 0 },
                           { "ab, 5", 0, 5 }, { " 640 ,480", 640, 480 } };

    for (auto& c : cases)
    {
        juce::ValueTree node (ids::screen);
        node.setProperty (ids::outputRes, c.text, nullptr);
        auto screen = Screen::fromValueTree (node);
        EXPECT_EQ (screen.width, c.width) << c.text;
        EXPECT_EQ (screen.height, c.height) << c.text;
    }

    EXPECT_EQ (Screen::fromValueTree ({}).width, 0);
}

TEST (PatternRecord, RoundTripAndDefaults)
{
    PatternSettings custom;
    custom.grain = 7;
    custom.flipY = true;
    custom.repeat = 20;
    custom.block = -2;
    custom.random = true;

    EXPECT_EQ (PatternSettings::fromValueTree (throughText (custom.toValueTree())), custom);
    EXPECT_EQ (PatternSettings::fromValueTree (throughText (PatternSettings().toValueTree())), PatternSettings());
    EXPECT_EQ (PatternSettings::fromValueTree ({}), PatternSettings());

    // Written as a Pattern element with one Parameter per field in a fixed order, each with its
    // id, a type letter (i or b) and its value; the defaults are 1 for the numbers and 0 for the
    // flags.
    auto xml = PatternSettings().toValueTree().createXml()->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    EXPECT_EQ (xml, "<Pattern><Parameter id=\"grain\" type=\"i\" value=\"1\"/><Parameter id=\"flipX\" type=\"b\" value=\"0\"/>"
                    "<Parameter id=\"flipY\" type=\"b\" value=\"0\"/><Parameter id=\"repeat\" type=\"i\" value=\"1\"/>"
                    "<Parameter id=\"block\" type=\"i\" value=\"1\"/><Parameter id=\"mirrorX\" type=\"b\" value=\"0\"/>"
                    "<Parameter id=\"mirrorY\" type=\"b\" value=\"0\"/><Parameter id=\"random\" type=\"b\" value=\"0\"/></Pattern>");
}

TEST (PatternRecord, ReadsIdsExactlyAndFlagsAsText)
{
    struct Case { const char* children; PatternSettings expected; };

    PatternSettings block4;   block4.block = 4;
    PatternSettings flipped;  flipped.flipX = true; flipped.mirrorY = true; flipped.random = true;

    // Ids must match exactly, case included, so "Grain" is ignored; the child's tag does not
    // matter; flags are read from text, so "true", " YES " and "2" set one while "0", "" and "no"
    // do not; a repeated id ends with its last value.
    const Case cases[] = {
        { "<Parameter id=\"block\" value=\"4\"/>", block4 },
        { "<Parameter id=\"Grain\" value=\"3\"/>", PatternSettings() },
        { "<x id=\"flipX\" value=\"true\"/><x id=\"mirrorY\" value=\" YES \"/><x id=\"random\" value=\"2\"/>", flipped },
        { "<x id=\"flipX\" value=\"0\"/><x id=\"flipY\" value=\"\"/><x id=\"mirrorX\" value=\"no\"/>", PatternSettings() },
        { "<x id=\"block\" value=\"9\"/><x id=\"block\" value=\"4\"/>", block4 },
    };

    for (auto& c : cases)
        EXPECT_EQ (PatternSettings::fromValueTree (juce::ValueTree::fromXml (juce::String ("<Pattern>") + c.children + "</Pattern>")),
                   c.expected) << c.children;
}

// 1e39 is beyond the largest float, about 3.4e38, and 1e400 is beyond the largest double, so like
// inf and nan none of them is a finite float; each must read as 0 while the y beside it still
// reads as 2.5.
TEST (SliceRecord, CoordinatesThatAreNoFiniteFloatReadAsZero)
{
    // A hand-edited document, read as the setup readers read the host's files.
    for (auto* text : { "inf", "-inf", "nan", "1e39", "-1e39", "1e400" })
    {
        juce::ValueTree point (ids::point);
        point.setProperty (ids::x, text, nullptr);
        point.setProperty (ids::y, "2.5", nullptr);

        juce::ValueTree input (ids::inputRect);
        input.setProperty (ids::orientation, text, nullptr);
        input.appendChild (point, nullptr);

        juce::ValueTree output (ids::outputPoints);
        output.setProperty (ids::orientation, text, nullptr);
        // A ValueTree child has only one parent, so the output list gets its own copy of the
        // point.
        output.appendChild (point.createCopy(), nullptr);

        juce::ValueTree slice (ids::slice);
        slice.appendChild (input, nullptr);
        slice.appendChild (output, nullptr);

        auto read = Slice::fromValueTree (slice);
        EXPECT_EQ (read.inputRect[0], juce::Point<float> (0.0f, 2.5f)) << text;
        EXPECT_EQ (read.outputContour[0], juce::Point<float> (0.0f, 2.5f)) << text;
        EXPECT_EQ (read.inputOrientation, 0.0f) << text;
        EXPECT_EQ (read.outputOrientation, 0.0f) << text;
    }
}

} // namespace trevix::test
