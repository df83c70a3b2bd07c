#include "base/SafeFile.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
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

    // A relative target is a path from the link's folder, even one starting
    // with "~", which juce::File::getLinkedTarget would take for a home folder.
    juce::File getLinkTarget (const juce::File& link)
    {
        const auto target = link.getNativeLinkedTarget();

        if (target.startsWithChar ('/'))
            return juce::File (target);

        return juce::File (juce::File::addTrailingSeparator (link.getParentDirectory().getFullPathName()) + target);
    }

    // The file a save must replace: the end of a chain of symbolic links, so
    // the link itself stays where the user put it.
    juce::File resolveLinks (juce::File file)
    {
        for (int hops = 0; hops < 40 && file.isSymbolicLink(); ++hops)
            file = getLinkTarget (file);

        return file;
    }

    // A fixed shape of fixed length: it fits beside any name the folder
    // takes, and nothing but this writer makes such names.
    const juce::String temporaryPrefix ("." JUCE_APPLICATION_NAME_STRING "-");
    const juce::String temporarySuffix (".tmp");
    constexpr int temporaryDigits = 16;

    juce::String makeTemporaryName()
    {
        // One generator per thread: documents are saved on a thread of their own.
        thread_local juce::Random random;
        const auto number = (juce::uint64) random.nextInt64();
        return temporaryPrefix + juce::String::toHexString ((juce::int64) number).paddedLeft ('0', temporaryDigits)
             + temporarySuffix;
    }

    bool isInGroup (gid_t group)
    {
        if (group == ::getegid())
            return true;

        gid_t groups[256];
        const auto count = ::getgroups (256, groups);

        for (int i = 0; i < count; ++i)
            if (groups[i] == group)
                return true;

        return false;
    }

    // A rename replaces a file whatever its permissions, so the writer asks
    // them itself. Root may write anything; a file that no one may write is
    // still one the user marked read-only.
    bool permissionsAllowWriting (const struct stat& info)
    {
        const auto user = ::geteuid();

        if (user == 0)
            return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;

        if (user == info.st_uid)
            return (info.st_mode & S_IWUSR) != 0;

        if (isInGroup (info.st_gid))
            return (info.st_mode & S_IWGRP) != 0;

        return (info.st_mode & S_IWOTH) != 0;
    }

    /** Where a save lands and what it finds there. */
    struct Replacement
    {
        juce::File target;
        bool exists = false;
        mode_t mode = 0666;
    };

    bool planReplacement (const juce::File& file, Links links, Replacement& plan)
    {
        if (file.getFullPathName().isEmpty())
            return false;

        plan.target = links == Links::writeThrough ? resolveLinks (file) : file;

        // A link that a save replaces counts as no file at all.
        struct stat info;
        const auto found = links == Links::writeThrough ? ::stat (plan.target.getFullPathName().toRawUTF8(), &info)
                                                        : ::lstat (plan.target.getFullPathName().toRawUTF8(), &info);
        plan.exists = found == 0 && ! S_ISLNK (info.st_mode);

        if (! plan.exists)
            return true;

        // Only a file is ever replaced: never a folder, a FIFO or a device that a
        // link or a hand-edited path leads to.
        if (! S_ISREG (info.st_mode) || ! permissionsAllowWriting (info))
            return false;

        plan.mode = (mode_t) (info.st_mode & 07777);
        return true;
    }

    /** Creates a new temporary file in the folder; -1 when none can be made. */
    int createTemporary (const juce::File& folder, mode_t mode, juce::File& temp)
    {
        for (int attempt = 0; attempt < 100; ++attempt)
        {
            temp = folder.getChildFile (makeTemporaryName());
            const auto fd = ::open (temp.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);

            if (fd >= 0 || errno != EEXIST)
                return fd;
        }

        return -1;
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

    // Non-blocking, so that opening a FIFO cannot wait for a writer.
    int openForReading (const juce::File& file)
    {
        return ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    }

    bool isRegularOfAtMost (const FileDescriptor& in, juce::int64 maxBytes, struct stat& info)
    {
        return in.fd >= 0 && ::fstat (in.fd, &info) == 0 && S_ISREG (info.st_mode) && info.st_size <= maxBytes;
    }

    long readSome (int fd, void* buffer, size_t numBytes)
    {
        for (;;)
        {
            const auto numRead = ::read (fd, buffer, numBytes);

            if (numRead >= 0 || errno != EINTR)
                return (long) numRead;
        }
    }
}

