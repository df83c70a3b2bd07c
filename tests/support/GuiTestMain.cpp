#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include "ui/EmbeddedFonts.h"

#include <cstdlib>

// In a sanitizer build (the asan preset): no LeakSanitizer here. JUCE loads the
// X11 libraries itself and unloads them at exit, so what they keep for the
// process's life is reported from an unknown module and cannot be told apart
// or suppressed. JUCE's leak detector still checks every class of ours; the
// tests without a display keep LeakSanitizer.
extern "C" __attribute__ ((used)) const char* __asan_default_options()
{
    return "detect_leaks=0";
}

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
    const trevix::ScopedEmbeddedFonts fonts;

    return RUN_ALL_TESTS();
}
