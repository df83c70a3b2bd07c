#include "base/SafeXml.h"
#include "base/SafeFile.h"
#include "base/Identifiers.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace trevix
{

namespace SafeXml
{
namespace
{
    using juce::juce_wchar;
    using Pointer = juce::String::CharPointerType;

    // The name characters of JUCE's parser.
    bool isIdentifierChar (juce_wchar c) noexcept
    {
        static const juce::uint32 legalChars[] = { 0, 0x7ff6000, 0x87fffffe, 0x7fffffe, 0 };

        if ((int) c < (int) juce::numElementsInArray (legalChars) * 32)
            return (legalChars[c >> 5] & (juce::uint32) (1 << (c & 31))) != 0;

        return juce::CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == '-' || c == ':' || c == '.';
    }

    // CharacterFunctions::isWhitespace, which asks the C library for every
    // character, with the answer for the common ASCII ones known beforehand:
    // no locale counts a printable ASCII character as white space.
    bool isWhitespace (juce_wchar c) noexcept
    {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t')
            return true;

        if (c > ' ' && c < 0x7f)
            return false;

        return juce::CharacterFunctions::isWhitespace (c);
    }

    // At most what a character of an attribute value grows by when the
    // program writes the document back: the characters it copies as they
    // are, then "&quot;" and the like, then "&#1114111;" for the longest.
    int getEscapeGrowth (juce_wchar c) noexcept
    {
        if ((juce::uint32) c < 128)
            return writtenAsTheyAre[(size_t) c] ? 0 : 5;

        return 6;
    }

    // The attributes the program may set on an element of this name.
    const std::array<std::string_view, 4>* findWrittenAttributes (std::string_view tag) noexcept
    {
        for (auto& element : WrittenNames::attributes)
            if (element.tag == tag)
                return &element.names;

        return nullptr;
    }

    Pointer findEndOfToken (Pointer p) noexcept
    {
        while (isIdentifierChar (*p))
            ++p;

        return p;
    }

    bool isDigit (juce_wchar c, bool hex)
    {
        return (c >= '0' && c <= '9')
            || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
    }

    // True when the character reference after "&#" (p at the '#') is not
    // digits closed by ';', as many as the parser reads: on "&#x" followed by
    // anything else, the end of the text included, it steps past the
    // character it stopped at.
    bool isMalformedReference (Pointer p)
    {
        ++p;
        const bool hex = *p == 'x' || *p == 'X';

        if (hex)
            ++p;

        int numDigits = 0;

        for (; isDigit (*p, hex); ++p)
            ++numDigits;

        return numDigits == 0 || numDigits > (hex ? 8 : 12) || *p != ';';
    }

    /*  Walks the text step by step as juce::XmlDocument parses it, with the
        same character pointer and the same decisions, but builds nothing and
        recurses nowhere: the nesting is a counter. Every place where this
        differs from the parser would be a place to hide something from it, so
        the functions below follow its functions one to one, errors that let
        it carry on included. Only the refusals are ours.
    */
    class ParserWalk
    {
    public:
        ParserWalk (const juce::String& text, Contents& contentsToCount)
            : input (text.getCharPointer()), contents (contentsToCount)
        {
            names.reserve (64);

            // What the program writes into a file it has read must not take
            // that file over the limits.
            for (auto name : WrittenNames::all)
                names.insert (name);
        }

        bool isSafe()
        {
            if (input.isEmpty() || ! parseHeader() || ! parseDTD())
                return ! refused; // the parser gives up here

            auto root = readElementHead();
            depth = root == Head::open ? 1 : 0;

            // Children of each open element, counted when it ends.
            std::vector<juce::int64> numChildren ((size_t) maxDepth + 2);

            while (depth > 0 && ! refused)
            {
                switch (readChildStep())
                {
                    case Child::open:
                        ++numChildren[(size_t) depth];

                        if (++depth > maxDepth)
                            return false;

                        break;

                    case Child::end:
                        contents.mostChildren = juce::jmax (contents.mostChildren, numChildren[(size_t) depth]);
                        numChildren[(size_t) depth] = 0;
                        --depth;
                        break;

                    case Child::next:
                        ++numChildren[(size_t) depth];
                        break;
                }
            }

            // Whatever follows the root element is never read.
            return ! refused;
        }

    private:
        enum class Head { none, closed, open };   // no element, an element without children, one whose children follow
        enum class Child { next, end, open };     // go on, the parent element ends, a child element opens

        Pointer input;
        Contents& contents;
        int depth = 0;     // of the next element head read
        bool outOfData = false, refused = false;
        std::unordered_set<std::string_view> names;

        void countTextElement() noexcept
        {
            ++contents.elements;
            ++contents.elementsWithAttributes;
            ++contents.attributes;
        }

        bool refuse()
        {
            refused = true;
            return false;
        }

        bool addName (Pointer start, Pointer end)
        {
            const std::string_view name (start.getAddress(), (size_t) (end.getAddress() - start.getAddress()));

            // Looked up first: almost every name is one seen before, and
            // emplace would allocate a node for it all the same.
            if (names.find (name) != names.end())
                return true;

            names.insert (name);
            return (int) names.size() <= maxDistinctNames || refuse();
        }

        juce_wchar readNextChar() noexcept
        {
            auto c = input.getAndAdvance();

            if (c == 0)
            {
                outOfData = true;
                --input;
            }

            return c;
        }

        // Moves past an opener of this length, then past the closer; out of data
        // when the closer never comes.
        bool skipPast (int openerLength, std::string_view closer)
        {
            input += openerLength;
            auto found = input.indexOf (juce::CharPointer_ASCII (closer.data()));

            if (found < 0)
            {
                outOfData = true;
                return false;
            }

            input += found + (int) closer.size();
            return true;
        }

        // Skips white space, comments and processing instructions, looking for
        // their ends only after the whole opener, as the parser does.
        void skipNextWhiteSpace()
        {
            for (;;)
            {
                while (isWhitespace (*input))
                    ++input;

                if (input.isEmpty())
                {
                    outOfData = true;
                    break;
                }

                if (*input == '<')
                {
                    if (input[1] == '!' && input[2] == '-' && input[3] == '-')
                    {
                        if (! skipPast (4, "-->"))
                            break;

                        continue;
                    }

                    if (input[1] == '?')
                    {
                        if (! skipPast (2, "?>"))
                            break;

                        continue;
                    }
                }

                break;
            }
        }

        bool parseHeader()
        {
            skipNextWhiteSpace();

            if (juce::CharacterFunctions::compareUpTo (input, juce::CharPointer_ASCII ("<?xml"), 5) == 0)
            {
                auto headerEnd = juce::CharacterFunctions::find (input, juce::CharPointer_ASCII ("?>"));

                if (headerEnd.isEmpty())
                    return false;

                input = headerEnd + 2;
                skipNextWhiteSpace();
            }

            return true;
        }

        // A plain DOCTYPE is harmless; an internal subset or a declaration
        // inside it defines the entities the parser expands without limit.
        bool parseDTD()
        {
            if (juce::CharacterFunctions::compareUpTo (input, juce::CharPointer_ASCII ("<!DOCTYPE"), 9) == 0)
            {
                input += 9;

                for (int n = 1; n > 0;)
                {
                    auto c = readNextChar();

                    if (outOfData)
                        return false;

                    if (c == '[' || (c == '<' && *input == '!'))
                        return refuse();

                    if (c == '<')
                        ++n;
                    else if (c == '>')
                        --n;
                }
            }

            return true;
        }

        // After "&". False when the reference is one to refuse.
        bool readEntity (bool inText)
        {
            ++input;

            for (auto* known : { "amp;", "quot;", "apos;", "lt;", "gt;" })
            {
                const int length = (int) std::strlen (known);

                if (input.compareIgnoreCaseUpTo (juce::CharPointer_ASCII (known), length) == 0)
                {
                    input += length;
                    return true;
                }
            }

            if (*input == '#')
            {
                if (isMalformedReference (input))
                    return refuse();

                input += input.indexOf ((juce_wchar) ';') + 1;
                return true;
            }

            auto closingSemiColon = input.indexOf ((juce_wchar) ';');

            if (closingSemiColon < 0)
            {
                outOfData = true;

                // In text the parse fails from here on, but every further '&'
                // would search the rest of the text again.
                return ! inText || refuse();
            }

            // In text an unknown entity whose name starts with '<' is parsed
            // again as markup, where nothing here follows it.
            if (inText && *input == '<' && closingSemiColon > 1)
                return refuse();

            input += closingSemiColon + 1;
            return true;
        }

        bool readQuotedString()
        {
            auto quote = readNextChar();

            while (! outOfData)
            {
                auto c = readNextChar();

                if (c == quote)
                    break;

                --input;

                if (c == '&')
                {
                    if (! readEntity (false))
                        return false;
                }
                else
                {
                    for (;;)
                    {
                        auto character = *input;

                        if (character == quote)
                        {
                            ++input;
                            return true;
                        }

                        if (character == '&')
                            break;

                        if (character == 0)
                        {
                            outOfData = true;
                            break;
                        }

                        contents.textGrowth += getEscapeGrowth (character);
                        ++input;
                    }
                }
            }

            return true;
        }

        // XmlDocument::readNextElement up to the point where it would read the
        // element's children.
        Head readElementHead()
        {
            skipNextWhiteSpace();

            if (outOfData || *input != '<')
                return Head::none;

            ++input;
            auto endOfToken = findEndOfToken (input);

            if (endOfToken == input)
            {
                skipNextWhiteSpace();
                endOfToken = findEndOfToken (input);

                if (endOfToken == input)
                    return Head::none;
            }

            if (! addName (input, endOfToken))
                return Head::none;

            // Written back, the element starts a line indented by its depth
            // and may end another: the file need not hold either.
            const auto tagLength = (juce::int64) (endOfToken.getAddress() - input.getAddress());
            const auto indentation = 2 * (juce::int64) depth;
            const auto* written = findWrittenAttributes ({ input.getAddress(), (size_t) tagLength });
            input = endOfToken;
            int numAttributes = 0;

            // Those the program may set count as set already.
            int numCounted = 0;

            if (written != nullptr)
                for (auto name : *written)
                    numCounted += name.empty() ? 0 : 1;

            ++contents.elements;
            contents.textGrowth += indentation + 2;

            for (;;)
            {
                skipNextWhiteSpace();
                auto c = *input;

                if (c == '/' && input[1] == '>')
                {
                    input += 2;
                    return Head::closed;
                }

                if (c == '>')
                {
                    ++input;
                    contents.textGrowth += indentation + tagLength + 5;
                    return Head::open;
                }

                if (! isIdentifierChar (c))
                    return Head::closed;

                auto attNameStart = input;
                auto attNameEnd = findEndOfToken (input);
                input = attNameEnd;
                skipNextWhiteSpace();

                if (readNextChar() != '=')
                    return Head::closed;

                skipNextWhiteSpace();
                auto nextChar = *input;

                if (nextChar != '"' && nextChar != '\'')
                    return Head::closed;

                const std::string_view attributeName (attNameStart.getAddress(),
                                                      (size_t) (attNameEnd.getAddress() - attNameStart.getAddress()));
                const bool writtenAnyway = written != nullptr && ! attributeName.empty()
                                            && std::find (written->begin(), written->end(), attributeName) != written->end();
                ++numAttributes;

                if ((! writtenAnyway && ++numCounted > maxAttributesPerElement && refuse())
                    || ! addName (attNameStart, attNameEnd)
                    || ! readQuotedString())
                    return Head::none;

                ++contents.attributes;
                contents.elementsWithAttributes += numAttributes == 1 ? 1 : 0;

                // A later attribute may go on a line of its own, indented past the tag.
                if (numAttributes > 1)
                    contents.textGrowth += indentation + tagLength + 3;
            }
        }

        // One turn of XmlDocument::readChildElements' loop.
        Child readChildStep()
        {
            auto preWhitespaceInput = input;
            skipNextWhiteSpace();

            if (outOfData)
                return Child::end;

            if (*input == '<')
            {
                auto c1 = input[1];

                if (c1 == '/')
                {
                    auto closeTag = input.indexOf ((juce_wchar) '>');

                    if (closeTag >= 0)
                        input += closeTag + 1;

                    return Child::end;
                }

                if (c1 == '!' && juce::CharacterFunctions::compareUpTo (input + 2, juce::CharPointer_ASCII ("[CDATA["), 7) == 0)
                {
                    input += 9;

                    for (;;)
                    {
                        auto c0 = *input;

                        if (c0 == 0)
                        {
                            outOfData = true;
                            break;
                        }

                        if (c0 == ']' && input[1] == ']' && input[2] == '>')
                        {
                            input += 3;
                            break;
                        }

                        ++input;
                    }

                    countTextElement();
                    return Child::next;
                }

                switch (readElementHead())
                {
                    case Head::open:    return Child::open;
                    case Head::closed:  return Child::next;
                    case Head::none:    return Child::end;
                }
            }

            // A block of text, read again from before the white space.
            input = preWhitespaceInput;

            for (;;)
            {
                auto c = *input;

                if (c == '<')
                {
                    if (input[1] == '!' && input[2] == '-' && input[3] == '-')
                    {
                        input += 4;
                        auto closeComment = input.indexOf (juce::CharPointer_ASCII ("-->"));

                        if (closeComment < 0)
                        {
                            outOfData = true;
                            return Child::end;
                        }

                        input += closeComment + 3;
                        continue;
                    }

                    break;
                }

                if (c == 0)
                {
                    outOfData = true;
                    return Child::end;
                }

                if (c == '&')
                {
                    if (! readEntity (true))
                        return Child::end;
                }
                else
                {
                    while (*input != '<' && *input != '&' && *input != 0)
                        ++input;
                }
            }

            // Nothing read: the white space skipped a processing instruction
            // that this block stops at, so the parser would turn here forever.
            if (input == preWhitespaceInput)
                refuse();

            countTextElement();
            return Child::next;
        }
    };
}

bool isAcceptable (const juce::String& text, Contents& contents)
{
    return ParserWalk (text, contents).isSafe();
}

bool isAcceptable (const juce::String& text)
{
    Contents unused;
    return isAcceptable (text, unused);
}

std::unique_ptr<juce::XmlElement> parseText (const juce::String& text)
{
    if (! isAcceptable (text))
        return {};

    return juce::parseXML (text);
}

std::unique_ptr<juce::XmlElement> readFile (const juce::File& file, juce::int64 maxBytes)
{
    juce::MemoryBlock data;

    if (! SafeFile::readRegularFile (file, maxBytes, data))
        return {};

    // As File::loadFileAsString reads it: byte-order marks decide the encoding.
    auto text = juce::String::createStringFromData (data.getData(), (int) data.getSize());
    data.reset();
    return parseText (text);
}

bool writeFile (const juce::XmlElement& element, const juce::File& file, juce::int64 maxBytes)
{
    // Room for about what the file held before, so a large document is not
    // copied over and over while it grows.
    juce::MemoryOutputStream text ((size_t) juce::jlimit ((juce::int64) 256, maxBytes, file.getSize() + 65536));
    element.writeTo (text, {});

    return (juce::int64) text.getDataSize() <= maxBytes
        && SafeFile::replaceWithData (file, text.getData(), text.getDataSize());
}
}

} // namespace trevix
