/*
 * Tests DocumentText against JUCE. Its writer must give the same bytes as createXml followed by
 * writeTo, and its CachedWriter must keep giving them after any run of edits to the same tree. Its
 * plain parser and readFile must give the same tree that SafeXml plus treeFromXml gives. The
 * helpers build a document shaped like the editor's, with many steps and slices and values of each
 * kind. They also compare trees more strictly than JUCE does, telling strings from numbers and
 * binary values. The XML fixture files go through every path as well.
 */
#include "support/TestSupport.h"
#include "base/DocumentText.h"
#include "base/Identifiers.h"
#include "base/SafeXml.h"

namespace trevix::test
{

namespace ids = ModelIdentifiers;
using trevix::test::getFixture;

namespace
{
    // The reference bytes: JUCE's own writer with default format options.
    juce::String throughXml (const juce::ValueTree& tree)
    {
        juce::MemoryOutputStream out;
        tree.createXml()->writeTo (out, {});
        return out.toString();
    }

    // A failed write is reported here and gives empty text, so the comparison that follows fails
    // as well.
    juce::String throughWriter (const juce::ValueTree& tree)
    {
        juce::MemoryBlock text;
        EXPECT_TRUE (DocumentText::write (tree, text));
        return text.toString();
    }

    // Stricter than isEquivalentTo, which takes "1" and 1 for the same value.
    ::testing::AssertionResult sameTree (const juce::ValueTree& a, const juce::ValueTree& b)
    {
        // Shapes are compared first, so the loops below only index within range.
        if (a.isValid() != b.isValid() || a.getType() != b.getType()
            || a.getNumProperties() != b.getNumProperties() || a.getNumChildren() != b.getNumChildren())
            return ::testing::AssertionFailure() << a.getType().toString() << " differs from " << b.getType().toString();

        for (int i = 0; i < a.getNumProperties(); ++i)
        {
            const auto name = a.getPropertyName (i);
            const auto& x = a[name];
            const auto& y = b[name];

            // Properties are matched by position, so their order counts. Their kind is compared as
            // well, because toString alone would match 1 with "1".
            if (name != b.getPropertyName (i) || x.isString() != y.isString() || x.isBinaryData() != y.isBinaryData()
                || x.toString() != y.toString())
                return ::testing::AssertionFailure() << "property " << name.toString() << " of " << a.getType().toString();
        }

        for (int i = 0; i < a.getNumChildren(); ++i)
            if (auto result = sameTree (a.getChild (i), b.getChild (i)); ! result)
                return result;

        return ::testing::AssertionSuccess();
    }

    // Some edits reach for a child an earlier one removed: as in a Release
    // build nothing is set there, without the assertion of a Debug build.
    void setIfThere (juce::ValueTree tree, const juce::Identifier& name, const juce::var& value)
    {
        // An invalid tree is skipped, so an edit aimed at a removed child does nothing.
        if (tree.isValid())
            tree.setProperty (name, value, nullptr);
    }

    // The reference reader; a text SafeXml cannot parse gives an invalid tree.
    juce::ValueTree throughJuce (const juce::String& text)
    {
        auto xml = SafeXml::parseText (text);
        return xml != nullptr ? DocumentText::treeFromXml (*xml) : juce::ValueTree();
    }

