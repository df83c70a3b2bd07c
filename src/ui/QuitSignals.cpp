/*
 * Turns SIGTERM and SIGHUP into a call on the message thread through a self-pipe. The constructor
 * opens a nonblocking, close-on-exec pipe, registers its read end with JUCE's Linux event loop,
 * and installs a handler for both signals that writes one byte to the write end. The event loop
 * then drains the pipe and calls the stored callback. The destructor restores the default signal
 * actions before closing the pipe.
 */
#include "ui/QuitSignals.h"

#include <juce_events/juce_events.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace trevix
{

namespace
{
    // Kept at file scope because the handler has no object to reach; it is -1 until a pipe exists
    // and again after the destructor.
    volatile std::sig_atomic_t writeEnd = -1;
    constexpr int quitSignals[] = { SIGTERM, SIGHUP };

    // Only what is safe in a signal handler: one byte into a pipe that never blocks.
    extern "C" void noteQuitSignal (int)
    {
        // write can change errno, and the code the signal interrupted may be about to read it.
        const auto savedErrno = errno;
        const char byte = 1;
        [[maybe_unused]] const auto written = ::write (writeEnd, &byte, 1);
        errno = savedErrno;
    }
}

QuitSignals::QuitSignals (std::function<void()> callback)
    : onSignal (std::move (callback))
{
    int ends[2];

    // Close-on-exec: a chooser program started meanwhile must not hold the pipe.
    if (::pipe2 (ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;

    readEnd = ends[0];
    writeEnd = ends[1];

    juce::LinuxEventLoop::registerFdCallback (readEnd, [this] (int fd)
    {
        char bytes[16];

        // Drains every pending byte, so several signals that arrive before the loop runs end in a
        // single callback; the nonblocking read stops at an empty pipe instead of waiting.
        while (::read (fd, bytes, sizeof (bytes)) > 0)
        {
        }

        if (onSignal)
            onSignal();
    });

    struct sigaction action {};
    action.sa_handler = noteQuitSignal;
    sigemptyset (&action.sa_mask);
    // System calls interrupted by either signal resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;

    for (auto signal : quitSignals)
        ::sigaction (signal, &action, nullptr);
}

QuitSignals::~QuitSignals()
{
    // pipe2 failed in the constructor, so nothing was registered or installed.
    if (readEnd < 0)
        return;

    // The default actions return before the pipe closes, so a late signal never writes to a closed
    // descriptor.
    for (auto signal : quitSignals)
        std::signal (signal, SIG_DFL);

    juce::LinuxEventLoop::unregisterFdCallback (readEnd);
    ::close (writeEnd);
    ::close (readEnd);
    writeEnd = -1;
}

} // namespace trevix
