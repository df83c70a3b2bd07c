/*
 * Helpers shared by the fuzzers: one temporary home per process, a way to put each input into a
 * file, and checks that abort on non-finite coordinates, which libFuzzer reports as a crash.
 */
#include "FuzzSupport.h"
#include "support/ScopedTempHome.h"

#include <cstdlib>

namespace trevix::fuzz
{
juce::File getFuzzHome()
{
    static const trevix::test::ScopedTempHome home;
    return home.getHome();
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
