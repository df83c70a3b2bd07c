#pragma once

#include <juce_core/juce_core.h>

namespace trevix
{

/** The program was made for Windows, and some paths it builds only work the
    way Windows reads them. These helpers give the same answer on every system.
*/
namespace WindowsPaths
{
    /** The file that Windows would test or open for this path.

        Windows drops the trailing blanks of a path's last component, so a path
        written as "Tovrane/show.xml " names "Tovrane/show.xml". Keep the path
        text as it is (it is stored and shown), but pass it through this before
        any existence test, time stamp, read or write.
    */
    juce::File getFileWindowsWouldOpen (const juce::File& file);
}

} // namespace trevix
