#include "support/FileSystemConditions.h"
#include "support/TestSupport.h"
#include "base/SafeXml.h"


namespace trevix::test
{

TEST (SafeXml, RefusesTheSelfReferencingEntityAtOnce)
{
    EXPECT_EQ (SafeXml::readFile (trevix::test::getFixture ("xml/entity-loop.xml")), nullptr);
}

TEST (SafeXml, RefusesAnExternalEntityWithoutReadingIt)
{
    auto text = trevix::test::getFixture ("xml/external-entity.xml").loadFileAsString();
    ASSERT_TRUE (text.contains ("SYSTEM"));
    EXPECT_EQ (SafeXml::parseText (text), nullptr);
    EXPECT_EQ (SafeXml::readFile (trevix::test::getFixture ("xml/external-entity.xml")), nullptr);
}

TEST (SafeXml, RefusesHundredThousandNestedElementsWithoutRecursing)
{
    trevix::test::ScopedTempHome home;
    auto file = home.getHome().getChildFile ("deep.xml");
    file.replaceWithText ("<a>" + juce::String::repeatedString ("<b>", 100000)
                          + juce::String::repeatedString ("</b>", 100000) + "</a>");

    EXPECT_EQ (SafeXml::readFile (file), nullptr);
}

TEST (SafeXml, DepthCountsOnlyOpenElements)
{
    // Self-closing elements, comments, CDATA and quoted '>' must not count as nesting.
    auto atLimit = juce::String::repeatedString ("<e>", SafeXml::maxDepth)
                 + "<leaf a=\"x>y\"/><!-- <c> --><![CDATA[<d>]]>"
                 + juce::String::repeatedString ("</e>", SafeXml::maxDepth);
    EXPECT_NE (SafeXml::parseText (atLimit), nullptr);

    auto overLimit = juce::String::repeatedString ("<e>", SafeXml::maxDepth + 1)
                   + juce::String::repeatedString ("</e>", SafeXml::maxDepth + 1);
    EXPECT_EQ (SafeXml::parseText (overLimit), nullptr);

    // Siblings do not add up.
    juce::String wide = "<r>";
    for (int i = 0; i < 1000; ++i)
        wide << "<s><t/></s>";
    EXPECT_NE (SafeXml::parseText (wide + "</r>"), nullptr);
}

// A file's text keeps overlong forms, which the parser reads as the
// characters they encode; the walk must see the same characters.
TEST (SafeXml, OverlongFormsHideNothingFromTheCheck)
{
    std::string deep;

    for (int i = 0; i <= SafeXml::maxDepth; ++i)
        deep += "\xc0\xbc" "e>";     // an overlong '<'

    const std::string refused[] = {
        "<!DOCTYPE r \xc1\x9b<!ENTITY a \"b\">]><r>&a;</r>",    // an overlong '[' opens a subset
        "<!DOCTYPE r \xc0\xbc!ENTITY a \"b\">><r>&a;</r>",       // an overlong '<' a declaration
        "<r>" + deep,
        "<r>\xc0\xa6<s>&#X5;</r>",                              // an overlong '&' before markup
    };

    for (auto& bytes : refused)
        EXPECT_FALSE (SafeXml::isAcceptable (juce::String::createStringFromData (bytes.data(), (int) bytes.size()))) << bytes;
}

TEST (SafeXml, ReadsOrdinaryFilesAndRefusesMissingOnes)
{
    trevix::test::ScopedTempHome home;
    auto file = home.getHome().getChildFile ("plain.xml");
    file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root a=\"1\"><child/></root>");

    auto xml = SafeXml::readFile (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "root");
    EXPECT_EQ (xml->getNumChildElements(), 1);

    EXPECT_EQ (SafeXml::readFile (home.getHome().getChildFile ("missing.xml")), nullptr);
    EXPECT_EQ (SafeXml::readFile (home.getHome()), nullptr);
}

TEST (SafeXml, WritesAtomicallyOverAnExistingFile)
{
    trevix::test::ScopedTempHome home;
    auto file = home.getHome().getChildFile ("out.xml");
    file.replaceWithText (juce::String::repeatedString ("old content ", 1000));

    juce::XmlElement root ("r");
    ASSERT_TRUE (SafeXml::writeFile (root, file));
    EXPECT_EQ (trevix::test::readBytes (file),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<r/>\r\n");
    EXPECT_EQ (home.getHome().getNumberOfChildFiles (juce::File::findFiles), 1);
}

TEST (SafeXml, NestingHiddenBehindAnOpenerThatLooksClosedIsFound)
{
    // "<!-->" and "<?>" do not end where they begin: the parser looks for the
    // end only after the whole opener, and so must the walk.
    const auto deep = juce::String::repeatedString ("<a>", 30000) + juce::String::repeatedString ("</a>", 30000);
    const auto closers = juce::String::repeatedString ("</a>", 30000);

    for (auto opener : { juce::String ("<!--> ") + closers + " -->",
                         juce::String ("<?> ") + closers + " ?>",
                         juce::String ("<![CDATA[ ]]") + closers + " ]]>" })
    {
        auto text = "<Trevix version=\"3.2.2\">" + opener + deep + "</Trevix>";
        EXPECT_FALSE (SafeXml::isAcceptable (text)) << opener.substring (0, 12);
        EXPECT_EQ (SafeXml::parseText (text), nullptr);
    }

    // The same openers before shallow content are ordinary XML.
    auto xml = SafeXml::parseText ("<r><!--> --><?> ?><![CDATA[ ]]]><a><b/></a></r>");
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getChildByName ("a")->getNumChildElements(), 1);
}

