#include "support/TestSupport.h"

#include <cstdlib>

namespace trevix::test
{
ScopedTempHome::ScopedTempHome()
{
    if (auto* current = std::getenv ("HOME"))
    {
        hadHome = true;
        previousHome = current;
    }

    home = juce::File::createTempFile ("trevix-home");
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
}

ScopedTempHome::~ScopedTempHome()
{
    if (hadHome)
        setenv ("HOME", previousHome.toRawUTF8(), 1);
    else
        unsetenv ("HOME");

    home.deleteRecursively();
}

juce::File ScopedTempHome::getDocuments() const
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
}

juce::File ScopedTempHome::getAppData() const
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
}

juce::File getFixture (const juce::String& relativePath)
{
    return juce::File (TREVIX_FIXTURES_DIR).getChildFile (relativePath);
}

void pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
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
