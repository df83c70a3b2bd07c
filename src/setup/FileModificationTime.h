#pragma once

#include <juce_core/juce_core.h>

namespace trevix
{

/** A file's last-modification time in nanoseconds since 1 January 1970, or 0
    when the file does not exist or its times cannot be read.

    JUCE gives these times in whole seconds on Linux, which hides a rewrite made
    within the same second; this reads them at the file system's own precision.
*/
juce::int64 getPreciseModificationTime (const juce::File& file);

} // namespace trevix
