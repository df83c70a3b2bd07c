#pragma once

#include "base/Slice.h"

namespace trevix
{

/** One output screen of the host, with its slices in stored order. */
struct Screen
{
    juce::int64 uniqueId = 0;
    juce::String name;
    juce::Array<Slice> slices;
    bool enabled = false;
    int width = 0;
    int height = 0;

    static Screen fromValueTree (juce::ValueTree tree);
    juce::ValueTree toValueTree() const;
};

} // namespace trevix