    /** A document as the editor builds it: setup, sequences, steps, slices,
        with values of every kind a property takes.
    */
    juce::ValueTree makeDocument (int numSteps, int slicesPerStep = 20)
    {
        // Size grows as numSteps times slicesPerStep slices: makeDocument (300) builds 6000
        // slices.
        juce::ValueTree root (ids::Trevix);
        root.setProperty (ids::version, "3.2.2", nullptr);

        juce::ValueTree screens (ids::screens);
        screens.setProperty (ids::x, 3840, nullptr);
        screens.setProperty (ids::enabled, true, nullptr);
        juce::ValueTree screen (ids::screen);
        // A name that needs every XML escape, along with control characters and non-ASCII
        // characters of two and four UTF-8 bytes.
        screen.setProperty (ids::name, juce::String (juce::CharPointer_UTF8 ("Sc\xc3\xa8ne \"A\" & <B> 'c'\r\n\ttab \xf0\x9f\x98\x80")), nullptr);
        // A 64-bit integer too large to survive a trip through a double.
        screen.setProperty (ids::uniqueId, (juce::int64) 9007199254740993, nullptr);
        screen.setProperty (ids::x, 640.5, nullptr);
        // A long value, so the line it is written on wraps.
        screen.setProperty (ids::assFile, juce::String::repeatedString ("C:\\long path\\", 12), nullptr);
        screens.appendChild (screen, nullptr);
        root.appendChild (screens, nullptr);

        juce::ValueTree sequences (ids::sequences);
        juce::ValueTree sequence (ids::sequence);
        sequence.setProperty (ids::index, -1, nullptr);
        sequence.setProperty (ids::name, "", nullptr);
        juce::ValueTree steps (ids::steps);
        steps.setProperty (ids::last, numSteps - 1, nullptr);

        for (int t = 0; t < numSteps; ++t)
        {
            juce::ValueTree step (ids::step);
            step.setProperty (ids::index, t, nullptr);

            for (int k = 0; k < slicesPerStep; ++k)
                step.appendChild (juce::ValueTree (ids::slice, { { ids::uniqueId, (juce::int64) 1000000 + (t * 7 + k) % 1500 } }), nullptr);

            steps.appendChild (step, nullptr);
        }

        sequence.appendChild (steps, nullptr);
        sequences.appendChild (sequence, nullptr);
        root.appendChild (sequences, nullptr);
        return root;
    }

