#pragma once

#include <juce_core/juce_core.h>

namespace trevix::test
{
/** Points HOME at a fresh temporary folder for the lifetime of the object, so
    JUCE resolves Documents and application data inside it; the folder is
    removed and the previous HOME comes back on destruction. Shared by the
    tests, the benchmarks and the fuzzers, none of which may touch the real home.
*/
class ScopedTempHome
{
public:
    ScopedTempHome();
    ~ScopedTempHome();

    juce::File getHome() const              { return home; }
    juce::File getDocuments() const;
    juce::File getAppData() const;

private:
    juce::File home;
    juce::String previousHome;
    bool hadHome = false;

    JUCE_DECLARE_NON_COPYABLE (ScopedTempHome)
};
}
