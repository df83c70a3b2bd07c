#include "app/DisplayCheck.h"
#include "app/HomeCheck.h"
#include "ui/TrevixApplication.h"

// What START_JUCE_APPLICATION expands to, with the home folder and the
// display checked before JUCE starts: its single-instance lock and the
// editor write files.
juce::JUCEApplicationBase* juce_CreateApplication();

juce::JUCEApplicationBase* juce_CreateApplication()
{
    return std::make_unique<trevix::TrevixApplication>().release();
}

extern "C" int main (int argc, char* argv[])
{
    if (! trevix::hasUsableHome() || ! trevix::canOpenDisplay())
        return 1;

    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    return juce::JUCEApplicationBase::main (argc, (const char**) argv);
}
