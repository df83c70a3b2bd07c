#pragma once

#include "achievements/AchievementPresenter.h"

#include <juce_core/juce_core.h>

namespace trevix::test
{
/** Stands in for the banner while it lives: every unlock finds a window and
    its title is recorded.
*/
struct RecordingPresenter : public AchievementPresenter
{
    juce::StringArray shown;

    RecordingPresenter()            { setCurrent (this); }
    ~RecordingPresenter() override  { setCurrent (nullptr); }

    bool showUnlocked (const juce::String& title, const juce::String&) override
    {
        shown.add (title);
        return true;
    }
};
}
