#include "base/DocumentText.h"
#include "base/SafeFile.h"
#include "base/SafeXml.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unordered_map>
#include <vector>

namespace trevix
{

namespace DocumentText
{
namespace
{
    class Output
    {
    public:
        explicit Output (juce::MemoryBlock& blockToFill) : block (blockToFill)
        {
            capacity = juce::jmax ((size_t) 4096, block.getSize());
            block.setSize (capacity);
            data_ = static_cast<char*> (block.getData());
        }

        // Not in a destructor: a failed allocation may leave here.
        void finish()                           { block.setSize (used); }

        void write (char c)                     { reserve (1); data_[used++] = c; }
        void write (const char* text, size_t n) { reserve (n); std::memcpy (data_ + used, text, n); used += n; }
        void write (std::string_view text)      { write (text.data(), text.size()); }
        void spaces (size_t n)                  { reserve (n); std::memset (data_ + used, ' ', n); used += n; }

        template <typename Integer>
        void writeNumber (Integer value)
        {
            char digits[24];
            const auto end = std::to_chars (digits, digits + sizeof (digits), value).ptr;
            write (digits, (size_t) (end - digits));
        }

        // As XmlOutputFunctions::escapeIllegalXmlChars with line ends escaped too.
        void escaped (const char* text)
        {
            auto* p = reinterpret_cast<const unsigned char*> (text);

            for (;;)
            {
                auto* run = p;

                while (SafeXml::writtenAsTheyAre[*p])
                    ++p;

                write (reinterpret_cast<const char*> (run), (size_t) (p - run));
                juce::uint32 c = *p;

                if (c == 0)
                    return;

                if (c < 0x80)
                {
                    ++p;
                }
                else
                {
                    juce::CharPointer_UTF8 character (reinterpret_cast<const char*> (p));
                    c = (juce::uint32) character.getAndAdvance();
                    p = reinterpret_cast<const unsigned char*> (character.getAddress());

                    if (c == 0)
                        return;
                }

                switch (c)
                {
                    case '&':   write ("&amp;"); break;
                    case '"':   write ("&quot;"); break;
                    case '>':   write ("&gt;"); break;
                    case '<':   write ("&lt;"); break;
                    default:    write ("&#"); writeNumber ((int) c); write (';'); break;
                }
            }
        }

        size_t size() const noexcept            { return used; }
        const char* data() const noexcept       { return data_; }

    private:
        void reserve (size_t n)
        {
            if (used + n > capacity)
            {
                capacity = juce::jmax (used + n, capacity * 2);
                block.setSize (capacity);
                data_ = static_cast<char*> (block.getData());
            }
        }

        juce::MemoryBlock& block;
        char* data_ = nullptr;
        size_t used = 0, capacity = 0;
    };

    constexpr int lineWrapLength = 60;
    constexpr std::string_view newLine ("\r\n");

    // Subtrees whose text is at least this long are kept between saves.
    constexpr size_t minKeptTextSize = 4096;
}

struct CachedWriter::Node
{
    juce::ValueTree tree;
    bool kept = false;
    bool stale = false;             // something in it changed since it was written
    std::string text;               // the whole element's text, when kept
    std::vector<Node> children;     // otherwise those below worth following
};

namespace
{
    using Node = CachedWriter::Node;

    class Writer
    {
    public:
        explicit Writer (juce::MemoryBlock& block) : out (block) {}

        void writeDocument (const juce::ValueTree& root, Node* mirror = nullptr)
        {
            out.write ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
            out.write (newLine);
            out.write (newLine);
            writeElement (root, 0, mirror);
            out.write (newLine);
            out.finish();
        }

    private:
        Output out;

        // An attribute as the element's writer lays it out, wrapping the line
        // once those before it on the line take more than the wrap length.
        struct AttributeLine
        {
            const char* tag;
            int indentation;
            int lineLength = 0;
        };

