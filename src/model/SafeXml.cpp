#include "model/SafeXml.h"

namespace SafeXml
{
namespace
{
    bool startsWith (juce::String::CharPointerType p, const char* literal)
    {
        for (; *literal != 0; ++literal, ++p)
            if (*p != (juce::juce_wchar) (unsigned char) *literal)
                return false;

        return true;
    }

    // Moves p past the next occurrence of the terminator; false when the text ends first.
    bool skipPast (juce::String::CharPointerType& p, const char* terminator)
    {
        while (! p.isEmpty())
        {
            if (startsWith (p, terminator))
            {
                p += (int) std::strlen (terminator);
                return true;
            }

            ++p;
        }

        return false;
    }

    bool isDigit (char c, bool hex)
    {
        return (c >= '0' && c <= '9')
            || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
    }

    // True when a character reference is not digits closed by ';' (as many
    // as JUCE's parser reads): on "&#x" followed by anything else, the end of
    // the text included, that parser steps past the character it stopped at.
    bool isMalformedReference (const char* ref)
    {
        const bool hex = ref[2] == 'x' || ref[2] == 'X';
        auto* digits = ref + (hex ? 3 : 2);
        int numDigits = 0;

        while (isDigit (digits[numDigits], hex))
            ++numDigits;

        return numDigits == 0 || numDigits > (hex ? 8 : 12) || digits[numDigits] != ';';
    }

    // Finds what sends JUCE's parser astray before it runs:
    // - a malformed character reference;
    // - "&<": the parser takes all up to the next ';' as an unknown entity
    //   and parses its name as markup, where a reference may end cut short;
    // - a processing instruction past the first element: followed by text
    //   inside an element the parser never returns, and after a malformed tag
    //   it reads on where no scan of ours could follow, so any "<?" counts.
    bool hasParserTrap (const juce::String& text)
    {
        bool inElements = false;

        for (auto* bytes = text.toRawUTF8(); *bytes != 0; ++bytes)
        {
            if (bytes[0] == '&' && (bytes[1] == '<' || (bytes[1] == '#' && isMalformedReference (bytes))))
                return true;

            if (bytes[0] != '<')
                continue;

            if (bytes[1] == '?' && inElements)
                return true;

            if (bytes[1] != '?' && bytes[1] != '!')
                inElements = true;
        }

        return false;
    }
}

bool isAcceptable (const juce::String& text)
{
    if (hasParserTrap (text))
        return false;

    auto p = text.getCharPointer();
    int depth = 0;

    while (! p.isEmpty())
    {
        if (*p != '<')
        {
            ++p;
            continue;
        }

        ++p;

        if (startsWith (p, "!--"))
        {
            if (! skipPast (p, "-->"))
                return true; // unterminated: the parser rejects it
        }
        else if (startsWith (p, "![CDATA["))
        {
            if (! skipPast (p, "]]>"))
                return true;
        }
        else if (*p == '!')
        {
            return false; // DOCTYPE, ENTITY and any other declaration
        }
        else if (*p == '?')
        {
            if (! skipPast (p, "?>"))
                return true;
        }
        else if (*p == '/')
        {
            --depth;
        }
        else
        {
            // An opening tag: find its end, ignoring '>' inside quoted values.
            juce::juce_wchar quote = 0, previous = 0;

            while (! p.isEmpty())
            {
                auto c = *p;

                if (quote != 0)
                {
                    if (c == quote)
                        quote = 0;
                }
                else if (c == '"' || c == '\'')
                {
                    quote = c;
                }
                else if (c == '>')
                {
                    break;
                }

                previous = c;
                ++p;
            }

            if (previous != '/' && ++depth > maxDepth)
                return false;
        }
    }

    return true;
}

std::unique_ptr<juce::XmlElement> parseText (const juce::String& text)
{
    if (! isAcceptable (text))
        return {};

    return juce::parseXML (text);
}

std::unique_ptr<juce::XmlElement> readFile (const juce::File& file)
{
    if (! file.existsAsFile() || file.getSize() > maxFileBytes)
        return {};

    return parseText (file.loadFileAsString());
}

bool writeFile (const juce::XmlElement& element, const juce::File& file)
{
    return element.writeTo (file, {});
}
}
