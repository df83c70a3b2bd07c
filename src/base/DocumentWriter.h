#pragma once

#include <juce_core/juce_core.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace trevix
{

/** Writes prepared files through SafeFile on a thread of its own, so that the
    sync and rename of a large document do not hold up the window.

    A file that holds the bytes already is left as it is and counts as
    written. Writes land in the order they were handed over; a write not yet
    started gives way to a newer one for the same file, which takes over its tag. Each
    finished write is reported, in order, with the tag it was handed over with,
    through takeResults(); onFinished (called on the writer thread) says that
    one is waiting.
*/
class DocumentWriter
{
public:
    struct Result
    {
        juce::File file;
        bool written = false;
        juce::uint64 tag = 0;
    };

    explicit DocumentWriter (std::function<void()> onFinished = {});

    /** Finishes every write handed over, then stops the thread. */
    ~DocumentWriter();

    void write (const juce::File& file, juce::MemoryBlock&& bytes, juce::uint64 tag = 0);

    /** Returns once every write handed over so far is done. */
    void waitUntilDone();

    /** True while a write is queued or under way. */
    bool isBusy() const;

    /** The writes finished since the last call, oldest first. */
    std::vector<Result> takeResults();

private:
    struct Job
    {
        juce::File file;
        juce::MemoryBlock bytes;
        juce::uint64 tag = 0;
    };

    void run();

    std::function<void()> onFinished;
    mutable std::mutex lock;
    std::condition_variable changed;
    std::deque<Job> queue;
    std::vector<Result> results;
    bool writing = false, stopping = false;
    std::thread thread;

    JUCE_DECLARE_NON_COPYABLE (DocumentWriter)
};

} // namespace trevix
