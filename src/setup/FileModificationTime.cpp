/*
 * Gives a file's modification time in nanoseconds, taken from stat on Linux, BSD and macOS and
 * from JUCE's millisecond time on other platforms.
 */
#include "setup/FileModificationTime.h"

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
 #include <sys/stat.h>
#endif

namespace trevix
{

juce::int64 getPreciseModificationTime (const juce::File& file)
{
    constexpr juce::int64 nanosPerSecond = 1000000000;

   #if JUCE_LINUX || JUCE_BSD || JUCE_MAC
    struct stat info;

    // An empty path or a failed stat gives 0.
    if (file.getFullPathName().isEmpty() || stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return 0;

    #if JUCE_MAC
     const auto& modified = info.st_mtimespec;
    #else
     const auto& modified = info.st_mtim;
    #endif

    return (juce::int64) modified.tv_sec * nanosPerSecond + (juce::int64) modified.tv_nsec;
   #else
    // Milliseconds times one million, so precision stays at whole milliseconds.
    return file.getLastModificationTime().toMilliseconds() * (nanosPerSecond / 1000);
   #endif
}

} // namespace trevix
