/*
 * Lets a test check what an ordinary user may do even when the suite runs as root, by running that
 * one test again in a child process as nobody and taking over its result. It also mounts a tmpfs
 * of a given size to act as a nearly full disk. A tmpfs that failed to mount is recorded so that
 * it is never unmounted. Its free space is read with statvfs and can be used up with a single
 * filler file.
 */
#include "support/FileSystemConditions.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace trevix::test
{
namespace
{
    void reportChild (const juce::String& output, int exitCode)
    {
        if (output.contains ("[  SKIPPED ]") && exitCode == 0)
            GTEST_SKIP() << "skipped as nobody:\n" << output;
        else if (output.contains ("[  PASSED  ] 1 test") && exitCode == 0)
            SUCCEED();
        else if (output.startsWith ("setpriv:"))
            GTEST_SKIP() << "cannot run as nobody: " << output;
        else
            ADD_FAILURE() << "as nobody (exit code " << exitCode << "):\n" << output;
    }
}

bool continuesUnprivileged()
{
    // Not root: this process is already unprivileged, so the test body runs here.
    if (::geteuid() != 0)
        return true;

    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The link resolves to the running test binary, so the child runs the same executable.
    const auto self = juce::File ("/proc/self/exe").getLinkedTarget();

    juce::ChildProcess child;
    // The filter names exactly this test, for example "--gtest_filter=Suite.Name". The child is
    // not root, so in the child this function returns true.
    const juce::StringArray command { "setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--",
                                      self.getFullPathName(),
                                      juce::String ("--gtest_filter=") + test->test_suite_name() + "." + test->name() };

    if (! child.start (command))
        reportChild ("setpriv: cannot be started", -1);
    else
    {
        // This reads until the child's output ends, then waits up to 60 s for its exit code.
        const auto output = child.readAllProcessOutput();
        child.waitForProcessToFinish (60000);
        reportChild (output, (int) child.getExitCode());
    }

    return false;
}

//==============================================================================
ScopedSmallFileSystem::ScopedSmallFileSystem (const juce::File& mountPoint, int kilobytes)
    : folder (mountPoint)
{
    folder.createDirectory();
    const auto options = "size=" + juce::String (kilobytes) + "k";
    // Without root the mount fails and mounted stays false, so the destructor leaves the folder
    // alone.
    mounted = ::mount ("tmpfs", folder.getFullPathName().toRawUTF8(), "tmpfs", 0, options.toRawUTF8()) == 0;
}

ScopedSmallFileSystem::~ScopedSmallFileSystem()
{
    // MNT_DETACH detaches the mount even while files in it are still open.
    if (mounted)
        ::umount2 (folder.getFullPathName().toRawUTF8(), MNT_DETACH);
}

juce::int64 ScopedSmallFileSystem::getFreeBytes() const
{
    struct statvfs space;

    if (::statvfs (folder.getFullPathName().toRawUTF8(), &space) != 0)
        return 0;

    // f_bavail counts the blocks free to unprivileged users. For example, 12 blocks × 4096 gives
    // 49152 bytes.
    return (juce::int64) space.f_bavail * (juce::int64) space.f_frsize;
}

juce::File ScopedSmallFileSystem::fillLeaving (juce::int64 bytes) const
{
    auto filler = folder.getChildFile ("filler");
    // The size is clamped at 0. For example, 49152 bytes free with 4096 to leave gives a
    // 45056-byte file of zeros.
    const auto size = juce::jmax ((juce::int64) 0, getFreeBytes() - bytes);
    juce::MemoryBlock block ((size_t) size, true);
    filler.replaceWithData (block.getData(), block.getSize());
    return filler;
}
}
