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

    // JUCE's parser never returns from a processing instruction followed by
    // text inside an element. After a malformed tag it resumes where no scan
    // of ours could follow, so any "<?" past the first element is refused.
    bool hasInstructionAfterFirstElement (const juce::String& text)
    {
        auto* bytes = text.toRawUTF8();
        bool inElements = false;

        for (; *bytes != 0; ++bytes)
        {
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
    if (hasInstructionAfterFirstElement (text))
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