        // Gives where the attribute starts: a line break before it does not
        // count into the length of the line it starts.
        size_t startAttribute (Output& o, AttributeLine& line, const char* name, size_t nameLength)
        {
            if (line.lineLength > lineWrapLength)
            {
                o.write (newLine);
                o.spaces ((size_t) line.indentation + juce::CharPointer_UTF8 (line.tag).length() + 1);
                line.lineLength = 0;
            }

            const auto start = o.size();
            o.write (' ');
            o.write (name, nameLength);
            o.write ("=\"");
            return start;
        }

        void writeAttributes (const juce::ValueTree& node, const char* tag, int indentation)
        {
            AttributeLine line { tag, indentation };
            const int numProperties = node.getNumProperties();

            if (! hasPlainProperties (node, numProperties))
            {
                writeAttributesOfXml (node, line);
                return;
            }

            for (int i = 0; i < numProperties; ++i)
            {
                const auto name = node.getPropertyName (i);
                const auto* nameText = name.getCharPointer().getAddress();
                const auto& value = *node.getPropertyPointer (name);
                const auto start = startAttribute (out, line, nameText, std::strlen (nameText));

                if (value.isInt())
                    out.writeNumber ((int) value);
                else if (value.isInt64())
                    out.writeNumber ((juce::int64) value);
                else
                    out.escaped (value.toString().toRawUTF8());

                out.write ('"');
                line.lineLength += (int) (out.size() - start);
            }
        }

        // Binary values and repeated names (which a tree read from a file can
        // hold) take JUCE's own way into attributes, merging and renaming
        // included.
        static bool hasPlainProperties (const juce::ValueTree& node, int numProperties)
        {
            if (numProperties > 16)
                return false;

            for (int i = 0; i < numProperties; ++i)
            {
                const auto name = node.getPropertyName (i);

                if (node.getPropertyPointer (name)->isBinaryData())
                    return false;

                for (int j = 0; j < i; ++j)
                    if (node.getPropertyName (j) == name)
                        return false;
            }

            return true;
        }

        void writeAttributesOfXml (const juce::ValueTree& node, AttributeLine& line)
        {
            juce::ValueTree bare (node.getType());
            bare.copyPropertiesFrom (node, nullptr);
            const auto xml = bare.createXml();

            for (int i = 0; i < xml->getNumAttributes(); ++i)
            {
                const auto name = xml->getAttributeName (i);
                const auto start = startAttribute (out, line, name.toRawUTF8(), name.getNumBytesAsUTF8());
                out.escaped (xml->getAttributeValue (i).toRawUTF8());
                out.write ('"');
                line.lineLength += (int) (out.size() - start);
            }
        }

        // With a mirror, the element's text is taken from it when it was kept
        // and nothing in it changed, and the mirror is brought up to date.
        void writeElement (const juce::ValueTree& node, int indentation, Node* mirror)
        {
            if (mirror != nullptr)
            {
                if (mirror->tree == node && mirror->kept && ! mirror->stale)
                {
                    out.write (mirror->text);
                    return;
                }

                if (mirror->tree != node)
                {
                    *mirror = Node();
                    mirror->tree = node;
                }
            }

            const auto start = out.size();
            const auto type = node.getType();
            const auto* tag = type.getCharPointer().getAddress();
            const auto tagLength = std::strlen (tag);

            out.spaces ((size_t) indentation);
            out.write ('<');
            out.write (tag, tagLength);
            writeAttributes (node, tag, indentation);

            const int numChildren = node.getNumChildren();

            if (numChildren == 0)
            {
                out.write ("/>");
            }
            else
            {
                out.write ('>');

                if (mirror == nullptr)
                {
                    for (const auto& child : node)
                    {
                        out.write (newLine);
                        writeElement (child, indentation + 2, nullptr);
                    }
                }
                else
                {
                    writeChildren (node, numChildren, indentation + 2, *mirror);
                }

                out.write (newLine);
                out.spaces ((size_t) indentation);
                out.write ("</");
                out.write (tag, tagLength);
                out.write ('>');
            }

            if (mirror != nullptr)
                keepOrFollow (*mirror, start);
        }

