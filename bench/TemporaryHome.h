#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

/** The model writes its document, preferences and achievements below HOME:
    point it at a temporary folder for the rest of the run, never at the real one.
*/
class TemporaryHome
{
public:
    static void use()
    {
        static TemporaryHome home;
    }

private:
    TemporaryHome()
    {
        if (auto* current = std::getenv ("HOME"))
            previous = current;

        folder = juce::File::createTempFile ("trevix-bench-home");
        folder.createDirectory();
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~TemporaryHome()
    {
        if (previous.isNotEmpty())
            setenv ("HOME", previous.toRawUTF8(), 1);
        else
            unsetenv ("HOME");

        folder.deleteRecursively();
    }

    juce::File folder;
    juce::String previous;
};
