#include <juce_gui_basics/juce_gui_basics.h>

class TrevixStub : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override       { return JUCE_APPLICATION_NAME_STRING; }
    const juce::String getApplicationVersion() override    { return JUCE_APPLICATION_VERSION_STRING; }
    void initialise (const juce::String&) override         { quit(); }
    void shutdown() override {}
};

START_JUCE_APPLICATION (TrevixStub)
