#pragma once

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

namespace trevix::test
{
/** Points HOME at a fresh temporary folder for the lifetime of the object, so
    JUCE resolves Documents and application data inside it; the folder and the
    previous HOME come back on destruction.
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

/** A file below the fixtures folder of the test sources. */
juce::File getFixture (const juce::String& relativePath);

/** Runs the message loop for the given time, so timers fire. */
void pumpMessages (int milliseconds);

/** Reads a file's bytes into a string, without any conversion. */
juce::String readBytes (const juce::File& file);

/** The names of the files and folders directly inside a folder, hidden ones
    included, sorted.
*/
juce::StringArray childNames (const juce::File& folder);
}
