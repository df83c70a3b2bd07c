#include "support/TestSupport.h"
#include "support/ScriptedDialogs.h"
#include "base/Identifiers.h"
#include "model/SequenceModel.h"
#include "model/DocumentTree.h"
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
        rawNonAscii,    // values of characters beyond ASCII, written back as references
        entityValues,   // values of entities, written back as they were
        longNames,      // attributes with long names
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
            case Shape::rawNonAscii:    return "<slice uniqueId=\"" + juce::String::repeatedString (juce::CharPointer_UTF8 ("\xc3\xa9"), 2000) + "\"/>\n";
            case Shape::entityValues:   return "<slice uniqueId=\"" + juce::String::repeatedString ("&lt;", 1000) + "\"/>\n";
            case Shape::longNames:
            {
                juce::String line ("<slice");

                for (int i = 0; i < 8; ++i)
                    line << " " << juce::String::repeatedString ("b", 500) << i << "=\"1\"";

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
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Trevix version=\"3.2.2\">\r\n"
               "  <screens assFile=\"\"><screen uniqueId=\"1\" enabled=\"1\"/></screens>\r\n  <sequences>\r\n"
               "    <sequence index=\"0\">\r\n      <steps last=\"0\">\r\n        <step index=\"0\">\r\n";

        const auto line = getLine (shape);
        const auto blockBytes = juce::jmin (1 << 20, (int) (megabytes * (1 << 20)));
        const auto block = juce::String::repeatedString (line, juce::jmax (1, blockBytes / (int) line.getNumBytesAsUTF8()));

        for (juce::int64 written = 0; written < (juce::int64) (megabytes * (1 << 20)); written += (juce::int64) block.getNumBytesAsUTF8())
            out << block;

        out << (longWay ? "<!-- -->" : "")
            << "        </step>\r\n      </steps>\r\n    </sequence>\r\n  </sequences>\r\n</Trevix>\r\n";
    }

    juce::int64 readStatus (const char* key)
    {
        const auto status = juce::File ("/proc/self/status").loadFileAsString();
        return status.fromFirstOccurrenceOf (key, false, false).getLargeIntValue() * 1024;
    }

    // The sanitizer's allocator ends the process where an allocation fails
    // instead of failing it, so there is nothing of ours to see.
   #if defined (__SANITIZE_ADDRESS__)
    constexpr bool allocationsFailAsTheyWould = false;
   #else
    constexpr bool allocationsFailAsTheyWould = true;
   #endif

    struct ChildResult
    {
        juce::String output;
        juce::uint32 exitCode = 0;
    };

    // One of the LargeDocumentChild tests in a process of its own.
    ChildResult runChild (const ScopedTempHome& home, const juce::StringArray& environment, const juce::String& test)
    {
        juce::ChildProcess child;
        const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();

        // A thread's first allocation can reserve a 64 MiB arena of its own,
        // at a moment that varies from run to run; with one arena for all the
        // room is the document's.
        juce::StringArray command { "env", "HOME=" + home.getHome().getFullPathName(), "MALLOC_ARENA_MAX=1" };
        command.addArray (environment);
        command.add (self);
        command.add ("--gtest_filter=LargeDocumentChild." + test);

        if (! child.start (command))
            return { "not started", 1 };

        ChildResult result;
        result.output = child.readAllProcessOutput();
        result.exitCode = child.getExitCode();
        return result;
    }

    // Reads the file, then starts with it as the last used document, in a
    // process of its own with this much address space left.
    ChildResult readInChild (const ScopedTempHome& home, const juce::File& file, int roomMegabytes, bool atStart)
    {
        getPreferencesFile().replaceWithText ("<preferences><lastusedfile fullpathname=\"" + file.getFullPathName()
                                              + "\"/><app version=\"" + getPreferencesVersionString() + "\"/></preferences>");

        return runChild (home, { "TREVIX_LARGE_DOCUMENT=" + file.getFullPathName(),
                                 "TREVIX_ROOM_MB=" + juce::String (roomMegabytes),
                                 atStart ? "TREVIX_AT_START=1" : "TREVIX_READ=1" },
                         "ReadsAndStartsUnderALimit");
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
        // As the editor starts: the setup's selection writes step 0 back,
        // and the first save follows.
        SequenceModel start;
        const bool opened = start.getDocument().getCurrentFile() == file;
        start.loadOutputSetup();
        start.savePendingChanges();
        std::cout << (opened ? "[opened at start]" : "[new document at start]")
                  << (start.getDocument().hasUnwrittenWork() ? "[not saved]" : "[saved]") << std::endl;
    }

    std::cout << "[peak " << (readStatus ("VmPeak:") - before) << "]" << std::endl;
}