    juce::Array<juce::File> fixtureFiles()
    {
        // Every .xml file in the fixture folder and its subfolders.
        return getFixture ({}).findChildFiles (juce::File::findFiles, true, "*.xml");
    }
}

TEST (DocumentText, WritesTheBytesOfJucesWriter)
{
    auto document = makeDocument (300);
    EXPECT_EQ (throughWriter (document), throughXml (document));

    // Attributes a tree holds only when read from a file: repeated names and
    // binary values, which JUCE's writer merges and renames.
    juce::MemoryBlock binary ("\x01\x02zz", 4);
    // The parsed element keeps four properties: "a" twice, "b", and "c" as binary data decoded
    // from base64.
    auto odd = throughJuce ("<r a=\"1\" b=\"2\" a=\"3\" base64:c=\"" + binary.toBase64Encoding() + "\"/>");
    ASSERT_EQ (odd.getNumProperties(), 4);
    document.appendChild (odd, nullptr);
    EXPECT_EQ (throughWriter (document), throughXml (document));

    for (auto& file : fixtureFiles())
    {
        // Fixtures that the reference reader cannot parse are left out.
        if (auto tree = throughJuce (file.loadFileAsString()); tree.isValid())
        {
            EXPECT_EQ (throughWriter (tree), throughXml (tree)) << file.getFullPathName();
        }
    }

    juce::MemoryBlock unused;
    // An invalid tree cannot be written, and write reports false.
    EXPECT_FALSE (DocumentText::write ({}, unused));
}

TEST (DocumentText, WrapsAttributeLinesAsJucesWriter)
{
    // A line that wrapped once is as long as its attributes alone.
    juce::ValueTree wrapped (ids::Trevix);
    // Two long values and a short one push the attribute line past its wrapping point.
    wrapped.setProperty ("a", juce::String::repeatedString ("x", 56), nullptr);
    wrapped.setProperty ("b", juce::String::repeatedString ("y", 50), nullptr);
    wrapped.setProperty ("c", "z", nullptr);
    EXPECT_EQ (throughWriter (wrapped), throughXml (wrapped));

    // Elements of many long attributes, each kind of element taking its own
    // way: plain, with a binary value, with more than 16 properties, and
    // read with a repeated name.
    juce::Random random (27);
    juce::ValueTree root (ids::Trevix);

    auto randomValue = [&]
    {
        juce::String value;

        // Values of 0 to 69 characters; about one character in eight is non-ASCII, and about one
        // in twenty is followed by an ampersand to be escaped.
        for (int n = random.nextInt (70); --n >= 0;)
            value << juce::String::charToString ((juce::juce_wchar) (random.nextInt (8) == 0 ? 0xe9 : 'a' + random.nextInt (26)))
                  << (random.nextInt (20) == 0 ? "&" : "");

        return value;
    };

    for (int i = 0; i < 400; ++i)
    {
        juce::ValueTree element ("e" + juce::String (random.nextInt (1000)));
        // Every fourth element, starting at i = 2, gets 17 to 24 properties (more than 16); the
        // others get 1 to 16.
        const int numProperties = i % 4 == 2 ? 17 + random.nextInt (8) : 1 + random.nextInt (16);

        for (int k = 0; k < numProperties; ++k)
            element.setProperty ("p" + juce::String (k), randomValue(), nullptr);

        // Elements with i % 4 == 1 also get a binary property of 0 to 59 random bytes.
        if (i % 4 == 1)
        {
            juce::MemoryBlock binary ((size_t) random.nextInt (60));
            random.fillBitsRandomly (binary.getData(), binary.getSize());
            element.setProperty ("bin", binary, nullptr);
        }

        // Elements with i % 4 == 3 are replaced by an element parsed from text, in which the names
        // a0 to a4 repeat. Ampersands are escaped so that the text parses.
        if (i % 4 == 3)
        {
            juce::String text ("<r");

            for (int k = 0; k < numProperties; ++k)
                text << " a" << k % 5 << "=\"" << randomValue().replace ("&", "&amp;") << "\"";

            element = throughJuce (text + "/>");
            ASSERT_TRUE (element.isValid()) << text;
        }

        root.appendChild (element, nullptr);
    }

    EXPECT_EQ (throughWriter (root), throughXml (root));
}

TEST (DocumentText, TextContentIsLeftOutWithoutTrippingJucesAssertion)
{
    // In a Debug build JUCE's fromXml asserts on the text, which fails the test.
    auto xml = juce::parseXML ("<a x=\"1\">hello<b y=\"2\">deep</b>world</a>");
    // Text around and inside elements is dropped, while the attributes and child elements stay.
    ASSERT_NE (xml, nullptr);
    const auto tree = DocumentText::treeFromXml (*xml);

    ASSERT_TRUE (tree.isValid());
    EXPECT_EQ (tree.getProperty ("x").toString(), "1");
    ASSERT_EQ (tree.getNumChildren(), 1);
    EXPECT_EQ (tree.getChild (0).getType().toString(), "b");
    EXPECT_EQ (tree.getChild (0).getProperty ("y").toString(), "2");
    EXPECT_EQ (tree.getChild (0).getNumChildren(), 0);
}

TEST (DocumentText, TextBetweenManyElementsIsLeftOutKeepingTheirOrder)
{
    // Taken out one by one from where it stood, this ran for many minutes.
    constexpr int numElements = 400000;
    // 400000 empty elements, each followed by text, so the text is spread across the whole child
    // list.
    juce::MemoryOutputStream text;
    text << "<a>";

    for (int i = 0; i < numElements; ++i)
        text << "<b i=\"" << i << "\"/>x";

    auto xml = juce::parseXML (text.toString() + "</a>");
    ASSERT_NE (xml, nullptr);
    const auto tree = DocumentText::treeFromXml (*xml);

    ASSERT_EQ (tree.getNumChildren(), numElements);

    // Samples indices 0, 9999, 19998 and so on, checking that each child is still at its original
    // position.
    for (int i = 0; i < numElements; i += 9999)
        EXPECT_EQ (tree.getChild (i).getProperty ("i").toString(), juce::String (i));
}

TEST (DocumentText, KeptTextFollowsEveryKindOfChange)
{
    auto document = makeDocument (600);
    auto steps = document.getChildWithName (ids::sequences).getChild (0).getChildWithName (ids::steps);
    auto screen = document.getChildWithName (ids::screens).getChild (0);

    // The edits build on one another in the same document, and one writer is used for every write.
    // Each result must still equal a fresh JUCE write, whatever text the writer keeps from before.
    const std::pair<const char*, std::function<void()>> edits[] = {
        { "nothing",                [] {} },
        { "a slice's value",        [&] { setIfThere (steps.getChild (5).getChild (3), ids::uniqueId, 42); } },
        { "a new property",         [&] { steps.getChild (7).setProperty (ids::name, "x", nullptr); } },
        { "a property removed",     [&] { steps.getChild (7).removeProperty (ids::name, nullptr); } },
        { "a slice added",          [&] { steps.getChild (9).appendChild (juce::ValueTree (ids::slice, { { ids::uniqueId, 1 } }), nullptr); } },
        { "a step removed",         [&] { steps.removeChild (0, nullptr); } },
        { "steps moved",            [&] { steps.moveChild (0, 200, nullptr); } },
        { "a step inserted",        [&] { steps.addChild (juce::ValueTree (ids::step), 3, nullptr); } },
        { "a step moved deeper",    [&] { auto step = steps.getChild (10); steps.removeChild (step, nullptr); steps.getChild (0).appendChild (step, nullptr); } },
        { "a slice emptied",        [&] { steps.getChild (12).removeAllChildren (nullptr); } },
        { "the setup's name",       [&] { screen.setProperty (ids::name, "\"renamed\" with a long enough name to wrap the line", nullptr); } },
        { "everything regenerated", [&] { for (auto step : steps) setIfThere (step.getChild (0), ids::uniqueId, 7); } },
        { "undone with a manager",  [&] { juce::UndoManager undo; steps.getChild (2).setProperty (ids::index, 99, &undo); undo.undo(); } },
    };

    DocumentText::CachedWriter writer;

    for (auto& [name, edit] : edits)
    {
        edit();
        juce::MemoryBlock text;
        ASSERT_TRUE (writer.write (document, text));
        EXPECT_EQ (text.toString(), throughXml (document)) << name;
    }

    // Another tree, as after a Load, is written whole.
    const auto other = makeDocument (3);
    juce::MemoryBlock text;
    ASSERT_TRUE (writer.write (other, text));
    EXPECT_EQ (text.toString(), throughXml (other));
}

// Steps large enough for their text to be kept one by one, so that a change
// must find its way to the right step; many more changed places than steps
// are usually touched at once.
TEST (DocumentText, KeptTextFollowsBulkChanges)
{
    // 1100 steps of 130 slices each, large enough for text to be kept per step.
    constexpr int numSteps = 1100;
    auto document = makeDocument (numSteps, 130);
    auto steps = document.getChildWithName (ids::sequences).getChild (0).getChildWithName (ids::steps);

    // Replaces every slice of every step; the shift changes the ids, so no step's text stays the
    // same.
    auto regenerate = [&] (int shift)
    {
        for (auto step : steps)
        {
            step.removeAllChildren (nullptr);

            for (int k = 0; k < 130; ++k)
                step.appendChild (juce::ValueTree (ids::slice, { { ids::uniqueId, (juce::int64) 2000000 + (k * 13 + shift) % 1500 } }), nullptr);
        }
    };

    const std::pair<const char*, std::function<void()>> edits[] = {
        { "every step regenerated",     [&] { regenerate (1); } },
        { "mixed over every step",      [&]
            {
                for (int i = 0; i < steps.getNumChildren(); ++i)
                {
                    auto step = steps.getChild (i);

                    // Each step gets one kind of change, chosen by i % 4: a value set, a slice
                    // removed, a slice inserted at 5, or slice 0 moved to 100.
                    switch (i % 4)
                    {
                        case 0:  setIfThere (step.getChild (i % 130), ids::uniqueId, i); break;
                        case 1:  step.removeChild (i % 130, nullptr); break;
                        case 2:  step.addChild (juce::ValueTree (ids::slice, { { ids::uniqueId, -i } }), 5, nullptr); break;
                        default: step.moveChild (0, 100, nullptr); break;
                    }
                }

                // Then the step list itself changes: a removal, an insertion and a move, followed
                // by value edits next to the moved step.
                steps.removeChild (3, nullptr);
                steps.addChild (juce::ValueTree (ids::step, { { ids::index, 5000 } }), 7, nullptr);
                steps.moveChild (100, 900, nullptr);
                setIfThere (steps.getChild (901).getChild (0), ids::uniqueId, 1);
                setIfThere (steps.getChild (899).getChild (0), ids::uniqueId, 2);
            } },
        { "steps reversed, then edited", [&]
            {
                // Moving the last step to position i for each i reverses the order of the steps.
                for (int i = 0; i < steps.getNumChildren(); ++i)
                    steps.moveChild (steps.getNumChildren() - 1, i, nullptr);

                for (int i = 0; i < steps.getNumChildren(); i += 3)
                    setIfThere (steps.getChild (i).getChild (1), ids::uniqueId, 3);
            } },
        { "edited while away, then back", [&]
            {
                // Step 20 is edited while it sits under another parent and again while it is
                // detached, then put back at index 20.
                auto step = steps.getChild (20);
                steps.removeChild (step, nullptr);
                steps.getChild (0).appendChild (step, nullptr);
                setIfThere (step.getChild (0), ids::uniqueId, 4);
                steps.getChild (0).removeChild (step, nullptr);
                setIfThere (step.getChild (1), ids::uniqueId, 5);
                steps.addChild (step, 20, nullptr);
            } },
        { "regenerated again",          [&] { regenerate (2); } },
    };

    DocumentText::CachedWriter writer;
    juce::MemoryBlock text;
    ASSERT_TRUE (writer.write (document, text));

    for (auto& [name, edit] : edits)
    {
        edit();
        ASSERT_TRUE (writer.write (document, text));
        EXPECT_EQ (text.toString(), throughXml (document)) << name;
    }
}

TEST (DocumentText, ReadsWhatJuceReads)
{
    // The plain flag says whether parsePlain must accept the text; whenever it does, its tree must
    // equal the reference tree.
    struct Case { juce::String text; bool plain; };
    // Marked plain: single quotes, spaces around '=', no space before the next attribute,
    // upper-case entity names, character references, a mismatched closing tag and trailing text.
    const Case cases[] = {
        { throughXml (makeDocument (300)), true },
        { "<r a='1' b = \"x&AMP;y&#233;&#x1F600;&lt;&apos;\"c=\"\"><s/><s></x></r>trailing text", true },
        { juce::CharPointer_UTF8 ("<?xml version=\"1.0\"?> <?other?>\n<r n=\"\xc3\xa8t\xc3\xa9\"/>"), true },
        { juce::CharPointer_UTF8 ("<r n=\"\xc3\xa9&amp;\xc3\xbc&lt;\xf0\x9f\x98\x80&#233;\xe2\x82\xac&#x1F600;\"/>"), true },
        { juce::CharPointer_UTF8 ("<r n=\"&#xE9;\xc3\xa9&QUOT;\xcc\x81\"/>"), true },
        // What only the full parser reads: the result is still JUCE's.
        { "<r>text<s/></r>", false },
        { "<r><!-- note --><s/></r>", false },
        { "<r a=\"1\" a=\"2\"/>", false },
        { "<r base64:a=\"AQI=\"/>", false },
        { "<r a=\"&unknown;\"/>", false },
        { "<r a=\"&#0;\"/>", false },
        { "<!DOCTYPE r><r/>", false },
        { "<r><s>", false },
        { "<r a=\"1/>", false },
        { "not xml", false },
    };

    for (auto& c : cases)
    {
        const auto plain = DocumentText::parsePlain (c.text);
        EXPECT_EQ (plain.isValid(), c.plain) << c.text.substring (0, 80);

        if (plain.isValid())
        {
            EXPECT_TRUE (sameTree (plain, throughJuce (c.text))) << c.text.substring (0, 80);
        }
    }

    for (auto& file : fixtureFiles())
    {
        const auto text = file.loadFileAsString();

        if (auto plain = DocumentText::parsePlain (text); plain.isValid())
        {
            EXPECT_TRUE (sameTree (plain, throughJuce (text))) << file.getFullPathName();
        }
    }
}

// The parser decodes characters: an overlong form is the character it
// encodes, a broken sequence a few bits of its first byte.
TEST (DocumentText, ReadsMalformedUtf8AsJuceReadsIt)
{
    // Each case is also written to a file, so readFile can be checked against the same bytes.
    trevix::test::ScopedTempHome home;
    auto file = home.getHome().getChildFile ("doc.xml");

    struct Case { std::string bytes; bool read; };
    const Case cases[] = {
        { "<Trevix a=\"x\xc0\xa2 b=\xc0\xa2y\"/>", true },             // an overlong quote ends the value
        { "<Trevix a=\"\xc0\xa6" "amp;\"/>", true },                        // an overlong '&' starts an entity
        { "<Trevix a=\"kept\xc0\x80lost\"/>", false },                   // an overlong end of the text
        { "<Trevix a=\"\xe0\x81\xa2\"/>", true },                       // a three-byte overlong quote
        { "<Trevix a=\"\xed\xa0\x80\"/>", true },                       // a surrogate
        { "<?xml version=\"1.0\"\xc0\xbf>?><Trevix/>", false },          // the header ends early
        { "<Trevix><s></s\xc0\xbe<s/>></Trevix>", true },                 // so does a closing tag
        { "<Trevix a=\"\xe9t\xe9\"/>", true },                           // not UTF-8 at all: Windows-1252
        { "<Trevix a=\"caf\xc3\xa9 \xf0\x9f\x98\x80\"/>", true },         // valid, read straight
    };

    for (auto& c : cases)
    {
        // Both parsers get this one String, so they see the same decoded characters.
        const auto text = juce::String::createStringFromData (c.bytes.data(), (int) c.bytes.size());
        const auto theirs = throughJuce (text);
        // read is whether the reference reader gives a tree at all.
        EXPECT_EQ (theirs.isValid(), c.read) << c.bytes;

        if (auto plain = DocumentText::parsePlain (text); plain.isValid())
        {
            EXPECT_TRUE (sameTree (plain, theirs)) << c.bytes;
        }

        ASSERT_TRUE (file.replaceWithData (c.bytes.data(), c.bytes.size()));
        // readFile, with the document size limit, must agree with the reference on success and on
        // the tree.
        const auto tree = DocumentText::readFile (file, SafeXml::maxDocumentBytes);
        EXPECT_EQ (tree.isValid(), c.read) << c.bytes;

        if (tree.isValid())
        {
            EXPECT_TRUE (sameTree (tree, theirs)) << c.bytes;
        }
    }
}

// Text that parsePlain turns down goes through the full parser: a comment is read, while a DOCTYPE
// and a broken attribute fail.
TEST (DocumentText, ReadsAFileTheLongWayWhenItIsNotPlain)
{
    trevix::test::ScopedTempHome home;
    auto file = home.getHome().getChildFile ("doc.xml");

    struct Case { juce::String text; bool read; };
    const Case cases[] = {
        { "<Trevix version=\"3.2.2\"><!-- kept --><sequences/></Trevix>", true },
        { "<!DOCTYPE r [<!ENTITY a \"b\">]><Trevix/>", false },   // SafeXml's refusal stands
        { "<Trevix a=\"1/>", false },
    };

    for (auto& c : cases)
    {
        ASSERT_TRUE (file.replaceWithText (c.text));
        const auto tree = DocumentText::readFile (file, SafeXml::maxDocumentBytes);
        EXPECT_EQ (tree.isValid(), c.read) << c.text;

        if (c.read)
        {
            EXPECT_TRUE (sameTree (tree, throughJuce (c.text)));
        }
    }
}

} // namespace trevix::test
