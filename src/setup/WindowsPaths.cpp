#include "setup/WindowsPaths.h"

namespace trevix
{

namespace WindowsPaths
{
juce::File getFileWindowsWouldOpen (const juce::File& file)
{
    auto path = file.getFullPathName();
    auto end = path.length();

    while (end > 0 && path[end - 1] == ' ')
        --end;

    if (end == path.length())
        return file;

    // A name made only of blanks leaves the trailing separator, which File drops.
    return juce::File (path.substring (0, end));
}
}

} // namespace trevix
