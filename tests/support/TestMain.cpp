#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include "ui/EmbeddedFonts.h"

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    trevix::test::failOnJuceAssertions();

    // Timers, async updates and the message loop need a message manager.
    juce::ScopedJuceInitialiser_GUI juce;
    // Map labels are set in "Impact", which only the embedded faces provide.
    const trevix::ScopedEmbeddedFonts fonts;
    return RUN_ALL_TESTS();
}
