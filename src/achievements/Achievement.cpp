#include "achievements/Achievement.h"
#include "achievements/AchievementPresenter.h"
#include "achievements/AchievementTable.h"
#include "base/Identifiers.h"
#include "base/SafeFile.h"
#include "base/SafeXml.h"
#include "base/Versions.h"

namespace trevix
{

namespace names = AchievementNames;

namespace
{
    // The file may have been edited by hand: read numbers without the signed
    // overflow of juce's own parser (it negates INT_MIN).
    int readIntAttribute (const juce::XmlElement& element, const char* name)
    {
        return parseVersionPart (element.getStringAttribute (name));
    }
}

//==============================================================================
Achievement::Achievement (const juce::String& titleToUse, const juce::String& descriptionToUse,
                          int thresholdToUse, bool isPerSession)
    : id (titleToUse.hashCode()),
      perSession (isPerSession),
      threshold (thresholdToUse),
      title (titleToUse),
      description (descriptionToUse)
{
}

void Achievement::progress()
{
    if (triggered)
        return;

    if (count < threshold)
    {
        ++count;
        save();
        return;
    }

    // The unlocking event is not counted; without a window it is as if it never happened.
    auto* presenter = AchievementPresenter::getCurrent();

    if (presenter == nullptr || ! presenter->showUnlocked (title, description))
        return;

    triggered = true;
    save();
}

void Achievement::save() const
{
    auto file = getAchievementsFile();
    auto root = SafeXml::readFile (file);

    if (root == nullptr)
    {
        // What we cannot read may still be the user's progress: keep it aside
        // rather than write over it, and write nothing when even that fails.
        if (file.existsAsFile() && file.getSize() > 0 && ! SafeFile::moveAside (file).existsAsFile())
            return;

        root = std::make_unique<juce::XmlElement> (names::root);
    }

    juce::XmlElement* element = nullptr;

    for (auto* child : root->getChildIterator())
        if (readAchievementId (*child) == id)
            element = child;

    if (element == nullptr)
    {
        element = root->createNewChildElement (names::achievement);
        element->setAttribute (names::id, id);
    }

    element->setAttribute (names::count, count);
    element->setAttribute (names::triggered, triggered ? 1 : 0);
    element->setAttribute (names::title, title);

    SafeXml::writeFile (*root, file);
}

void Achievement::loadFromXml (const juce::XmlElement& element)
{
    triggered = element.getBoolAttribute (names::triggered, false);
    count = perSession ? 0 : readIntAttribute (element, names::count);
}

std::unique_ptr<Achievement> Achievement::createById (int idToFind)
{
    for (auto& achievement : Achievements::getAll())
        if (achievement.id == idToFind)
            return std::make_unique<Achievement> (achievement);

    return {};
}

//==============================================================================
int readAchievementId (const juce::XmlElement& element)
{
    return readIntAttribute (element, names::id);
}

juce::File getAchievementsFile()
{
    juce::File file (juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getFullPathName()
                     + "/" JUCE_APPLICATION_NAME_STRING "/achievements.xml");

    if (! file.exists())
        file.create();

    return file;
}

} // namespace trevix