        void writeChildren (const juce::ValueTree& node, int numChildren, int indentation, Node& mirror)
        {
            std::vector<Node> previous;
            previous.swap (mirror.children);
            mirror.children.resize ((size_t) numChildren);
            size_t next = 0;

            for (int i = 0; i < numChildren; ++i)
            {
                const auto child = node.getChild (i);
                auto& childMirror = mirror.children[(size_t) i];

                // Children keep their order; a few may have come or gone in between.
                for (auto j = next; j < juce::jmin (previous.size(), next + 8); ++j)
                {
                    if (previous[j].tree == child)
                    {
                        childMirror = std::move (previous[j]);
                        next = j + 1;
                        break;
                    }
                }

                out.write (newLine);
                writeElement (child, indentation, &childMirror);
            }
        }

        // A large element with nothing kept below it keeps its text; above
        // kept ones it only follows its children; a small one keeps nothing.
        void keepOrFollow (Node& mirror, size_t start)
        {
            const bool followsChildren = std::any_of (mirror.children.begin(), mirror.children.end(),
                                                      [] (const Node& child) { return child.kept || ! child.children.empty(); });
            const auto size = out.size() - start;

            mirror.kept = ! followsChildren && size >= minKeptTextSize;
            mirror.stale = false;
            mirror.text.clear();

            if (mirror.kept)
                mirror.text.assign (out.data() + start, size);

            if (! followsChildren)
                std::vector<Node>().swap (mirror.children);
        }
    };

    //==============================================================================
    // The name characters of JUCE's parser below 128; others are not plain.
    bool isNameChar (unsigned char c) noexcept
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || c == '_' || c == '-' || c == ':' || c == '.';
    }

    bool isSpace (unsigned char c) noexcept
    {
        return c == ' ' || c == '\n' || c == '\r' || c == '\t';
    }

    // The bytes as they are, as the parser appends them.
    juce::String bytesAsString (std::string_view bytes)
    {
        juce::String result;
        result.appendCharPointer (juce::CharPointer_UTF8 (bytes.data()), juce::CharPointer_UTF8 (bytes.data() + bytes.size()));
        return result;
    }

    // Shortest-form UTF-8 only. JUCE's parser decodes characters, taking an
    // overlong form for the character it encodes (a quote, a '<', the end of
    // the text) and a broken sequence for a few bits of its first byte, where
    // a reader of bytes sees data.
    bool isStrictUtf8 (const unsigned char* p) noexcept
    {
        const auto* end = p + std::strlen (reinterpret_cast<const char*> (p));

        while (p < end)
        {
            // Eight ASCII bytes at a time: they are most of any document.
            if (end - p >= 8)
            {
                std::uint64_t word;
                std::memcpy (&word, p, sizeof (word));

                if ((word & 0x8080808080808080ull) == 0)
                {
                    p += 8;
                    continue;
                }
            }

            const auto c = *p;

            if (c < 0x80)
            {
                ++p;
                continue;
            }

            int numExtra;
            unsigned char low = 0x80, high = 0xbf;  // the range of the second byte

            if (c >= 0xc2 && c <= 0xdf)         numExtra = 1;
            else if (c == 0xe0)                 { numExtra = 2; low = 0xa0; }
            else if (c == 0xed)                 { numExtra = 2; high = 0x9f; }
            else if (c >= 0xe1 && c <= 0xef)    numExtra = 2;
            else if (c == 0xf0)                 { numExtra = 3; low = 0x90; }
            else if (c >= 0xf1 && c <= 0xf3)    numExtra = 3;
            else if (c == 0xf4)                 { numExtra = 3; high = 0x8f; }
            else                                return false;

            if (p[1] < low || p[1] > high)
                return false;

            // The terminator ends a sequence cut short as any other byte would.
            for (int i = 2; i <= numExtra; ++i)
                if ((p[i] & 0xc0) != 0x80)
                    return false;

            p += numExtra + 1;
        }

        return true;
    }

    /*  Reads the plain subset of XML exactly as juce::XmlDocument and
        ValueTree::fromXml would, and gives up (an invalid tree) at the first
        thing outside it, so that the full parser decides every other case.
    */
    class PlainParser
    {
    public:
        explicit PlainParser (const juce::String& text)
            : p (reinterpret_cast<const unsigned char*> (text.toRawUTF8()))
        {
        }

