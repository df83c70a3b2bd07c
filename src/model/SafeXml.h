#pragma once

#include <juce_core/juce_core.h>

/** The one door through which the program reads and writes XML files.

    JUCE's own file parser expands DTD entities without limit, follows external
    entities and recurses once per nesting level; every file we read comes from
    outside, so this reader refuses declarations and deep nesting up front and
    only ever hands plain text to juce::parseXML.
*/
namespace SafeXml
{
    /** Files above this size are not read at all. */
    constexpr juce::int64 maxFileBytes = 64 * 1024 * 1024;

    /** Elements nested deeper than this are refused. */
    constexpr int maxDepth = 256;

    /** Parses a file; nullptr when it is missing, too large, refused or not XML. */
    std::unique_ptr<juce::XmlElement> readFile (const juce::File& file);

    /** Parses text with the same checks as readFile. */
    std::unique_ptr<juce::XmlElement> parseText (const juce::String& text);

    /** True when the text holds no DOCTYPE or ENTITY declaration, no processing
        instruction after the first element, no malformed character reference
        nor "&<", and nests no deeper than maxDepth.
    */
    bool isAcceptable (const juce::String& text);

    /** Writes the element in JUCE's default text format through a temporary
        file that replaces the target, so a crash never leaves half a file.
    */
    bool writeFile (const juce::XmlElement& element, const juce::File& file);
}
