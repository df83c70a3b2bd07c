#include "setup/OutputSetupWatcher.h"
#include "setup/FileModificationTime.h"

namespace trevix
{

OutputSetupWatcher::~OutputSetupWatcher()
{
    stopTimer();
}

void OutputSetupWatcher::watch (const juce::File& setupFile)
{
    watchedFiles.clear();
    watchedFiles[setupFile] = getPreciseModificationTime (setupFile);

    // For a host preset this is the host's preferences file, which names the
    // current preset; for other setup files it is normally absent.
    auto preferences = setupFile.getParentDirectory().getParentDirectory().getParentDirectory()
                                .getChildFile ("Preferences/AdvancedOutput.xml");
    watchedFiles[preferences] = getPreciseModificationTime (preferences);

    startTimer (1000);
}

void OutputSetupWatcher::timerCallback()
{
    bool changed = false;

    for (auto& [file, recorded] : watchedFiles)
    {
        auto current = getPreciseModificationTime (file);

        if (current > recorded)
        {
            recorded = current;
            changed = true;
        }
    }

    // Only after the loop: the owner may call watch() again, which rebuilds the map.
    if (changed && onChange != nullptr)
        onChange();
}

juce::Array<juce::File> OutputSetupWatcher::getWatchedFiles() const
{
    juce::Array<juce::File> files;

    for (auto& entry : watchedFiles)
        files.add (entry.first);

    return files;
}

} // namespace trevix
