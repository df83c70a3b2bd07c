#pragma once

#include <juce_core/juce_core.h>

namespace trevix
{

/** One achievement: its counter, its unlocked flag and the texts of its banner.

    A plain value; the program's 24 are constants (see AchievementTable.h) and
    the counting happens on the copies an AchievementList holds.
*/
class Achievement
{
public:
    /** The id is the title's hash, so it is also the key in the achievements file. */
    Achievement (const juce::String& title, const juce::String& description,
                 int threshold, bool perSession);

    /** Counts one event. At the threshold the next event unlocks, but only
        when the banner finds an active window; otherwise nothing changes and
        a later event tries again.
    */
    void progress();

    /** Sets the count to 0 in memory; the file follows at the next save. */
    void resetCount()                               { count = 0; }

    /** Writes this achievement's state into the achievements file. */
    void save() const;

    /** Takes the state from an "achievement" element; per-run counts restart at 0. */
    void loadFromXml (const juce::XmlElement& element);

    /** A copy of the constant with that id, or nullptr. */
    static std::unique_ptr<Achievement> createById (int id);

    int getId() const noexcept                      { return id; }
    bool isTriggered() const noexcept               { return triggered; }
    int getCount() const noexcept                   { return count; }
    bool isPerSession() const noexcept              { return perSession; }
    int getThreshold() const noexcept               { return threshold; }
    const juce::String& getTitle() const noexcept   { return title; }
    const juce::String& getDescription() const noexcept { return description; }

private:
    int id;
    bool triggered = false;
    int count = 0;
    bool perSession;
    int threshold;
    juce::String title;
    juce::String description;

    JUCE_LEAK_DETECTOR (Achievement)
};

/** The id attribute of an element of the achievements file (missing: 0). */
int readAchievementId (const juce::XmlElement& element);

/** "Trevix/achievements.xml" in the user's application-data folder, created
    empty (with its folder) when it does not exist.
*/
juce::File getAchievementsFile();

} // namespace trevix
