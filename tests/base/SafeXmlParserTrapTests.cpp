#include "support/TestSupport.h"
#include "base/SafeXml.h"

namespace trevix::test
{

// Texts on which JUCE's parser never returns or reads past the end of the
// text must be refused before they reach it; harmless ones must not.
TEST (SafeXml, RefusesOnlyTheProcessingInstructionsThatHangTheParser)
{
    // A processing instruction followed by text inside an element: the parser
    // skips it, finds text, steps back before it and stops at it, for ever.
    for (auto* text : { "<a><?x?>t</a>",
                        "<a> <?x y?> t</a>",
                        "<a><b \"q<?x?>t</b></a>",       // after a malformed tag the parser reads on as text
                        "<J>\xc0\xbc?" "?>n</J>" })     // an overlong '<' is a '<' to the parser
    {
        // Bytes as a file gives them: loading keeps an overlong form.
        auto utf8 = juce::String::fromUTF8 (text);
        EXPECT_FALSE (SafeXml::isAcceptable (utf8)) << text;
        EXPECT_EQ (SafeXml::parseText (utf8), nullptr) << text;
    }

    for (auto* text : { "<?xml version=\"1.0\"?><a>t</a>",
                        "<?xml version=\"1.0\"?>\n<!-- c -->\n<?style x?>\n<a><!-- c --><![CDATA[<b>]]>t</a>",
                        "<a>&lt;?x?&gt;</a>",
                        "<a><b/><?x?><c/></a>",           // followed by an element: skipped
                        "<a b=\"<?x?>\">t</a>",
                        "<a><!-- <?x?> -->t</a>",
                        "<a><![CDATA[<?x?>]]>t</a>" })
    {
        EXPECT_TRUE (SafeXml::isAcceptable (text)) << text;
        EXPECT_NE (SafeXml::parseText (text), nullptr) << text;
    }
}

TEST (SafeXml, RefusesMalformedReferences)
{
    for (auto* text : { "<a>&#x", "<a>&#x41", "<a>&#x41</a>", "<a>&#x;</a>", "<a>&#xZ;</a>",
                        "<a b=\"&#x4 1;\"/>", "<a>&#;</a>", "<a>&#65</a>", "<a>&#1234567890123;</a>",
                        "<a>&#x123456789;</a>",
                        "<n>&<s>&#X5;",       // parsed again as markup, up to the ';'
                        "<n>&<s/>;</n>" })
    {
        EXPECT_FALSE (SafeXml::isAcceptable (text)) << text;
        EXPECT_EQ (SafeXml::parseText (text), nullptr) << text;
    }

    auto xml = SafeXml::parseText ("<a b=\"&#x41;\">&#65;&#X4a;&#233;&amp;&#0000000066;</a>");
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("b"), "A");
    EXPECT_EQ (xml->getAllSubText(), juce::String (juce::CharPointer_UTF8 ("AJ\xc3\xa9&B")));
}

} // namespace trevix::test
