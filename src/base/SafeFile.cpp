#include "base/SafeFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trevix
{

namespace SafeFile
{
namespace
{
    WriteFunction& getWriteFunction()
    {
        static WriteFunction function = ScopedWriteFunction::systemWrite;
        return function;
    }

    struct FileDescriptor
    {
        explicit FileDescriptor (int fdToOwn) : fd (fdToOwn) {}
        ~FileDescriptor()                       { if (fd >= 0) ::close (fd); }

        // Closing is where some file systems report that the data did not fit.
        bool close()
        {
            const auto result = ::close (fd);
            fd = -1;
            return result == 0;
        }

        int fd;

        JUCE_DECLARE_NON_COPYABLE (FileDescriptor)
    };

    bool writeAll (int fd, const char* data, size_t numBytes)
    {
        auto& write = getWriteFunction();

        while (numBytes > 0)
        {
            const auto written = write (fd, data, juce::jmin (numBytes, (size_t) 1 << 30));

            if (written < 0 && errno == EINTR)
                continue;

            // A full disk first answers with fewer bytes, then with an error:
            // only a write that took bytes is worth another try.
            if (written <= 0 || (size_t) written > numBytes)
                return false;

            data += written;
            numBytes -= (size_t) written;
        }

        return true;
    }

    // The file a save must replace: the end of a chain of symbolic links, so
    // the link itself stays where the user put it.
    juce::File resolveLinks (juce::File file)
    {
        for (int hops = 0; hops < 40 && file.isSymbolicLink(); ++hops)
            file = file.getLinkedTarget();

        return file;
    }

    void syncFolder (const juce::File& folder)
    {
        const auto fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC | O_DIRECTORY);

        if (fd >= 0)
        {
            ::fsync (fd);
            ::close (fd);
        }
    }
}

//==============================================================================
bool readRegularFile (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& data)
{
    // Non-blocking, so that opening a FIFO cannot wait for a writer.
    FileDescriptor in (::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat info;

    if (in.fd < 0 || ::fstat (in.fd, &info) != 0 || ! S_ISREG (info.st_mode) || info.st_size > maxBytes)
        return false;

    // The size is only a hint: the file may grow while it is read.
    juce::MemoryBlock block ((size_t) info.st_size + 1);
    size_t total = 0;

    for (;;)
    {
        if (total == block.getSize())
        {
            if ((juce::int64) total > maxBytes)
                return false;

            block.setSize ((size_t) juce::jmin ((juce::int64) total * 2, maxBytes + 1));
        }

        const auto numRead = ::read (in.fd, static_cast<char*> (block.getData()) + total, block.getSize() - total);

        if (numRead < 0 && errno == EINTR)
            continue;

        if (numRead < 0)
            return false;

        if (numRead == 0)
            break;

        total += (size_t) numRead;
    }

    if ((juce::int64) total > maxBytes)
        return false;

    block.setSize (total);
    data.swapWith (block);
    return true;
}

bool isRegularFile (const juce::File& file)
{
    struct stat info;
    return file.getFullPathName().isNotEmpty()
        && ::stat (file.getFullPathName().toRawUTF8(), &info) == 0
        && S_ISREG (info.st_mode);
}

bool replaceWithData (const juce::File& file, const void* data, size_t numBytes)
{
    const auto target = resolveLinks (file);
    const auto folder = target.getParentDirectory();

    // An existing file keeps its permissions; a new one gets the usual ones.
    struct stat info;
    const bool exists = ::stat (target.getFullPathName().toRawUTF8(), &info) == 0;

    // Only a file is ever replaced: never a folder, a FIFO or a device that a
    // link or a hand-edited path leads to.
    if (exists && ! S_ISREG (info.st_mode))
        return false;

    const auto mode = exists ? (mode_t) (info.st_mode & 07777) : (mode_t) 0666;

    juce::File temp;
    int fd = -1;

    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt)
    {
        temp = folder.getChildFile ("." + target.getFileName() + ".tmp"
                                    + juce::String::toHexString (juce::Random::getSystemRandom().nextInt()));
        fd = ::open (temp.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);

        if (fd < 0 && errno != EEXIST)
            return false;
    }

    FileDescriptor out (fd);

    const bool written = out.fd >= 0
                      && (! exists || ::fchmod (out.fd, mode) == 0) // open's mode was masked by the umask
                      && writeAll (out.fd, static_cast<const char*> (data), numBytes)
                      && ::fsync (out.fd) == 0
                      && out.close();

    // What reached the disk is what we meant to write, or nothing replaces the file.
    struct stat result;

    if (! written
        || ::stat (temp.getFullPathName().toRawUTF8(), &result) != 0
        || (size_t) result.st_size != numBytes
        || ::rename (temp.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
    {
        if (fd >= 0)
            ::unlink (temp.getFullPathName().toRawUTF8());

        return false;
    }

    syncFolder (folder);
    return true;
}

//==============================================================================
ScopedWriteFunction::ScopedWriteFunction (WriteFunction replacement)
    : previous (std::move (getWriteFunction()))
{
    getWriteFunction() = std::move (replacement);
}

ScopedWriteFunction::~ScopedWriteFunction()
{
    getWriteFunction() = std::move (previous);
}

long ScopedWriteFunction::systemWrite (int fd, const void* data, size_t numBytes)
{
    return (long) ::write (fd, data, numBytes);
}

juce::File moveAside (const juce::File& file)
{
    // A folder, a device or a FIFO under that name holds nothing we wrote.
    if (! isRegularFile (file))
        return {};

    auto backup = file.getSiblingFile (file.getFileName() + ".bak");

    if (backup.exists())
        backup = backup.getNonexistentSibling (false);

    return file.moveFileTo (backup) ? backup : juce::File();
}
}

} // namespace trevix
