#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    trevix::test::failOnJuceAssertions();

    // Timers, async updates and the message loop need a message manager.
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
