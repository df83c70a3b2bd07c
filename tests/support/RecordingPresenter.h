#pragma once

#include "achievements/AchievementPresenter.h"

namespace trevix::test
{
/** Stands in for the banner while it lives: records every unlock it is asked
    to show ("title | description") and answers whether it found a window as
    told (yes unless windowActive is cleared).
*/
struct RecordingPresenter : public AchievementPresenter
{
    juce::StringArray shown;
    bool windowActive = true;

    RecordingPresenter()            { setCurrent (this); }
    ~RecordingPresenter() override  { setCurrent (nullptr); }

    bool showUnlocked (const juce::String& title, const juce::String& description) override
    {
        shown.add (title + " | " + description);
        return windowActive;
    }

    bool wasShown (const juce::String& title) const
    {
        for (auto& entry : shown)
            if (entry.upToFirstOccurrenceOf (" | ", false, false) == title)
                return true;

        return false;
    }

    JUCE_DECLARE_NON_COPYABLE (RecordingPresenter)
};
}