TEST (SafeXml, DeclarationsAreRefusedButAPlainDoctypeIsRead)
{
    for (auto* text : { "<!DOCTYPE r [ ]><r/>",
                        "<!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>",
                        "<!DOCTYPE r <!ENTITY e \"x\">><r>&e;</r>",
                        "<?xml version=\"1.0\"?>\n<!DOCTYPE r SYSTEM \"r.dtd\" [<!ENTITY e SYSTEM \"/etc/hostname\">]><r>&e;</r>" })
    {
        EXPECT_FALSE (SafeXml::isAcceptable (text)) << text;
        EXPECT_EQ (SafeXml::parseText (text), nullptr) << text;
    }

    for (auto* text : { "<!DOCTYPE r><r a=\"1\"/>",
                        "<?xml version=\"1.0\"?>\n<!DOCTYPE r>\n<r a=\"1\"/>",
                        "<?xml version=\"1.0\"?><!DOCTYPE r SYSTEM \"r.dtd\"><r a=\"1\"/>" })
    {
        auto xml = SafeXml::parseText (text);
        ASSERT_NE (xml, nullptr) << text;
        EXPECT_EQ (xml->getStringAttribute ("a"), "1");
    }
}

TEST (SafeXml, NamesAndAttributesBeyondWhatAnyRealFileHoldsAreRefused)
{
    // Attributes n<first> to n<first + count - 1> on elements of one name, or
    // elements of distinct names.
    auto elements = [] (int numElements, int first, int count, bool distinctElementNames = false)
    {
        juce::MemoryOutputStream text;
        text << "<r>";

        for (int e = 0; e < numElements; ++e)
        {
            text << "<e";

            if (distinctElementNames)
                text << e;

            for (int i = first; i < first + count; ++i)
                text << " n" << i << "=\"1\"";

            text << "/>";
            first += count;
        }

        text << "</r>";
        return text.toString();
    };

    struct Case { juce::String text; bool accepted; };
    const Case cases[] = {
        // On one element.
        { elements (1, 0, SafeXml::maxAttributesPerElement), true },
        { elements (1, 0, SafeXml::maxAttributesPerElement + 1), false },
        // The same name again and again still counts per element.
        { "<r" + juce::String::repeatedString (" a=\"1\"", SafeXml::maxAttributesPerElement + 1) + "/>", false },
        // Distinct names over the whole file, element names included.
        { elements (40, 0, 100), true },
        { elements (SafeXml::maxDistinctNames / 100 + 1, 0, 100), false },
        { elements (SafeXml::maxDistinctNames, 0, 0, true), false },
    };

    for (auto& c : cases)
        EXPECT_EQ (SafeXml::isAcceptable (c.text), c.accepted) << c.text.substring (0, 60);

    // A hundred thousand distinct names (1 MB) once blocked every reader for seconds.
    EXPECT_FALSE (SafeXml::isAcceptable (elements (1000, 0, 100)));
}

TEST (SafeXml, UnknownEntitiesWithoutAnEndAreRefusedAtOnce)
{
    // Each '&' would send the parser to the end of the text in search of a ';'.
    auto text = "<r>" + juce::String::repeatedString ("&", 1000000) + " </r>";
    EXPECT_FALSE (SafeXml::isAcceptable (text));
    EXPECT_NE (SafeXml::parseText ("<r>&unknown;</r>"), nullptr);
}

TEST (SafeXml, AFullFileSystemLeavesTheOldFile)
{
    trevix::test::ScopedTempHome home;
    trevix::test::ScopedSmallFileSystem disk (home.getHome().getChildFile ("small"));

    if (! disk.isMounted())
        GTEST_SKIP() << "no permission to mount a tmpfs";

    const auto mountPoint = disk.getFolder();
    auto file = mountPoint.getChildFile ("doc.xml");
    juce::XmlElement small ("r");
    ASSERT_TRUE (SafeXml::writeFile (small, file));
    const auto before = trevix::test::readBytes (file);

    // A few bytes more than the file system has room for, so that only the
    // very last write comes back short.
    const auto room = (int) disk.getFreeBytes();
    ASSERT_GT (room, 0);

    juce::XmlElement large ("r");
    large.setAttribute ("text", juce::String::repeatedString ("x", room));
    juce::MemoryOutputStream text;
    large.writeTo (text, {});
    large.setAttribute ("text", juce::String::repeatedString ("x", 2 * room + 10 - (int) text.getDataSize()));

    EXPECT_FALSE (SafeXml::writeFile (large, file));
    EXPECT_EQ (trevix::test::readBytes (file), before);
    EXPECT_EQ (mountPoint.getNumberOfChildFiles (juce::File::findFiles), 1);
}

} // namespace trevix::test
