/*
 * Checks DocumentWriter, which the tests drive by queuing writes and then waiting. write returns
 * at once, isBusy stays true until the queue drains, waitUntilDone blocks until then, and
 * takeResults hands back one result per write that ran. SafeFile::ScopedWriteFunction swaps the
 * system write for a test function while it lives, so a test can slow writes down or count them.
 */
#include "support/TestSupport.h"
#include "base/DocumentWriter.h"
#include "base/SafeFile.h"

#include <atomic>
#include <sys/stat.h>
#include <thread>

namespace trevix::test
{

TEST (DocumentWriter, WritesLandInOrderAndAQueuedOneGivesWayToANewerOneForItsFile)
{
    ScopedTempHome home;
    auto a = home.getHome().getChildFile ("a.xml");
    auto b = home.getHome().getChildFile ("b.xml");

    // The first write takes its time, so the others queue up behind it.
    std::atomic<bool> first { true };
    // exchange lets only the first call sleep, even if later ones race it; the 200 ms keeps a1 in
    // progress while b1, a2 and a3 are queued.
    SafeFile::ScopedWriteFunction slow ([&] (int fd, const void* data, size_t numBytes) -> long
    {
        if (first.exchange (false))
            std::this_thread::sleep_for (std::chrono::milliseconds (200));

        return SafeFile::ScopedWriteFunction::systemWrite (fd, data, numBytes);
    });

    DocumentWriter writer;
    auto bytes = [] (const char* text) { return juce::MemoryBlock (text, std::strlen (text)); };

    writer.write (a, bytes ("a1"));
    writer.write (b, bytes ("b1"));
    writer.write (a, bytes ("a2"));
    // a2 has not started when a3 arrives, so a3 takes its place: there are three results, for a1,
    // b1 and a3, rather than four.
    writer.write (a, bytes ("a3"));
    EXPECT_TRUE (writer.isBusy());
    writer.waitUntilDone();
    EXPECT_FALSE (writer.isBusy());

    EXPECT_EQ (readBytes (a), "a3");
    EXPECT_EQ (readBytes (b), "b1");

    juce::StringArray landed;

    for (auto& result : writer.takeResults())
        landed.add (result.file.getFileName() + (result.written ? "" : " failed"));

    EXPECT_EQ (landed, juce::StringArray ({ "a.xml", "b.xml", "a.xml" }));
    // takeResults empties the list, so a second call finds nothing.
    EXPECT_TRUE (writer.takeResults().empty());
}

TEST (DocumentWriter, AFileThatHoldsTheBytesAlreadyIsLeftAsItIsAndCountsAsWritten)
{
    // held is what the file starts with and bytes is what is written over it; rewritten says
    // whether any write call happens at all.
    struct Case
    {
        const char* held;
        mode_t mode;
        const char* bytes;
        bool written, rewritten;
    };

    // Root may write anything, but a file that no one may write counts as read-only.
    const Case cases[] = {
        { "<a/>",   0444, "<a/>",  true,  false },
        { "<a/>",   0444, "<b/>",  false, false },
        { "<a/>",   0644, "<a/>",  true,  false },
        { "<a/>x",  0644, "<a/>",  true,  true },      // the same bytes, then more
        { "<a/",    0644, "<a/>",  true,  true },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.held) + " " + juce::String ((int) c.mode) + " <- " + c.bytes);
        ScopedTempHome home;
        auto file = home.getHome().getChildFile ("doc.xml");
        ASSERT_TRUE (file.replaceWithText (c.held));
        ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), c.mode), 0);

        std::atomic<int> writeCalls { 0 };
        SafeFile::ScopedWriteFunction counted ([&] (int fd, const void* data, size_t numBytes) -> long
        {
            ++writeCalls;
            return SafeFile::ScopedWriteFunction::systemWrite (fd, data, numBytes);
        });

        DocumentWriter writer;
        // The test expects the tag 5 back, unchanged, in the result.
        writer.write (file, juce::MemoryBlock (c.bytes, std::strlen (c.bytes)), 5);
        writer.waitUntilDone();

        const auto results = writer.takeResults();
        ASSERT_EQ (results.size(), 1u);
        EXPECT_EQ (results[0].written, c.written);
        EXPECT_EQ (results[0].tag, 5u);
        // A skipped write makes no write call; a difference in length, as with the extra x, forces
        // a rewrite.
        EXPECT_EQ (writeCalls > 0, c.rewritten);
        EXPECT_EQ (readBytes (file), c.written ? c.bytes : c.held);
    }
}

} // namespace trevix::test
