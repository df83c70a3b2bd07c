#pragma once

#include "base/SafeFile.h"

#include <array>
#include <string_view>

namespace trevix
{

/** The one door through which the program reads and writes XML files.

    JUCE's own file parser expands DTD entities without limit, follows external
    entities and recurses once per nesting level; every file we read may come
    from outside, so this reader first walks the text exactly as juce::parseXML
    will (without building anything), refuses what would send that parser
    astray, and only then hands it the text.
*/
namespace SafeXml
{
    /** Outside files (host setups, show file, preferences, achievements) above
        this size are not read at all.
    */
    constexpr juce::int64 maxFileBytes = SafeFile::maxFileBytes;

    /** The program's own document: far above anything realistic use produces,
        below what a juce::String can index.
    */
    constexpr juce::int64 maxDocumentBytes = (juce::int64) 1 << 30;

    /** Elements nested deeper than this are refused (the parser recurses once
        per level; our own files nest six deep).
    */
    constexpr int maxDepth = 256;

    /** Every distinct element or attribute name goes into JUCE's global sorted
        name pool, each new one costing a shift of all the others, and every
        attribute set on an element scans the ones before it. Our own files use
        fewer than 40 names and at most 6 attributes on an element, the host
        files our readers know a few dozen names and at most 3; these limits
        leave a hundredfold room and keep both costs in milliseconds. The names
        the program writes itself (WrittenNames) count as present in every
        file, and the attributes it may set on an element as set, so that what
        it writes into a file it accepted it accepts again.
    */
    constexpr int maxDistinctNames = 4096;

    /** The bytes JUCE's writer copies into an attribute value as they are;
        every other character becomes an entity or a character reference.
    */
    inline constexpr auto writtenAsTheyAre = []
    {
        std::array<bool, 256> table {};

        for (auto c : std::string_view ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,;:-()_+=?!$#@[]/|*%~{}'\\"))
            table[(unsigned char) c] = true;

        return table;
    }();
    constexpr int maxAttributesPerElement = 256;

    /** Parses a regular file of at most maxBytes; nullptr when it is missing,
        not a regular file, too large, refused or not XML.
    */
    std::unique_ptr<juce::XmlElement> readFile (const juce::File& file, juce::int64 maxBytes = maxFileBytes);

    /** Parses text with the same checks as readFile. */
    std::unique_ptr<juce::XmlElement> parseText (const juce::String& text);

    /** True when juce::parseXML can be trusted with the text: no DOCTYPE with an
        internal subset or declarations, no trap of that parser (a processing
        instruction followed by text in an element, an unknown entity read
        again as markup, a malformed character reference), no nesting deeper
        than maxDepth, and names and attributes within their limits.
    */
    bool isAcceptable (const juce::String& text);

    /** What the parser will build from a text, which decides the memory that
        reading it takes far more than its length does: a text element counts
        as an element with one attribute. textGrowth is at most how many bytes
        more than the text the program's own writer makes of what is read
        (indentation, line breaks, closing tags, escaped characters).
        mostChildren is the most children one element has (text blocks
        included): what a step written anew at start would hold.
    */
    struct Contents
    {
        juce::int64 elements = 0;
        juce::int64 elementsWithAttributes = 0;
        juce::int64 attributes = 0;
        juce::int64 textGrowth = 0;
        juce::int64 mostChildren = 0;
    };

    /** isAcceptable, counting what the text holds on the way. */
    bool isAcceptable (const juce::String& text, Contents& contents);

    /** Writes the element in JUCE's default text format through SafeFile, so
        a crash or a full disk never leaves half a file. False, and nothing
        written, when the text would exceed maxBytes, which the readers would
        then refuse.
    */
    bool writeFile (const juce::XmlElement& element, const juce::File& file, juce::int64 maxBytes = maxFileBytes);
}

} // namespace trevix
