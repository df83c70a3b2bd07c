/*
 * Builds this run's achievement list from the achievements file and hands out entries for
 * counting. The constructor first clears temporaries left by an interrupted save, then adds every
 * element whose id matches a table constant. getOrAdd appends a copy of a constant the first time
 * it is counted or reset; a file holding the same id twice gives two entries, and getOrAdd returns
 * the first.
 */
#include "achievements/AchievementList.h"
#include "base/SafeFile.h"
#include "base/SafeXml.h"

namespace trevix
{

AchievementList::AchievementList()
{
    // What a save cut short by a kill left behind.
    SafeFile::removeLeftoverTemporariesBeside (getAchievementsFile());

    auto root = SafeXml::readFile (getAchievementsFile());

    if (root == nullptr)
        return;

    for (auto* element : root->getChildIterator())
    {
        if (auto achievement = Achievement::createById (readAchievementId (*element)))
        {
            achievement->loadFromXml (*element);
            add (std::move (achievement));
        }
    }
}

Achievement* AchievementList::getOrAdd (Achievement achievement)
{
    for (auto* entry : *this)
        if (entry->getId() == achievement.getId())
            return entry;

    return add (std::make_unique<Achievement> (std::move (achievement)));
}

void AchievementList::progress (Achievements::Index index)
{
    getOrAdd (Achievements::get (index))->progress();
}

void AchievementList::resetCount (Achievements::Index index)
{
    getOrAdd (Achievements::get (index))->resetCount();
}

} // namespace trevix
