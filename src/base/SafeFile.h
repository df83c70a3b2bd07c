#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace trevix
{

/** Reading and replacing whole files without trusting what the file system
    reports: a reader that takes only regular files and never reads more than
    it was allowed, and a writer that accounts for every byte before the new
    file takes the old one's place.
*/
namespace SafeFile
{
    /** The most any file but the document is read whole: setups, show files,
        preferences, achievements, the maps' logo.
    */
    constexpr juce::int64 maxFileBytes = 64 * 1024 * 1024;

    /** Reads a regular file whole into data. False, with data untouched, when
        the file is missing, not a regular file (a folder, a FIFO, a device), or
        holds more than maxBytes, whatever size it claimed.
    */
    bool readRegularFile (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& data);

    /** True when the file is a regular file (symbolic links followed) that
        holds exactly these bytes. Compared piece by piece, reading no more
        than one byte beyond numBytes; false when it cannot be read.
    */
    bool holdsExactly (const juce::File& file, const void* data, size_t numBytes);

    /** The file of that name in the folder. Unlike juce::File's own joins, a
        name starting with "~" stays a name in the folder instead of a path
        from a home folder. A default File when the folder has no absolute
        path or the name is no single name: empty, ".", "..", or holding a "/".
    */
    juce::File childOf (const juce::File& folder, const juce::String& name);

    /** True when the path names a regular file (symbolic links followed). */
    bool isRegularFile (const juce::File& file);

    /** What a save does with a symbolic link where the file should be. */
    enum class Links
    {
        writeThrough,   ///< the link stays and its target receives the content
        replace         ///< the link itself is replaced by the new file; its target is never touched
    };

    /** Replaces the file's content with the bytes: written to a temporary
        sibling, checked for its length and synced, then renamed over the file.
        An existing file keeps its permissions. False, with the old file intact,
        when any byte could not be written, when what is there is no regular
        file, or when its permissions forbid writing it (see canReplace).
    */
    bool replaceWithData (const juce::File& file, const void* data, size_t numBytes,
                          Links links = Links::writeThrough);

    /** True when replaceWithData would be allowed to replace the file: what is
        there (if anything) is a regular file whose permissions let this user
        write it, and a temporary file can be created in its folder (one is
        made and removed to find out). For root, whom the system lets write
        anything, a file that no one may write counts as read-only.
    */
    bool canReplace (const juce::File& file, Links links = Links::writeThrough);

    /** True for the names the writer gives its temporary files, and only those. */
    bool isTemporaryName (const juce::String& fileName);

    /** Removes what a save that was cut short left in the folder: regular
        files whose names isTemporaryName accepts, nothing else. Returns how
        many were removed.
    */
    int removeLeftoverTemporaries (const juce::File& folder);

    /** removeLeftoverTemporaries for the folder where saves of this file put
        their temporary files: its own, or its link target's.
    */
    int removeLeftoverTemporariesBeside (const juce::File& file);

    /** Moves a file that holds something unreadable aside (".bak", numbered
        when taken) so that no later save writes over it. Returns the new place,
        or a default File when nothing was moved.
    */
    juce::File moveAside (const juce::File& file);

    /** The system call that writes to a file descriptor, as the writer uses it. */
    using WriteFunction = std::function<long (int fd, const void* data, size_t numBytes)>;

    /** Makes the writer use another write call while it lives, so a test can
        play a full disk or an interrupted call. Not thread-safe; tests only.
    */
    class ScopedWriteFunction
    {
    public:
        explicit ScopedWriteFunction (WriteFunction replacement);
        ~ScopedWriteFunction();

        /** The real write call, for replacements that pass bytes on. */
        static long systemWrite (int fd, const void* data, size_t numBytes);

    private:
        WriteFunction previous;

        JUCE_DECLARE_NON_COPYABLE (ScopedWriteFunction)
    };
}

} // namespace trevix
