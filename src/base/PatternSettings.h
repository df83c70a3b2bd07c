#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace trevix
{

/** The eight parameters from which the step generator derives a sequence. */
struct PatternSettings
{
    int grain = 1;          // 1 Horizontal, 2 Vertical, 3 Row, 4 Column
    bool flipX = false;
    bool flipY = false;
    int repeat = 1;         // 1 means off
    int block = 1;
    bool mirrorX = false;
    bool mirrorY = false;
    bool random = false;

    static PatternSettings fromValueTree (juce::ValueTree tree);
    juce::ValueTree toValueTree() const;

    bool operator== (const PatternSettings& other) const;
    bool operator!= (const PatternSettings& other) const     { return ! operator== (other); }
};

} // namespace trevix
