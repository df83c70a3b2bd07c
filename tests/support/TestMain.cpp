#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include "ui/EmbeddedFonts.h"

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    trevix::test::failOnJuceAssertions();

    // With DISPLAY unset JUCE would connect to ":0.0", which may be a test's
    // own Xvfb, and an X connection lost when that stops ends the program.
    // A display that cannot exist keeps these tests away from X.
    ::setenv ("DISPLAY", ":4242", 1);

    // Timers, async updates and the message loop need a message manager.
    juce::ScopedJuceInitialiser_GUI juce;
    // Map labels are set in "Impact", which only the embedded faces provide.
    const trevix::ScopedEmbeddedFonts fonts;
    return RUN_ALL_TESTS();
}
