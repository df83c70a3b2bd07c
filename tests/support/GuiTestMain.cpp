#include <gtest/gtest.h>
#include "ui/EmbeddedFonts.h"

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
    ::testing::InitGoogleTest (&argc, argv);

    juce::JUCEApplicationBase::createInstance = &createNoApplication;
    juce::ScopedJuceInitialiser_GUI juce;
    trevix::installEmbeddedFonts();

    return RUN_ALL_TESTS();
}
