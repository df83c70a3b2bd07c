#include "model/FileLess.h"
#include "base/Identifiers.h"
#include "base/SafeFile.h"
#include "base/SafeXml.h"
#include "base/Versions.h"

namespace trevix
{

namespace ids = ModelIdentifiers;

namespace
{
    constexpr int autosaveDelayMs = 1000;
}

//==============================================================================
juce::File getNewDocumentFile()
{
    return getAppFolder().getChildFile (juce::String ("New") + JUCE_APPLICATION_NAME_STRING + "Document.xml");
}

juce::String getDocumentVersionString()
{
    return documentFormatVersion;
}

bool isExistingFile (const juce::File& file)
{
    return file.getFullPathName().isNotEmpty() && file.existsAsFile();
}

bool holdsUserWork (const juce::ValueTree& document)
{
    // Sequences left at their defaults are pruned, so any that remains holds
    // a step, a name, a step count, a grid or a pattern.
    return document.getChildWithName (ids::sequences).getChildWithName (ids::sequence).isValid();
}

//==============================================================================
FileLess::FileLess (const juce::String& minimum)
    : tree (ids::Trevix), minimumVersion (minimum)
{
    loadLastUsedFile();

    // What saves cut short by a kill left behind.
    for (const auto& file : { getNewDocumentFile(), getPreferencesFile(), currentFile })
        SafeFile::removeLeftoverTemporariesBeside (file);

    auto lastUsed = currentFile;
    auto document = readDocument (lastUsed);

    if (! document.isValid() && lastUsed != getNewDocumentFile())
    {
        newDocument();
        scheduleSave();
        document = readDocument (currentFile);
    }

    if (document.isValid())
        tree = document;
    else if (currentFile.getSize() > 0 && SafeFile::moveAside (currentFile).exists())
        currentFile.create(); // the empty document saved next must not replace what we could not read

    tree.setProperty (ids::version, getDocumentVersionString(), nullptr);
    savePreferences();
}

FileLess::~FileLess()
{
    stopTimer();
}

void FileLess::scheduleSave()
{
    if (! isTimerRunning())
        startTimer (autosaveDelayMs);
}

void FileLess::savePendingNow()
{
    if (isTimerRunning())
        timerCallback();
}

juce::ValueTree FileLess::getOrCreateChild (const juce::Identifier& type)
{
    auto child = tree.getChildWithName (type);

    if (! child.isValid())
    {
        child = juce::ValueTree (type);
        tree.appendChild (child, nullptr);
    }

    return child;
}

void FileLess::newDocument()
{
    tree.removeAllChildren (nullptr);
    currentFile = getNewDocumentFile();

    if (! currentFile.exists())
        currentFile.create();

    savePreferences();
}

juce::File FileLess::keepNewDocumentWork()
{
    const auto file = getNewDocumentFile();

    if (! SafeFile::isRegularFile (file) || file.getSize() == 0)
        return {};

    // What we cannot read may be the user's too.
    const auto stored = readDocument (file);

    if (stored.isValid() && ! holdsUserWork (stored))
        return {};

    return SafeFile::moveAside (file);
}

bool FileLess::isVersionSupported (const juce::String& version) const
{
    juce::StringArray parts, minimumParts;
    parts.addTokens (version, ".", {});
    minimumParts.addTokens (minimumVersion, ".", {});

    for (int i = 0; i < 3; ++i)
        if (parseVersionPart (parts[i]) < parseVersionPart (minimumParts[i]))
            return false;

    return true;
}

juce::ValueTree FileLess::readDocument (const juce::File& file) const
{
    auto xml = SafeXml::readFile (file, SafeXml::maxDocumentBytes);

    // The root tag must match exactly: hasTagName would ignore letter case.
    if (xml == nullptr || xml->getTagName() != ids::Trevix.toString())
        return {};

    if (! isVersionSupported (xml->getStringAttribute (ids::version.toString(), "1.0.0")))
        return {};

    return juce::ValueTree::fromXml (*xml);
}

void FileLess::savePreferences()
{
    if (storePreferences (currentFile))
        versionChanged = true;
}

void FileLess::loadLastUsedFile()
{
    const auto lastUsed = readLastUsedDocument();

    if (isExistingFile (lastUsed))
    {
        currentFile = lastUsed;
    }
    else
    {
        newDocument();
        scheduleSave();
    }
}

void FileLess::timerCallback()
{
    stopTimer();
    writeDocument();
    savePreferences();
}

void FileLess::writeDocument()
{
    if (auto xml = tree.createXml())
        SafeXml::writeFile (*xml, currentFile, SafeXml::maxDocumentBytes);
}

} // namespace trevix