// Run by the test below in a process of its own: an edit leaves the save no
// memory for its text, then is undone.
TEST (LargeDocumentChild, SavesWithoutMemoryForTheText)
{
    if (std::getenv ("TREVIX_SAVE_WITHOUT_MEMORY") == nullptr)
        GTEST_SKIP() << "runs only as the child of LargeDocument tests";

    ScriptedDialogs dialogs;
    DataManager document;
    document.savePendingNow();

    constexpr int roomMegabytes = 256;
    const struct rlimit limit { (rlim_t) readStatus ("VmSize:") + ((rlim_t) roomMegabytes << 20), RLIM_INFINITY };
    ASSERT_EQ (::setrlimit (RLIMIT_AS, &limit), 0);

    auto sequences = document.getOrCreateChild (ModelIdentifiers::sequences);
    sequences.setProperty ("large", juce::String::repeatedString ("x", 150 << 20), nullptr);
    document.scheduleSave();
    document.savePendingNow();

    std::cout << (document.hasUnwrittenWork() ? "[kept]" : "[written]")
              << (dialogs.messages.size() == 1 && dialogs.messages[0].contains ("kept in memory") ? "[told]" : "[not told]")
              << (document.isSavePending() ? "[tried again]" : "[not tried again]") << std::endl;

    sequences.removeProperty ("large", nullptr);
    document.scheduleSave();
    document.savePendingNow();
    std::cout << (document.hasUnwrittenWork() ? "[still unwritten]" : "[written later]") << std::endl;
}

// Run by the test below: a large step read back with no memory left to hold its ids.
TEST (LargeDocumentChild, ReadsAStepWithoutMemory)
{
    if (std::getenv ("TREVIX_READ_STEP_WITHOUT_MEMORY") == nullptr)
        GTEST_SKIP() << "runs only as the child of LargeDocument tests";

    DataManager document;
    SliceIdList ids;

    for (int i = 0; i < 500000; ++i)
        ids.add (i);

    DocumentTree::writeStep (document, 0, 0, ids, nullptr);
    ids.clear();
    ids.minimiseStorageOverheads();

    const struct rlimit limit { (rlim_t) readStatus ("VmSize:") + (1 << 20), RLIM_INFINITY };
    ASSERT_EQ (::setrlimit (RLIMIT_AS, &limit), 0);

    try
    {
        std::cout << "[read " << DocumentTree::readStep (document, 0, 0).size() << "]" << std::endl;
    }
    catch (const std::bad_alloc&)
    {
        std::cout << "[out of memory]" << std::endl;
    }
}

TEST (LargeDocument, AStepTooLargeForTheMemoryLeftIsAnErrorNotAWriteThroughNull)
{
    if (! allocationsFailAsTheyWould)
        GTEST_SKIP() << "the address sanitizer ends a process whose allocation fails";

    trevix::test::ScopedTempHome home;
    const auto [output, exitCode] = runChild (home, { "TREVIX_READ_STEP_WITHOUT_MEMORY=1" }, "ReadsAStepWithoutMemory");

    EXPECT_EQ (exitCode, 0u) << output;
    EXPECT_TRUE (output.contains ("[out of memory]")) << output;
}

TEST (LargeDocument, ASaveWithoutMemoryForItsTextFailsLikeAWriteAndIsTriedAgain)
{
    if (! allocationsFailAsTheyWould)
        GTEST_SKIP() << "the address sanitizer ends a process whose allocation fails";

    trevix::test::ScopedTempHome home;
    const auto [output, exitCode] = runChild (home, { "TREVIX_SAVE_WITHOUT_MEMORY=1" }, "SavesWithoutMemoryForTheText");

    EXPECT_EQ (exitCode, 0u) << output;
    EXPECT_TRUE (output.contains ("[kept][told][tried again]")) << output;
    EXPECT_TRUE (output.contains ("[written later]")) << output;
}

namespace
{
    struct RefusalCase { Shape shape; double megabytes; bool longWay; bool read; };

