#include "support/TestSupport.h"
#include "base/DocumentWriter.h"
#include "base/SafeFile.h"

#include <atomic>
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
    EXPECT_TRUE (writer.takeResults().empty());
}

} // namespace trevix::test
