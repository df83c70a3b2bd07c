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
}

bool isAcceptable (const juce::String& text)
{
    auto p = text.getCharPointer();
    int depth = 0;
    bool seenElement = false;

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
            // JUCE's parser loops forever on a processing instruction followed
            // by text inside an element; only the prolog may hold them.
            if (seenElement)
                return false;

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

            seenElement = true;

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
