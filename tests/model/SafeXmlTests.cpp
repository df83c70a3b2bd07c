/*
 * Checks what SafeXml refuses and how it writes: a self-referencing entity, an external entity,
 * nesting beyond maxDepth, missing files and directories, and an atomic overwrite. Fixture files
 * come from getFixture, and generated files go into a ScopedTempHome.
 */
#include "support/TestSupport.h"
#include "model/SafeXml.h"

TEST (SafeXml, RefusesTheSelfReferencingEntityAtOnce)
{
    // readFile returns null for the looping entity instead of expanding it.
    EXPECT_EQ (SafeXml::readFile (trevix::test::getFixture ("xml/entity-loop.xml")), nullptr);
}

TEST (SafeXml, RefusesAnExternalEntityWithoutReadingIt)
{
    auto text = trevix::test::getFixture ("xml/external-entity.xml").loadFileAsString();
    // Guards the fixture itself: without a SYSTEM identifier in the text, the null results below
    // would prove nothing.
    ASSERT_TRUE (text.contains ("SYSTEM"));
    EXPECT_EQ (SafeXml::parseText (text), nullptr);
    EXPECT_EQ (SafeXml::readFile (trevix::test::getFixture ("xml/external-entity.xml")), nullptr);
}

TEST (SafeXml, RefusesHundredThousandNestedElementsWithoutRecursing)
{
    trevix::test::ScopedTempHome home;
    auto file = home.getHome().getChildFile ("deep.xml");
    // 100000 nested b elements inside a, far past maxDepth; the test expects a refusal rather than
    // a descent level by level.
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
    // Exactly maxDepth open e elements, plus the constructs that must not nest, is accepted.
    EXPECT_NE (SafeXml::parseText (atLimit), nullptr);

    auto overLimit = juce::String::repeatedString ("<e>", SafeXml::maxDepth + 1)
                   + juce::String::repeatedString ("</e>", SafeXml::maxDepth + 1);
    // One more open element than maxDepth is refused.
    EXPECT_EQ (SafeXml::parseText (overLimit), nullptr);

    // Siblings do not add up.
    juce::String wide = "<r>";
    // A thousand siblings each reach only depth 3 (r, then s, then t), so the document is
    // accepted.
    for (int i = 0; i < 1000; ++i)
        wide << "<s><t/></s>";
    EXPECT_NE (SafeXml::parseText (wide + "</r>"), nullptr);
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
    // Passing a directory also yields null.
    EXPECT_EQ (SafeXml::readFile (home.getHome()), nullptr);
}

TEST (SafeXml, WritesAtomicallyOverAnExistingFile)
{
    trevix::test::ScopedTempHome home;
    auto file = home.getHome().getChildFile ("out.xml");
    file.replaceWithText (juce::String::repeatedString ("old content ", 1000));

    juce::XmlElement root ("r");
    ASSERT_TRUE (SafeXml::writeFile (root, file));
    // The exact bytes: an XML header, CRLF line ends and a blank line before the root.
    EXPECT_EQ (trevix::test::readBytes (file),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<r/>\r\n");
    // Only out.xml remains, so no temporary file is left beside it.
    EXPECT_EQ (home.getHome().getNumberOfChildFiles (juce::File::findFiles), 1);
}
