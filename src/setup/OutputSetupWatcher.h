#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <map>

namespace trevix
{

/** Polls the imported setup file and the host's preferences file once a
    second and calls onChange when either got newer. Whether the change is
    taken over is the owner's decision.
*/
class OutputSetupWatcher : public juce::Timer
{
public:
    OutputSetupWatcher() = default;
    ~OutputSetupWatcher() override;

    /** Called once per poll in which a watched file got newer. It may call
        watch() again.
    */
    std::function<void()> onChange;

    /** Forgets the files watched so far and watches the setup file and the
        "Preferences/AdvancedOutput.xml" three folders above it, polling
        every 1000 ms from now.
    */
    void watch (const juce::File& setupFile);

    void timerCallback() override;

    /** The files being watched, in path order. */
    juce::Array<juce::File> getWatchedFiles() const;

private:
    /** Each watched file with the modification time last seen (nanoseconds). */
    std::map<juce::File, juce::int64> watchedFiles;

    JUCE_DECLARE_NON_COPYABLE (OutputSetupWatcher)
};

} // namespace trevix
