#include "support/TestSupport.h"

namespace trevix::test
{
juce::File getFixture (const juce::String& relativePath)
{
    return juce::File (TREVIX_FIXTURES_DIR).getChildFile (relativePath);
}

void pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

bool pumpUntil (std::function<bool()> condition, int deadlineMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) deadlineMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;

        pumpMessages (5);
    }

    return true;
}

juce::String readBytes (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block.toString();
}

juce::StringArray childNames (const juce::File& folder)
{
    juce::StringArray names;

    for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
        names.add (file.getFileName());

    names.sort (false);
    return names;
}
}
