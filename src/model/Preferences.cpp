/*
 * Finds the program folder and the preferences file, creating them when missing, and reads and
 * writes the last used document and program version kept there. storePreferences reads the old
 * bytes and parses them through SafeXml, starting from a fresh root when that fails. It then
 * updates or appends the lastUsedFile and app children, keeping other entries, and writes only
 * when the new text differs from what was read.
 */
#include "model/Preferences.h"
#include "base/Identifiers.h"
#include "base/SafeFile.h"
#include "base/SafeXml.h"

namespace trevix
{

namespace
{
    // Tags match ignoring letter case, so an existing child in another case is reused rather than
    // duplicated; the first match wins.
    juce::XmlElement* findOrAppendChild (juce::XmlElement& parent, const char* tag)
    {
        for (auto* child : parent.getChildIterator())
            if (child->getTagName().equalsIgnoreCase (tag))
                return child;

        return parent.createNewChildElement (tag);
    }
}

juce::File getAppFolder()
{
    auto folder = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                      .getChildFile (JUCE_APPLICATION_NAME_STRING);

    if (! folder.isDirectory())
        folder.createDirectory();

    return folder;
}

juce::File getPreferencesFile()
{
    auto file = getAppFolder().getChildFile ("preferences/preferences.xml");

    if (! file.existsAsFile())
        file.create();

    return file;
}

juce::String getPreferencesVersionString()
{
    return JUCE_APPLICATION_VERSION_STRING ".d";
}

juce::File readLastUsedDocument()
{
    if (auto xml = SafeXml::readFile (getPreferencesFile()))
    {
        for (auto* child : xml->getChildIterator())
        {
            if (child->getTagName().equalsIgnoreCase (PreferenceNames::lastUsedFile))
            {
                auto path = child->getStringAttribute (PreferenceNames::fullPathName);
                // A relative path would resolve against the working directory, so it gives a
                // default File instead.
                return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
            }
        }
    }

    return {};
}

StoredPreferences storePreferences (const juce::File& lastUsedDocument)
{
    auto preferencesFile = getPreferencesFile();
    juce::MemoryBlock before;
    std::unique_ptr<juce::XmlElement> xml;

    if (SafeFile::readRegularFile (preferencesFile, SafeXml::maxFileBytes, before))
        xml = SafeXml::parseText (juce::String::createStringFromData (before.getData(), (int) before.getSize()));

    // Unreadable, oversized or refused preferences start over from an empty root, so whatever else
    // they held is lost at the next write.
    if (xml == nullptr)
        xml = std::make_unique<juce::XmlElement> (PreferenceNames::root);

    findOrAppendChild (*xml, PreferenceNames::lastUsedFile)
        ->setAttribute (PreferenceNames::fullPathName, lastUsedDocument.getFullPathName());

    auto* app = findOrAppendChild (*xml, PreferenceNames::app);
    StoredPreferences stored;
    // Read before the version is overwritten; a missing attribute gives an empty string, which
    // never matches, so a first run counts as a change.
    stored.versionChanged = app->getStringAttribute (PreferenceNames::version) != getPreferencesVersionString();

    app->setAttribute (PreferenceNames::version, getPreferencesVersionString());
    // Every autosave stores the same: rewriting it would only cost a sync.
    juce::MemoryOutputStream text;
    xml->writeTo (text, {});

    // The comparison is on bytes, so text formatted differently from writeTo's output is rewritten
    // once, after which later calls match and skip the write.
    stored.written = text.getMemoryBlock() == before || SafeXml::writeFile (*xml, preferencesFile);
    return stored;
}

} // namespace trevix