    // Each document is read alone and at start, in a child with 320 MB of room.
    void expectReadOrRefused (std::initializer_list<RefusalCase> cases)
    {
        trevix::test::ScopedTempHome home;
        auto file = home.getHome().getChildFile ("large.xml");

        for (auto& c : cases)
        {
            writeDocument (file, c.shape, c.megabytes, c.longWay);
            const auto size = file.getSize();
            const auto what = juce::String ((int) c.shape) + (c.longWay ? " the long way, " : ", ") + juce::String (c.megabytes) + " MB\n";

            for (bool atStart : { false, true })
            {
                const auto result = readInChild (home, file, 320, atStart);
                const auto* expected = atStart ? (c.read ? "[opened at start]" : "[new document at start]")
                                               : (c.read ? "[read]" : "[refused]");

                // A crash by a signal can read as exit code 0: the child must have got to its end.
                EXPECT_EQ (result.exitCode, 0u) << what << result.output;
                EXPECT_TRUE (result.output.contains (expected) && result.output.contains ("[peak ")) << what << result.output;
            }

            // An opened one the start has saved again.
            if (! c.read)
            {
                EXPECT_EQ (file.getSize(), size) << "the refused document is left as it was";
            }
        }
    }
}

// Room for the small documents, and far less than the large ones need;
// documents of short elements need far more per byte than 12 bytes (once the
// only rule) and are refused from a smaller size. Four tests, so that the
// sanitizer build runs them side by side within the time a test has.
TEST (LargeDocument, ADocumentBeyondTheMemoryThereIsIsRefusedNotACrash)
{
    expectReadOrRefused ({
        { Shape::written,       4,    false, true },
        { Shape::written,       40,   false, false },
        { Shape::tidied,        4,    false, true },
        { Shape::tidied,        12.5, false, false },
    });
}

TEST (LargeDocument, ADocumentOfShortElementsBeyondTheMemoryThereIsIsRefusedNotACrash)
{
    expectReadOrRefused ({
        { Shape::slices,        12.5, false, false },
        { Shape::emptyElements, 0.5,  false, true },
        { Shape::emptyElements, 12.5, false, false },
    });
}

TEST (LargeDocument, ADocumentBeyondTheMemoryThereIsIsRefusedNotACrashReadTheLongWay)
{
    expectReadOrRefused ({
        { Shape::longValues,    12.5, false, true },
        { Shape::written,       2,    true,  true },
        { Shape::emptyElements, 9,    true,  false },
    });
}

// What the start writes back can take far more than the file.
TEST (LargeDocument, ADocumentBeyondTheMemoryThereIsIsRefusedNotACrashWrittenBackLarger)
{
    expectReadOrRefused ({
        { Shape::nested,        0.2,  false, true },
        { Shape::nested,        1,    false, false },
        { Shape::escapedValues, 20,   false, false },
        { Shape::wrappedNames,  10,   false, false },
    });
}

// Whatever the check lets open must start and save; what it refuses is
// refused cleanly. The size of each shape is narrowed to where the check
// starts refusing, and every size tried on the way is started.
TEST (LargeDocument, EveryDocumentTheCheckAcceptsStartsAndSaves)
{
    if (! allocationsFailAsTheyWould)
        GTEST_SKIP() << "the address sanitizer ends a process whose allocation fails";

    trevix::test::ScopedTempHome home;
    auto file = home.getHome().getChildFile ("large.xml");
    constexpr int roomMegabytes = 256;

    for (auto shape : { Shape::slices, Shape::rawNonAscii, Shape::entityValues, Shape::longNames })
    {
        double accepted = 0, refused = 128;

        while (refused - accepted > 0.5)
        {
            const auto megabytes = (accepted + refused) / 2;
            writeDocument (file, shape, megabytes);
            const auto what = juce::String ((int) shape) + ", " + juce::String (megabytes) + " MB\n";
            const auto result = readInChild (home, file, roomMegabytes, true);

            ASSERT_EQ (result.exitCode, 0u) << what << result.output;
            ASSERT_TRUE (result.output.contains ("[peak ")) << what << result.output;

            if (result.output.contains ("[opened at start]"))
            {
                EXPECT_TRUE (result.output.contains ("[saved]")) << what << result.output;
                accepted = megabytes;
            }
            else
            {
                refused = megabytes;
            }
        }

        // Neither everything refused nor nothing.
        EXPECT_GT (accepted, 1.0) << (int) shape;
        EXPECT_LT (accepted, 120.0) << (int) shape;
    }
}

} // namespace trevix::test
