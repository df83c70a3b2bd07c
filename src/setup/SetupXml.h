#pragma once

#include "base/ModelTypes.h"

namespace trevix
{

/** What the readers of the host's setup and of the show file share. Those
    files come from other programs: element names are matched ignoring letter
    case, attribute names exactly.
*/
namespace SetupXml
{
    /** Parses an outside file through SafeXml, at the path Windows would open;
        nullptr when it is missing, refused or not XML.
    */
    std::unique_ptr<juce::XmlElement> readFile (const juce::File& file);

    /** True when the element's tag is the name, ignoring letter case. */
    bool hasName (const juce::XmlElement& element, const char* name) noexcept;

    /** The first child element of that name (ignoring case); nullptr when there
        is none or the parent itself is nullptr, so paths can be chained.
    */
    const juce::XmlElement* findChild (const juce::XmlElement* parent, const char* name) noexcept;

    /** The document's reader shares it: coordinates become 0 unless they are finite floats. */
    using trevix::toFiniteFloat;

    /** The leading decimal number of the text, as juce::String reads it, through
        toFiniteFloat.
    */
    float readDecimal (const juce::String& text) noexcept;
}

} // namespace trevix
