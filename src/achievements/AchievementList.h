#pragma once

#include "achievements/AchievementTable.h"

namespace trevix
{

/** The achievements the file knew at start or that were counted since, in
    that order. The model owns one and counts every event through it.
*/
class AchievementList : public juce::OwnedArray<Achievement>
{
public:
    /** Restores the list from the achievements file; entries with an unknown
        id are skipped, and a file that cannot be read gives an empty list.
    */
    AchievementList();

    /** The first entry with the same id, or a copy of the given one appended. */
    Achievement* getOrAdd (Achievement achievement);

    /** Counts one event of an achievement. */
    void progress (Achievements::Index index);

    /** Sets an achievement's count back to 0. */
    void resetCount (Achievements::Index index);

private:
    JUCE_DECLARE_NON_COPYABLE (AchievementList)
};

} // namespace trevix
