#include "achievements/AchievementList.h"
#include "model/SafeXml.h"

AchievementList::AchievementList()
{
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

void AchievementList::progress (const juce::String& title)
{
    if (auto* entry = getOrAddTitle (title))
        entry->progress();
}

void AchievementList::resetCount (Achievements::Index index)
{
    getOrAdd (Achievements::get (index))->resetCount();
}

void AchievementList::resetCount (const juce::String& title)
{
    if (auto* entry = getOrAddTitle (title))
        entry->resetCount();
}

Achievement* AchievementList::getOrAddTitle (const juce::String& title)
{
    auto* constant = findAchievementByTitle (title);
    jassert (constant != nullptr); // not one of the 24 titles

    return constant != nullptr ? getOrAdd (*constant) : nullptr;
}