//==============================================================================
bool readRegularFile (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& data)
{
    FileDescriptor in (openForReading (file));
    struct stat info;

    if (! isRegularOfAtMost (in, maxBytes, info))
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

        const auto numRead = readSome (in.fd, static_cast<char*> (block.getData()) + total, block.getSize() - total);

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

bool holdsExactly (const juce::File& file, const void* data, size_t numBytes)
{
    FileDescriptor in (openForReading (file));
    struct stat info;

    if (! isRegularOfAtMost (in, (juce::int64) numBytes, info) || (size_t) info.st_size != numBytes)
        return false;

    // In pieces: the text of a large document is not held twice.
    char piece[65536];
    auto* expected = static_cast<const char*> (data);
    size_t compared = 0;

    for (;;)
    {
        // One byte more than is left shows a file that grew since fstat.
        const auto wanted = juce::jmin (sizeof (piece), numBytes - compared + 1);
        const auto numRead = readSome (in.fd, piece, wanted);

        if (numRead < 0)
            return false;

        if (numRead == 0)
            return compared == numBytes;

        if ((size_t) numRead > numBytes - compared || std::memcmp (piece, expected + compared, (size_t) numRead) != 0)
            return false;

        compared += (size_t) numRead;
    }
}

juce::File childOf (const juce::File& folder, const juce::String& name)
{
    // A folder without a whole path (what juce::File makes of "~name" when
    // no such user exists) would put the file wherever the program runs.
    if (! folder.getFullPathName().startsWithChar ('/') || name.isEmpty() || name == "." || name == ".."
        || name.containsChar ('/'))
        return {};

    return juce::File (juce::File::addTrailingSeparator (folder.getFullPathName()) + name);
}

bool isRegularFile (const juce::File& file)
{
    struct stat info;
    return file.getFullPathName().isNotEmpty()
        && ::stat (file.getFullPathName().toRawUTF8(), &info) == 0
        && S_ISREG (info.st_mode);
}

bool replaceWithData (const juce::File& file, const void* data, size_t numBytes, Links links)
{
    Replacement plan;

    if (! planReplacement (file, links, plan))
        return false;

    const auto folder = plan.target.getParentDirectory();
    juce::File temp;
    const auto fd = createTemporary (folder, plan.mode, temp);

    if (fd < 0)
        return false;

    FileDescriptor out (fd);

    const bool written = (! plan.exists || ::fchmod (out.fd, plan.mode) == 0) // open's mode was masked by the umask
                      && writeAll (out.fd, static_cast<const char*> (data), numBytes)
                      && ::fsync (out.fd) == 0
                      && out.close();

    // What reached the disk is what we meant to write, or nothing replaces the file.
    struct stat result;

    if (! written
        || ::stat (temp.getFullPathName().toRawUTF8(), &result) != 0
        || (size_t) result.st_size != numBytes
        || ::rename (temp.getFullPathName().toRawUTF8(), plan.target.getFullPathName().toRawUTF8()) != 0)
    {
        ::unlink (temp.getFullPathName().toRawUTF8());
        return false;
    }

    syncFolder (folder);
    return true;
}

bool canReplace (const juce::File& file, Links links)
{
    Replacement plan;

    if (! planReplacement (file, links, plan))
        return false;

    juce::File temp;
    FileDescriptor probe (createTemporary (plan.target.getParentDirectory(), 0600, temp));

    if (probe.fd < 0)
        return false;

    ::unlink (temp.getFullPathName().toRawUTF8());
    return true;
}

bool isTemporaryName (const juce::String& fileName)
{
    if (fileName.length() != temporaryPrefix.length() + temporaryDigits + temporarySuffix.length()
        || ! fileName.startsWith (temporaryPrefix) || ! fileName.endsWith (temporarySuffix))
        return false;

    return fileName.substring (temporaryPrefix.length(), temporaryPrefix.length() + temporaryDigits)
                   .containsOnly ("0123456789abcdef");
}

int removeLeftoverTemporaries (const juce::File& folder)
{
    auto* dir = ::opendir (folder.getFullPathName().toRawUTF8());

    if (dir == nullptr)
        return 0;

    int removed = 0;

    while (auto* entry = ::readdir (dir))
    {
        const auto name = juce::String::fromUTF8 (entry->d_name);

        if (! isTemporaryName (name))
            continue;

        const auto path = folder.getChildFile (name).getFullPathName();
        struct stat info;

        if (::lstat (path.toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode) && ::unlink (path.toRawUTF8()) == 0)
            ++removed;
    }

    ::closedir (dir);
    return removed;
}

int removeLeftoverTemporariesBeside (const juce::File& file)
{
    if (file.getFullPathName().isEmpty())
        return 0;

    const auto folder = file.getParentDirectory();
    const auto targetFolder = resolveLinks (file).getParentDirectory();

    return removeLeftoverTemporaries (folder)
         + (targetFolder != folder ? removeLeftoverTemporaries (targetFolder) : 0);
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
