/*
 * Helpers shared by the readers of outside files: each path is first mapped to the file Windows
 * would open, tag names are compared ignoring letter case, and decimals are forced finite.
 */
#include "setup/SetupXml.h"
#include "setup/WindowsPaths.h"
#include "base/SafeXml.h"

namespace trevix
{

namespace SetupXml
{
std::unique_ptr<juce::XmlElement> readFile (const juce::File& file)
{
    return SafeXml::readFile (WindowsPaths::getFileWindowsWouldOpen (file));
}

bool hasName (const juce::XmlElement& element, const char* name) noexcept
{
    return element.getTagName().equalsIgnoreCase (name);
}

const juce::XmlElement* findChild (const juce::XmlElement* parent, const char* name) noexcept
{
    if (parent != nullptr)
        for (auto* child : parent->getChildIterator())
            if (hasName (*child, name))
                return child;

    return nullptr;
}

float readDecimal (const juce::String& text) noexcept
{
    // Text with no leading number reads as 0, and a value that turns non-finite as a float also
    // becomes 0.
    return toFiniteFloat (text.getDoubleValue());
}
}

} // namespace trevix
