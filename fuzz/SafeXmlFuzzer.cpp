// The reader's own walk against JUCE's parser: whatever the walk lets through
// must parse within the limits it promises.
#include "base/SafeXml.h"
#include "base/Identifiers.h"
#include "FuzzSupport.h"

#include <set>

using namespace trevix;

namespace
{
    struct Counts
    {
        int depth = 0;
        std::set<juce::String> names;
    };

    void count (const juce::XmlElement& element, int depth, Counts& counts)
    {
        if (element.isTextElement())
            return;

        counts.depth = juce::jmax (counts.depth, depth);

        counts.names.insert (element.getTagName());

        if (element.getNumAttributes() > SafeXml::maxAttributesPerElement)
            abort();

        for (int i = 0; i < element.getNumAttributes(); ++i)
            counts.names.insert (element.getAttributeName (i));

        for (auto* child : element.getChildIterator())
            count (*child, depth + 1, counts);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // As a file reaches the parser.
    auto text = juce::String::createStringFromData (data, (int) size);

    if (! SafeXml::isAcceptable (text))
        return 0;

    if (auto xml = juce::parseXML (text))
    {
        // The names the program writes into a file it accepted stay within the limit.
        Counts counts;

        for (auto name : WrittenNames::all)
            counts.names.insert (juce::String (name.data(), name.size()));

        count (*xml, 1, counts);

        // An element without children (self-closing or not) may sit one level
        // below the deepest open one.
        if (counts.depth > SafeXml::maxDepth + 1 || (int) counts.names.size() > SafeXml::maxDistinctNames)
            abort();
    }

    return 0;
}