        juce::ValueTree parse()
        {
            if (! isStrictUtf8 (p))
                return {};

            for (;;)
            {
                skipSpace();

                if (p[0] != '<' || p[1] != '?')
                    break;

                // The header, or an instruction before the root: skipped whole.
                auto* end = std::strstr (reinterpret_cast<const char*> (p + 2), "?>");

                if (end == nullptr)
                    return {};

                p = reinterpret_cast<const unsigned char*> (end) + 2;
            }

            if (*p != '<')
                return {};

            std::vector<juce::ValueTree> open;
            juce::ValueTree node;

            switch (readElementHead (node))
            {
                case Head::closed:  return node;
                case Head::open:    open.push_back (std::move (node)); break;
                case Head::failed:  return {};
            }

            const auto root = open.front();

            for (;;)
            {
                skipSpace();

                if (*p != '<' || p[1] == '!' || p[1] == '?')
                    return {};

                if (p[1] == '/')
                {
                    // As the parser: the closing tag's name is not compared.
                    auto* end = std::strchr (reinterpret_cast<const char*> (p), '>');

                    if (end == nullptr)
                        return {};

                    p = reinterpret_cast<const unsigned char*> (end) + 1;
                    open.pop_back();

                    if (open.empty())
                        return root;

                    continue;
                }

                juce::ValueTree child;
                const auto head = readElementHead (child);

                if (head == Head::failed || (head == Head::open && (int) open.size() >= SafeXml::maxDepth))
                    return {};

                // Attached before its own children: appending a whole subtree
                // would tell every node below that its parent changed.
                open.back().appendChild (child, nullptr);

                if (head == Head::open)
                    open.push_back (std::move (child));
            }
        }

    private:
        enum class Head { failed, closed, open };

        const unsigned char* p;
        std::unordered_map<std::string_view, juce::Identifier> names;
        std::unordered_map<std::string_view, juce::var> shortValues;
        std::string decoded;
        juce::var lastValue;

        static constexpr size_t maxSharedValueLength = 24;
        static constexpr size_t maxSharedValues = 1 << 16;

        void skipSpace() noexcept
        {
            while (isSpace (*p))
                ++p;
        }

        std::string_view readName() noexcept
        {
            auto* start = p;

            while (isNameChar (*p))
                ++p;

            return { reinterpret_cast<const char*> (start), (size_t) (p - start) };
        }

        const juce::Identifier* getIdentifier (std::string_view name)
        {
            auto found = names.find (name);

            if (found == names.end())
            {
                if ((int) names.size() >= SafeXml::maxDistinctNames)
                    return nullptr;

                found = names.emplace (name, juce::Identifier (bytesAsString (name))).first;
            }

            return &found->second;
        }

        Head readElementHead (juce::ValueTree& node)
        {
            ++p;
            const auto tag = readName();
            const auto* type = tag.empty() ? nullptr : getIdentifier (tag);

            if (type == nullptr)
                return Head::failed;

            node = juce::ValueTree (*type);

            for (int numAttributes = 0;; ++numAttributes)
            {
                skipSpace();

                if (p[0] == '/' && p[1] == '>')
                {
                    p += 2;
                    return Head::closed;
                }

                if (*p == '>')
                {
                    ++p;
                    return Head::open;
                }

                const auto attributeName = readName();

                // fromXml turns "base64:" attributes into binary values.
                if (attributeName.empty() || attributeName.substr (0, 7) == "base64:"
                    || numAttributes >= SafeXml::maxAttributesPerElement)
                    return Head::failed;

                skipSpace();

                if (*p != '=')
                    return Head::failed;

                ++p;
                skipSpace();

                const auto* name = getIdentifier (attributeName);
                const juce::var* value = nullptr;

                // fromXml keeps a repeated attribute twice; a tree cannot.
                if (name == nullptr || node.hasProperty (*name) || (value = readValue()) == nullptr)
                    return Head::failed;

                node.setProperty (*name, *value, nullptr);
            }
        }

