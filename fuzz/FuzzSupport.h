#pragma once

#include "base/ModelTypes.h"

/** libFuzzer's entry point, which every fuzzer defines. */
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

namespace trevix::fuzz
{
    /** Points HOME at a fresh temporary folder the first time it is called, so
        every file a fuzzer writes or reads stays inside it; the folder is
        removed when the process exits normally.
    */
    juce::File getFuzzHome();

    /** Replaces the file's content with the input bytes, creating its folders. */
    void writeInput (const juce::File& file, const uint8_t* data, size_t size);

    /** Stops the run when a point could still break a float-to-int conversion. */
    void checkFinite (const PointList& points);
    void checkFinite (float value);
}
