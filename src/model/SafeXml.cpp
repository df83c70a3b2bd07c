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

    bool isDigit (juce::juce_wchar c, bool hex)
    {
        return (c >= '0' && c <= '9')
            || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
    }

    // True when the character reference at p ("&#") is not digits closed by
    // ';' (as many as JUCE's parser reads): on "&#x" followed by anything
    // else, the end of the text included, that parser steps past the
    // character it stopped at.
    bool isMalformedReference (juce::String::CharPointerType p)
    {
        p += 2;
        const bool hex = *p == 'x' || *p == 'X';

        if (hex)
            ++p;

        int numDigits = 0;

        for (; isDigit (*p, hex); ++p)
            ++numDigits;

        return numDigits == 0 || numDigits > (hex ? 8 : 12) || *p != ';';
    }

    // Finds what sends JUCE's parser astray before it runs:
    // - a malformed character reference;
    // - "&<": the parser takes all up to the next ';' as an unknown entity
    //   and parses its name as markup, where a reference may end cut short;
    // - a processing instruction past the first element: followed by text
    //   inside an element the parser never returns, and after a malformed tag
    //   it reads on where no scan of ours could follow, so any "<?" counts.
    // Characters are read as the parser reads them: an overlong UTF-8 form
    // of '<' is a '<' to it.
    bool hasParserTrap (const juce::String& text)
    {
        bool inElements = false;

        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        {
            const auto c = *p;

            if (c != '&' && c != '<')
                continue;

            const auto next = p[1];

            if (c == '&')
            {
                if (next == '<' || (next == '#' && isMalformedReference (p)))
                    return true;
            }
            else if (next == '?')
            {
                if (inElements)
                    return true;
            }
            else if (next != '!')
            {
                inElements = true;
            }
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
