#include "support/TestSupport.h"
#include "model/DataManager.h"
#include "base/DocumentText.h"
#include "base/SafeXml.h"

#include <cstdlib>
#include <iostream>
#include <sys/resource.h>

namespace trevix::test
{

namespace
{
    // How the elements of a large document are laid out: what a byte of file
    // costs in memory depends on how many elements and attributes it holds.
    enum class Shape
    {
        written,        // as the editor writes it
        tidied,         // the same without the white space between tags
        slices,         // short slices, one a line
        emptyElements,  // "<a/>" lines
        longValues,     // few elements, long attribute values
        nested,         // elements nested as deep as allowed: the text written back is indented far
        escapedValues,  // values of characters that the text written back escapes
        wrappedNames,   // a long name with many attributes, whose lines wrap with it
    };

    juce::String getLine (Shape shape)
    {
        switch (shape)
        {
            case Shape::written:        return "          <slice uniqueId=\"1000123\"/>\r\n";
            case Shape::tidied:         return "<slice uniqueId=\"1000123\"/>";
            case Shape::slices:         return "<slice uniqueId=\"1001\"/>\n";
            case Shape::emptyElements:  return "<a/>\n";
            case Shape::longValues:     return "<slice uniqueId=\"" + juce::String::repeatedString ("1", 4000) + "\"/>\n";
            case Shape::nested:         return juce::String::repeatedString ("<a>", 240) + juce::String::repeatedString ("</a>", 240);
            case Shape::escapedValues:  return "<slice uniqueId='" + juce::String::repeatedString ("\"", 4000) + "'/>\n";
            case Shape::wrappedNames:
            {
                juce::String line ("<" + juce::String::repeatedString ("a", 1000));

                for (int i = 0; i < 250; ++i)
                    line << " b" << i << "=\"\"";

                return line + "/>\n";
            }
        }

        return {};
    }

    // A document of about the size asked for; with the long way, something
    // only JUCE's parser reads comes after every element, so the plain
    // reader gives up as late as it can.
    void writeDocument (const juce::File& file, Shape shape, double megabytes, bool longWay = false)
    {
        juce::FileOutputStream out (file);
        out.setPosition (0);
        out.truncate();
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Trevix version=\"3.2.2\">\r\n  <sequences>\r\n"
               "    <sequence index=\"0\">\r\n      <steps last=\"0\">\r\n        <step index=\"0\">\r\n";

        const auto line = getLine (shape);
        const auto blockBytes = juce::jmin (1 << 20, (int) (megabytes * (1 << 20)));
        const auto block = juce::String::repeatedString (line, juce::jmax (1, blockBytes / line.length()));

        for (juce::int64 written = 0; written < (juce::int64) (megabytes * (1 << 20)); written += block.length())
            out << block;

        out << (longWay ? "<!-- -->" : "")
            << "        </step>\r\n      </steps>\r\n    </sequence>\r\n  </sequences>\r\n</Trevix>\r\n";
    }

    juce::int64 readStatus (const char* key)
    {
        const auto status = juce::File ("/proc/self/status").loadFileAsString();
        return status.fromFirstOccurrenceOf (key, false, false).getLargeIntValue() * 1024;
    }

    struct ChildResult
    {
        juce::String output;
        juce::uint32 exitCode = 0;
    };

