/*
 * Runs every handed-over write on one worker thread started by the constructor. write() queues a
 * job under the mutex and wakes the thread; run() takes the oldest job, writes it with the lock
 * released and records a Result for takeResults(). The writing flag covers a job that has left the
 * queue but is not done, so waitUntilDone() and isBusy() still see it.
 */
#include "base/DocumentWriter.h"
#include "base/SafeFile.h"

namespace trevix
{

// The thread is the last member declared, so the lock, queue and flags it touches already exist
// when run() starts.
DocumentWriter::DocumentWriter (std::function<void()> callback)
    : onFinished (std::move (callback)),
      thread ([this] { run(); })
{
}

DocumentWriter::~DocumentWriter()
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        stopping = true;
    }

    changed.notify_all();
    thread.join();
}

void DocumentWriter::write (const juce::File& file, juce::MemoryBlock&& bytes, juce::uint64 tag)
{
    {
        const std::lock_guard<std::mutex> guard (lock);

        // Only the newest queued job can be replaced: writing A, B, then A again queues three
        // jobs, so the order of writes is kept.
        if (! queue.empty() && queue.back().file == file)
            queue.back() = { file, std::move (bytes), tag };
        else
            queue.push_back ({ file, std::move (bytes), tag });
    }

    changed.notify_all();
}

void DocumentWriter::waitUntilDone()
{
    std::unique_lock<std::mutex> guard (lock);
    changed.wait (guard, [this] { return queue.empty() && ! writing; });
}

bool DocumentWriter::isBusy() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return ! queue.empty() || writing;
}

std::vector<DocumentWriter::Result> DocumentWriter::takeResults()
{
    const std::lock_guard<std::mutex> guard (lock);
    return std::exchange (results, {});
}

void DocumentWriter::run()
{
    std::unique_lock<std::mutex> guard (lock);

    for (;;)
    {
        changed.wait (guard, [this] { return stopping || ! queue.empty(); });

        // Whatever was handed over is written before the thread ends.
        if (queue.empty())
            return;

        auto job = std::move (queue.front());
        queue.pop_front();
        writing = true;
        // The lock is released during the write so write(), isBusy() and takeResults() do not wait
        // for a sync.
        guard.unlock();

        // What the file holds already needs no rewrite, which a read-only file
        // or a full disk would refuse although nothing is lost.
        const bool written = SafeFile::holdsExactly (job.file, job.bytes.getData(), job.bytes.getSize())
                          || SafeFile::replaceWithData (job.file, job.bytes.getData(), job.bytes.getSize());
        job.bytes.reset();

        guard.lock();
        writing = false;
        results.push_back ({ job.file, written, job.tag });
        changed.notify_all();

        if (onFinished)
        {
            // Called without the lock, so the callback may call takeResults() without deadlocking
            // on the non-recursive mutex.
            guard.unlock();
            onFinished();
            guard.lock();
        }
    }
}

} // namespace trevix