        // The value after '=', or nullptr when it is not plain. Valid until the next call.
        const juce::var* readValue()
        {
            const auto quote = *p;

            if (quote != '"' && quote != '\'')
                return nullptr;

            auto* start = ++p;
            bool hasEntity = false;

            for (; *p != quote; ++p)
            {
                if (*p == 0)
                    return nullptr;

                hasEntity |= *p == '&';
            }

            const std::string_view raw (reinterpret_cast<const char*> (start), (size_t) (p - start));
            ++p;

            if (! hasEntity)
                return &makeValue (raw);

            // The text is shortest-form UTF-8 and every entity ends at an ASCII
            // byte: the characters around one are whole, and decoded ones are
            // written as whole characters, so they never run together. JUCE's
            // parser grows its string one piece at a time, which takes minutes
            // for a long value of characters and entities mixed.
            decoded.clear();

            for (size_t i = 0; i < raw.size();)
            {
                if (raw[i] != '&')
                {
                    decoded += raw[i++];
                    continue;
                }

                const auto semicolon = raw.find (';', i);

                if (semicolon == std::string_view::npos || ! appendEntity (raw.substr (i + 1, semicolon - i - 1)))
                    return nullptr;

                i = semicolon + 1;
            }

            lastValue = bytesAsString (decoded);
            return &lastValue;
        }

        // Most values are short numbers repeated all over the document: one
        // string each is enough.
        const juce::var& makeValue (std::string_view raw)
        {
            if (raw.size() <= maxSharedValueLength)
            {
                auto found = shortValues.find (raw);

                if (found != shortValues.end())
                    return found->second;

                if (shortValues.size() < maxSharedValues)
                    return shortValues.emplace (raw, bytesAsString (raw)).first->second;
            }

            lastValue = bytesAsString (raw);
            return lastValue;
        }

        // The text between '&' and ';'.
        bool appendEntity (std::string_view entity)
        {
            static const std::pair<std::string_view, char> named[] = {
                { "amp", '&' }, { "quot", '"' }, { "apos", '\'' }, { "lt", '<' }, { "gt", '>' }
            };

            for (auto& [name, character] : named)
            {
                if (entity.size() == name.size()
                    && std::equal (name.begin(), name.end(), entity.begin(),
                                   [] (char a, char b) { return a == (char) juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) b); }))
                {
                    decoded += character;
                    return true;
                }
            }

            if (entity.size() < 2 || entity[0] != '#')
                return false;

            const bool hex = entity[1] == 'x' || entity[1] == 'X';
            const auto digits = entity.substr (hex ? 2 : 1);

            if (digits.empty() || digits.size() > (hex ? 8u : 12u))
                return false;

            juce::int64 code = 0;

            for (auto c : digits)
            {
                const int digit = hex ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) c)
                                      : (c >= '0' && c <= '9' ? c - '0' : -1);

                if (digit < 0)
                    return false;

                code = code * (hex ? 16 : 10) + digit;
            }

            if (code <= 0 || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
                return false;

            char bytes[4];
            juce::CharPointer_UTF8 out (bytes);
            out.write ((juce::juce_wchar) code);
            decoded.append (bytes, (size_t) (out.getAddress() - bytes));
            return true;
        }
    };

    //==============================================================================
    juce::int64 readKilobytes (const juce::String& text, const juce::String& key)
    {
        const auto line = text.fromFirstOccurrenceOf ("\n" + key + ":", false, false);
        return line.isEmpty() ? -1 : line.getLargeIntValue() * 1024;
    }

    juce::String readProcFile (const char* path)
    {
        juce::MemoryBlock data;
        return SafeFile::readRegularFile (juce::File (path), 1 << 20, data) ? "\n" + data.toString() : juce::String();
    }
}

//==============================================================================
bool write (const juce::ValueTree& tree, juce::MemoryBlock& text)
{
    if (! tree.isValid())
        return false;

    Writer (text).writeDocument (tree);
    return true;
}

