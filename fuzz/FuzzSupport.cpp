#include "FuzzSupport.h"

#include <cstdlib>

namespace trevix::fuzz
{
namespace
{
    juce::File fuzzHome;

    void removeFuzzHome()
    {
        fuzzHome.deleteRecursively();
    }
}

juce::File getFuzzHome()
{
    if (fuzzHome == juce::File())
    {
        fuzzHome = juce::File::createTempFile ("trevix-fuzz-home");
        fuzzHome.createDirectory();
        setenv ("HOME", fuzzHome.getFullPathName().toRawUTF8(), 1);
        std::atexit (removeFuzzHome);
    }

    return fuzzHome;
}

void writeInput (const juce::File& file, const uint8_t* data, size_t size)
{
    file.getParentDirectory().createDirectory();

    if (! file.replaceWithData (data, size))
        abort(); // the harness itself is broken: nothing below would be exercised
}

void checkFinite (float value)
{
    if (! std::isfinite (value))
        abort();
}

void checkFinite (const PointList& points)
{
    for (auto& p : points)
    {
        checkFinite (p.x);
        checkFinite (p.y);
    }
}
}