    // Reads the file, then starts with it as the last used document, in a
    // process of its own with this much address space left.
    ChildResult readInChild (const ScopedTempHome& home, const juce::File& file, int roomMegabytes, bool atStart)
    {
        getPreferencesFile().replaceWithText ("<preferences><lastusedfile fullpathname=\"" + file.getFullPathName()
                                              + "\"/><app version=\"" + getPreferencesVersionString() + "\"/></preferences>");

        juce::ChildProcess child;
        const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();

        // A thread's first allocation can reserve a 64 MiB arena of its own,
        // at a moment that varies from run to run; with one arena for all the
        // room is the document's.
        if (! child.start (juce::StringArray { "env", "HOME=" + home.getHome().getFullPathName(), "MALLOC_ARENA_MAX=1",
                                               "TREVIX_LARGE_DOCUMENT=" + file.getFullPathName(),
                                               "TREVIX_ROOM_MB=" + juce::String (roomMegabytes),
                                               atStart ? "TREVIX_AT_START=1" : "TREVIX_READ=1", self,
                                               "--gtest_filter=LargeDocumentChild.*" }))
            return { "not started", 1 };

        ChildResult result;
        result.output = child.readAllProcessOutput();
        result.exitCode = child.getExitCode();
        return result;
    }
}

// Run by the tests below in a process of its own, under an address-space
// limit; also prints the most address space the start took.
TEST (LargeDocumentChild, ReadsAndStartsUnderALimit)
{
    const auto* path = std::getenv ("TREVIX_LARGE_DOCUMENT");

    if (path == nullptr)
        GTEST_SKIP() << "runs only as the child of LargeDocument tests";

    const auto before = readStatus ("VmSize:");
    const auto room = (rlim_t) std::atoll (std::getenv ("TREVIX_ROOM_MB")) << 20;
    const struct rlimit limit { (rlim_t) before + room, RLIM_INFINITY };
    ASSERT_EQ (::setrlimit (RLIMIT_AS, &limit), 0);

    // One read a process: memory the allocator keeps after the first would
    // count against the second.
    const juce::File file (path);

    if (std::getenv ("TREVIX_AT_START") == nullptr)
    {
        std::cout << (DocumentText::readFile (file, SafeXml::maxDocumentBytes).isValid() ? "[read]" : "[refused]") << std::endl;
    }
    else
    {
        DataManager start;
        std::cout << (start.getCurrentFile() == file ? "[opened at start]" : "[new document at start]") << std::endl;
    }

    std::cout << "[peak " << (readStatus ("VmPeak:") - before) << "]" << std::endl;
}

TEST (LargeDocument, ADocumentBeyondTheMemoryThereIsIsRefusedNotACrash)
{
    trevix::test::ScopedTempHome home;
    auto file = home.getHome().getChildFile ("large.xml");

    // Room for the small documents, and far less than the large ones need;
    // documents of short elements need far more per byte than 12 bytes
    // (once the only rule) and are refused from a smaller size.
    struct Case { Shape shape; double megabytes; bool longWay; bool read; };
    const Case cases[] = {
        { Shape::written,       4,    false, true },
        { Shape::written,       40,   false, false },
        { Shape::tidied,        4,    false, true },
        { Shape::tidied,        12.5, false, false },
        { Shape::slices,        12.5, false, false },
        { Shape::emptyElements, 1,    false, true },
        { Shape::emptyElements, 12.5, false, false },
        { Shape::longValues,    12.5, false, true },
        { Shape::written,       2,    true,  true },
        { Shape::emptyElements, 9,    true,  false },
        // What the start writes back can take far more than the file.
        { Shape::nested,        0.2,  false, true },
        { Shape::nested,        1,    false, false },
        { Shape::escapedValues, 20,   false, false },
        { Shape::wrappedNames,  10,   false, false },
    };

    for (auto& c : cases)
    {
        writeDocument (file, c.shape, c.megabytes, c.longWay);
        const auto size = file.getSize();
        const auto what = juce::String ((int) c.shape) + (c.longWay ? " the long way, " : ", ") + juce::String (c.megabytes) + " MB\n";

        for (bool atStart : { false, true })
        {
            const auto result = readInChild (home, file, 160, atStart);
            const auto* expected = atStart ? (c.read ? "[opened at start]" : "[new document at start]")
                                           : (c.read ? "[read]" : "[refused]");

            // A crash by a signal can read as exit code 0: the child must have got to its end.
            EXPECT_EQ (result.exitCode, 0u) << what << result.output;
            EXPECT_TRUE (result.output.contains (expected) && result.output.contains ("[peak ")) << what << result.output;
        }

        EXPECT_EQ (file.getSize(), size) << "the refused document is left as it was";
    }
}

} // namespace trevix::test