CachedWriter::CachedWriter() = default;

CachedWriter::~CachedWriter()
{
    watched.removeListener (this);
}

// A change reaches the text of every element above it: the mirror's nodes
// from the root down to the changed tree are marked as they are found. Gives
// the changed tree's own node, or nullptr when it has none.
CachedWriter::Node* CachedWriter::markStale (const juce::ValueTree& tree)
{
    if (root == nullptr || forgetAll)
        return nullptr;

    // An edit sends one change after another for the same node.
    if (tree == lastChanged)
        return lastChangedMirror;

    std::vector<juce::ValueTree> path;
    auto node = tree;

    for (; node.isValid() && node != watched; node = node.getParent())
        path.push_back (node);

    if (node != watched)
    {
        forgetAll = true;
        return nullptr;
    }

    auto* mirror = root.get();
    mirror->stale = true;

    for (auto step = path.rbegin(); step != path.rend(); ++step)
    {
        // Where it was at the last write, unless siblings came or went since.
        auto& children = mirror->children;
        const auto hint = (size_t) step->getParent().indexOf (*step);
        auto found = hint < children.size() && children[hint].tree == *step
                         ? children.begin() + (std::ptrdiff_t) hint
                         : std::find_if (children.begin(), children.end(), [&] (const Node& child) { return child.tree == *step; });

        // Not written yet, or inside a node written whole: marked as far as it goes.
        if (found == children.end())
        {
            mirror = nullptr;
            break;
        }

        mirror = &*found;
        mirror->stale = true;
    }

    lastChanged = tree;
    lastChangedMirror = mirror;
    return mirror;
}

void CachedWriter::valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child)
{
    // A subtree that comes back to where it was may have changed while away,
    // unseen: it is written anew.
    if (auto* mirror = markStale (parent))
    {
        for (auto& previous : mirror->children)
        {
            if (previous.tree == child)
            {
                previous = Node();
                lastChanged = {};
                lastChangedMirror = nullptr;
                break;
            }
        }
    }
}

bool CachedWriter::write (const juce::ValueTree& tree, juce::MemoryBlock& text)
{
    if (! tree.isValid())
        return false;

    if (tree != watched || forgetAll || root == nullptr)
    {
        watched.removeListener (this);
        watched = tree;
        watched.addListener (this);
        root = std::make_unique<Node>();
        forgetAll = false;
    }

    lastChanged = {};
    lastChangedMirror = nullptr;

    try
    {
        Writer (text).writeDocument (tree, root.get());
    }
    catch (const std::bad_alloc&)
    {
        // Whatever the text kept so far was cut short: the next write starts afresh.
        root.reset();
        throw;
    }

    return true;
}

juce::ValueTree parsePlain (const juce::String& text)
{
    return PlainParser (text).parse();
}

