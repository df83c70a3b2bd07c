#pragma once

#include "base/SafeXml.h"

#include <juce_data_structures/juce_data_structures.h>

#include <memory>
#include <vector>

namespace trevix
{

/** The document's XML text without the intermediate juce::XmlElement tree,
    which on a large document costs most of the time of a save and most of the
    memory of a load.
*/
namespace DocumentText
{
    /** The text that ValueTree::createXml() followed by XmlElement::writeTo()
        with the default text format gives, byte for byte. False for an invalid
        tree.
    */
    bool write (const juce::ValueTree& tree, juce::MemoryBlock& text);

    /** Writes the same text as write(), keeping the text of large subtrees
        between calls and making again only what changed since: a save after
        an edit copies most of a large document instead of writing it anew.
        Follows the tree it was last given through a listener. Throws
        std::bad_alloc when the memory for the text is not there.
    */
    class CachedWriter : private juce::ValueTree::Listener
    {
    public:
        CachedWriter();
        ~CachedWriter() override;

        bool write (const juce::ValueTree& tree, juce::MemoryBlock& text);

        struct Node;

    private:

        void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier&) override  { changed (tree); }
        void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override;
        void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree&, int) override        { changed (parent); }
        void valueTreeChildOrderChanged (juce::ValueTree& parent, int, int) override                { changed (parent); }
        void valueTreeRedirected (juce::ValueTree&) override                                        { forgetAll = true; }

        void changed (const juce::ValueTree& tree)  { markStale (tree); }
        Node* markStale (const juce::ValueTree& tree);

        juce::ValueTree watched, lastChanged;
        std::unique_ptr<Node> root;
        Node* lastChangedMirror = nullptr;
        bool forgetAll = false;

        JUCE_DECLARE_NON_COPYABLE (CachedWriter)
    };

    /** The tree that ValueTree::fromXml() of juce::parseXML (text) gives, built
        straight from the text. Reads the plain XML that our own writer and most
        editors produce; anything else (text content, comments or instructions
        inside elements, DTDs, unknown entities, repeated or "base64:"
        attributes, UTF-8 that is not in its shortest valid form, a malformed
        document) gives an invalid tree, and the caller
        goes the long way through SafeXml. Depth, names and attributes stay
        within SafeXml's limits.
    */
    juce::ValueTree parsePlain (const juce::String& text);

    /** ValueTree::fromXml (xml) without its assertion on text content: a tree
        has nowhere to hold text and fromXml leaves it out, but first asserts,
        and a file's content must not trip a check meant for programming
        errors. Takes the text out of xml first. Invalid when a "base64:"
        attribute's size is not what its text decodes to, which fromXml would
        allocate whatever it is.
    */
    juce::ValueTree treeFromXml (juce::XmlElement& xml);

    /** Memory a load takes at most, measured with margin: the text, the tree
        built from it and, on the long way, the XML elements, then the text
        the program makes of the tree to save it. A short element costs far
        more than its bytes, so elements and attributes are charged for
        themselves; the first attribute of an element makes its list of
        properties. What that text holds beyond the file's bytes (deep
        indentation, escaped characters) is charged as the text and the
        copies kept of it take it. The start writes step 0 of sequence 0
        anew while the history keeps the old one, so the children of the
        largest element are charged once more.
    */
    struct MemoryCost
    {
        juce::int64 perByte, perElement, perElementWithAttributes, perAttribute, perGrownByte, perRewrittenChild;

        juce::int64 of (juce::int64 numBytes, const SafeXml::Contents& contents) const noexcept
        {
            return numBytes * perByte + contents.elements * perElement
                 + contents.elementsWithAttributes * perElementWithAttributes + contents.attributes * perAttribute
                 + contents.textGrowth * perGrownByte + contents.mostChildren * perRewrittenChild;
        }
    };

    constexpr MemoryCost plainCost { 5, 250, 220, 80, 3, 600 };
    constexpr MemoryCost fullCost  { 5, 280, 240, 140, 3, 600 };

    /** What the start takes beyond the document and its save: the window,
        its views, the threads' stacks. Measured at 22 MiB over what the
        program held when it read the document; kept free with margin.
    */
    constexpr juce::int64 startBaseline = (juce::int64) 48 << 20;

    /** Bytes this process can still take: the least of what its address-space
        and data limits leave and what the machine has free (RAM and swap).
    */
    juce::int64 getAvailableMemory();

    /** Reads a regular file of at most maxBytes as a tree; invalid when it is
        missing, no regular file, too large, not XML, refused by SafeXml, or
        would not fit in the memory there is, and when an allocation fails
        all the same.
    */
    juce::ValueTree readFile (const juce::File& file, juce::int64 maxBytes);
}

} // namespace trevix
