#pragma once

#include "achievements/AchievementList.h"
#include "base/Screen.h"

#include <optional>

namespace trevix
{

/** Which achievement each of the model's events counts. The model reports
    what happened; the rules decide what it is worth and count it in the list.
*/
class AchievementRules
{
public:
    /** The session starts now (for the running-time achievement). */
    explicit AchievementRules (AchievementList& list);

    void screensRead (const juce::Array<Screen>& screens, int totalSliceCount);
    void canvasSizeRead (juce::Point<int> size);
    void lastStepSet (int last);
    void stepAdded();
    void sequenceNamed (const juce::String& name);
    void stepCopiedAround (int distance);
    void sliceEnabledSet (bool enabled, bool countIt);

    /** A click on a slice of the preview; litInStep is the size of the current
        step after the click.
    */
    void sliceClicked (const Slice& slice, int litInStep, int totalSliceCount);

    void sequenceSelected (int sequence);

    /** After every edit, with the document's "sequences" node. */
    void documentChanged (const juce::ValueTree& sequences);

    void setupReimported();

private:
    AchievementList& achievements;
    std::optional<juce::int64> lastClickedSliceId;
    juce::int64 sessionStartMs;

    JUCE_DECLARE_NON_COPYABLE (AchievementRules)
};

} // namespace trevix
