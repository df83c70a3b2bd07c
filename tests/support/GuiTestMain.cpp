#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include "ui/EmbeddedFonts.h"

#include <cstdlib>

namespace
{
// Never called: its presence makes JUCE install its non-fatal X error handler
// instead of letting Xlib end the process on the first stray X error.
juce::JUCEApplicationBase* createNoApplication()
{
    return nullptr;
}
}

int main (int argc, char** argv)
{
    // Under CTest the tests' own Xvfb is running: use it whatever DISPLAY says.
    const juce::File displayFile (TREVIX_TEST_DISPLAY_FILE);

    if (displayFile.existsAsFile())
        setenv ("DISPLAY", displayFile.loadFileAsString().trim().toRawUTF8(), 1);

    ::testing::InitGoogleTest (&argc, argv);
    trevix::test::failOnJuceAssertions();

    juce::JUCEApplicationBase::createInstance = &createNoApplication;
    juce::ScopedJuceInitialiser_GUI juce;
    installEmbeddedFonts();

    return RUN_ALL_TESTS();
}
