#include "support/TestSupport.h"
#include "model/SafeXml.h"

// JUCE's parser never returns from a processing instruction followed by text
// inside an element; such text must be refused before it reaches the parser.
TEST (SafeXml, RefusesProcessingInstructionsAfterTheFirstElement)
{
    for (auto* text : { "<a><?x?>t</a>",
                        "<a> <?x y?> t</a>",
                        "<a><b/><?x?><c/></a>",
                        "<a><b \"q<?x?>t</b></a>",       // after a malformed tag the parser reads on as text
                        "<a b=\"<?x?>\">t</a>",
                        "<a><!-- <?x?> --></a>" })
    {
        EXPECT_FALSE (SafeXml::isAcceptable (text)) << text;
        EXPECT_EQ (SafeXml::parseText (text), nullptr) << text;
    }

    for (auto* text : { "<?xml version=\"1.0\"?><a>t</a>",
                        "<?xml version=\"1.0\"?>\n<!-- c -->\n<?style x?>\n<a><!-- c --><![CDATA[<b>]]>t</a>",
                        "<a>&lt;?x?&gt;</a>" })
    {
        EXPECT_TRUE (SafeXml::isAcceptable (text)) << text;
        EXPECT_NE (SafeXml::parseText (text), nullptr) << text;
    }
}
