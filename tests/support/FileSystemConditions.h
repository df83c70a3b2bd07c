#pragma once

#include <juce_core/juce_core.h>

namespace trevix::test
{
/** For tests of what an ordinary user may do, which root is always allowed.

    Run as an ordinary user, returns true: the test goes on in this process.
    Run as root, runs the current test once more in a child process as the
    user nobody (setpriv), reports its outcome as this test's own (a failure
    with the child's output, or a skip) and returns false: the caller returns.
    Skips when the child cannot be started as nobody.

        if (! trevix::test::continuesUnprivileged())
            return;
*/
bool continuesUnprivileged();

/** A small tmpfs mounted on a new folder for the lifetime of the object, to
    play a full disk. Mounting needs root: check isMounted() and skip without.
*/
class ScopedSmallFileSystem
{
public:
    ScopedSmallFileSystem (const juce::File& mountPoint, int kilobytes = 64);
    ~ScopedSmallFileSystem();

    bool isMounted() const                  { return mounted; }
    juce::File getFolder() const            { return folder; }

    /** The bytes still free for an ordinary file. */
    juce::int64 getFreeBytes() const;

    /** Fills the file system with one file until only about the given number
        of bytes are left; removing that file frees them again.
    */
    juce::File fillLeaving (juce::int64 bytes) const;

private:
    juce::File folder;
    bool mounted = false;

    JUCE_DECLARE_NON_COPYABLE (ScopedSmallFileSystem)
};
}
