/*
 * Swaps HOME for a fresh temporary folder while the object lives, first noting whether HOME was
 * set at all. Documents and application data are looked up through JUCE against whatever HOME is
 * at the time.
 */
#include "support/ScopedTempHome.h"

#include <cstdlib>

namespace trevix::test
{
ScopedTempHome::ScopedTempHome()
{
    if (auto* current = std::getenv ("HOME"))
    {
        hadHome = true;
        previousHome = current;
    }

    home = juce::File::createTempFile ("trevix-home");
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
}

ScopedTempHome::~ScopedTempHome()
{
    // With no earlier HOME the variable is removed rather than set to something.
    if (hadHome)
        setenv ("HOME", previousHome.toRawUTF8(), 1);
    else
        unsetenv ("HOME");

    home.deleteRecursively();
}

juce::File ScopedTempHome::getDocuments() const
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
}

juce::File ScopedTempHome::getAppData() const
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
}
}