juce::int64 getAvailableMemory()
{
    auto available = std::numeric_limits<juce::int64>::max();
    const auto status = readProcFile ("/proc/self/status");

    struct Limit { int resource; const char* usage; };

    for (auto [resource, usage] : { Limit { RLIMIT_AS, "VmSize" }, Limit { RLIMIT_DATA, "VmData" } })
    {
        struct rlimit limit;

        if (::getrlimit (resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
            available = juce::jmin (available, (juce::int64) limit.rlim_cur - juce::jmax ((juce::int64) 0, readKilobytes (status, usage)));
    }

    const auto memory = readProcFile ("/proc/meminfo");
    const auto free = readKilobytes (memory, "MemAvailable");

    if (free >= 0)
        available = juce::jmin (available, free + juce::jmax ((juce::int64) 0, readKilobytes (memory, "SwapFree")));

    return juce::jmax ((juce::int64) 0, available);
}

namespace
{
    juce::ValueTree readDocumentFile (const juce::File& file, juce::int64 maxBytes)
    {
        // Refused before a byte is read where possible: a failed allocation
        // deep in JUCE is not always an exception, it can be a crash.
        const auto available = getAvailableMemory() - startBaseline;
        struct stat info;

        if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0
            || (juce::int64) info.st_size > available / plainCost.perByte)
            return {};

        juce::MemoryBlock data;

        if (! SafeFile::readRegularFile (file, maxBytes, data))
            return {};

        // As File::loadFileAsString reads it: byte-order marks decide the encoding.
        const auto text = juce::String::createStringFromData (data.getData(), (int) data.getSize());
        const auto numBytes = (juce::int64) data.getSize();
        data.reset();

        SafeXml::Contents contents;

        if (! SafeXml::isAcceptable (text, contents) || plainCost.of (numBytes, contents) > available)
            return {};

        if (auto tree = parsePlain (text); tree.isValid())
            return tree;

        if (fullCost.of (numBytes, contents) > available)
            return {};

        if (auto xml = juce::parseXML (text))
            return treeFromXml (*xml);

        return {};
    }
}

juce::ValueTree readFile (const juce::File& file, juce::int64 maxBytes)
{
    // The one place where an exception is caught: whatever the estimate
    // missed, a document too large for memory is unreadable, and what was
    // read of it goes with the stack.
    try
    {
        return readDocumentFile (file, maxBytes);
    }
    catch (const std::bad_alloc&)
    {
        return {};
    }
}

namespace
{
    // MemoryBlock::fromBase64Encoding allocates the size written before the
    // '.' whatever follows it: a negative or huge one throws. Readable only
    // when that size is what the characters after it decode to.
    bool isReadableBase64 (const juce::String& value)
    {
        const auto dot = value.indexOfChar ('.');

        if (dot < 0)
            return true; // kept as text under its full name

        if (dot == 0 || dot > 10)
            return false;

        juce::int64 size = 0;
        auto p = value.getCharPointer();

        for (int i = 0; i < dot; ++i)
        {
            const auto c = p.getAndAdvance();

            if (c < '0' || c > '9')
                return false;

            size = size * 10 + (c - '0');
        }

        if (size > std::numeric_limits<int>::max())
            return false;

        // The characters the decoder takes six bits from; it skips all others.
        juce::int64 numCharacters = 0;

        for (++p; ! p.isEmpty();)
        {
            const auto c = p.getAndAdvance();
            numCharacters += c >= 43 && c < 43 + 80 ? 1 : 0;
        }

        return numCharacters == (size * 8 + 5) / 6;
    }

    // Children come off the front and the others go back there: taking one
    // out further down searches the list from its start, which made a
    // document with text between many elements take minutes.
    void removeTextChildren (juce::XmlElement& xml)
    {
        bool anyText = false;

        for (auto* child : xml.getChildIterator())
            anyText = anyText || child->isTextElement();

        if (! anyText)
            return;

        std::vector<std::unique_ptr<juce::XmlElement>> kept;

        while (auto* child = xml.getFirstChildElement())
        {
            std::unique_ptr<juce::XmlElement> taken (child);
            xml.removeChildElement (child, false);

            if (! taken->isTextElement())
                kept.push_back (std::move (taken));
        }

        for (auto it = kept.rbegin(); it != kept.rend(); ++it)
            xml.prependChildElement (it->release());
    }

    // Takes the text out, which a tree has nowhere to hold, and finds what
    // fromXml cannot read.
    bool prepareForTree (juce::XmlElement& xml)
    {
        for (int i = 0; i < xml.getNumAttributes(); ++i)
        {
            const auto name = xml.getAttributeName (i);

            if (! name.startsWith ("base64:"))
                continue;

            // A binary value goes under the rest of the name, which must not be empty.
            const auto& value = xml.getAttributeValue (i);

            if (! isReadableBase64 (value) || (name.length() == 7 && value.containsChar ('.')))
                return false;
        }

        removeTextChildren (xml);

        for (auto* child : xml.getChildIterator())
            if (! prepareForTree (*child))
                return false;

        return true;
    }
}

juce::ValueTree treeFromXml (juce::XmlElement& xml)
{
    // Depth stays within SafeXml's limits.
    if (! prepareForTree (xml))
        return {};

    return juce::ValueTree::fromXml (xml);
}
}

} // namespace trevix
