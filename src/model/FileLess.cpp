#include "model/FileLess.h"
#include "base/DialogService.h"
#include "base/DocumentText.h"
#include "base/Identifiers.h"
#include "base/SafeFile.h"
#include "base/SafeXml.h"
#include "base/Versions.h"

#include <new>

namespace trevix
{

namespace ids = ModelIdentifiers;

namespace
{
    constexpr int autosaveDelayMs = 1000;

    // After quitting no message can be shown any more.
    bool isQuitting()
    {
        auto* messages = juce::MessageManager::getInstanceWithoutCreating();
        return messages != nullptr && messages->hasStopMessageBeenSent();
    }
}

//==============================================================================
juce::File getNewDocumentFile()
{
    return getAppFolder().getChildFile (juce::String ("New") + JUCE_APPLICATION_NAME_STRING + "Document.xml");
}

juce::File getUnsavedWorkFile()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
               .getChildFile (JUCE_APPLICATION_NAME_STRING "/Unsaved" JUCE_APPLICATION_NAME_STRING "Document.xml");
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
        armAutosave();
        document = readDocument (currentFile);
    }

    if (document.isValid())
        tree = document;
    else if (currentFile.getSize() > 0 && SafeFile::moveAside (currentFile).exists())
        currentFile.create(); // the empty document saved next must not replace what we could not read

    tree.setProperty (ids::version, getDocumentVersionString(), nullptr);
    prepareText();
    savePreferences();
}

FileLess::~FileLess()
{
    stopTimer();
}

void FileLess::scheduleSave()
{
    ++changes;
    armAutosave();
}

void FileLess::armAutosave()
{
    if (! isTimerRunning())
        startTimer (autosaveDelayMs);
}

bool FileLess::mayLeaveDocument()
{
    // The question tells of a failure here or while it is up, and more.
    const juce::ScopedValueSetter<bool> asking (leaving, true);
    savePendingNow();

    while (hasUnwrittenWork())
    {
        auto* dialogs = DialogService::getCurrent();

        // Quitting already (a signal): the end keeps a copy instead.
        if (dialogs == nullptr || isQuitting())
            return false;

        questionOnScreen = getUnwrittenWorkQuestion (currentFile);
        const auto answer = dialogs->showDialog ("Wait! Unsaved work...", questionOnScreen,
                                                 { "Save as...", "Discard", "Stay" });
        questionOnScreen.clear();

        // A retry may have written it while the question was up.
        if (! hasUnwrittenWork())
            return true;

        if (answer == 0)
        {
            saveAs();
            continue;
        }

        if (answer == 1)
        {
            discardUnwrittenWork();
            return true;
        }

        return false;
    }

    return true;
}

void FileLess::discardUnwrittenWork()
{
    stopTimer();
    writtenChanges = changes;
}

juce::File FileLess::saveBeforeEnd()
{
    savePendingNow();

    if (! hasUnwrittenWork())
        return {};

    auto copy = getUnsavedWorkFile();

    // An earlier run's copy may hold work of its own.
    if (copy.exists())
        copy = copy.getNonexistentSibling (false);

    try
    {
        juce::MemoryBlock text (lastTextSize + 65536);

        if (! copy.getParentDirectory().createDirectory()
            || ! textWriter.write (tree, text)
            || ! SafeFile::replaceWithData (copy, text.getData(), text.getSize()))
            return {};
    }
    catch (const std::bad_alloc&)
    {
        return {};
    }

    return copy;
}

void FileLess::savePendingNow()
{
    startPendingSave();
    waitForWrites();
}

void FileLess::startPendingSave()
{
    if (isTimerRunning())
        timerCallback();
}

void FileLess::waitForWrites()
{
    writer.waitUntilDone();
    cancelPendingUpdate();
    handleWriteResults();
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
    waitForWrites();
    tree.removeAllChildren (nullptr);
    currentFile = getNewDocumentFile();
    writtenChanges = changes;   // nothing of the user's is left to write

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
    auto document = DocumentText::readFile (file, SafeXml::maxDocumentBytes);

    // Identifiers compare with exact letter case.
    if (! document.hasType (ids::Trevix)
        || ! isVersionSupported (document.getProperty (ids::version, "1.0.0").toString()))
        return {};

    return document;
}

void FileLess::savePreferences()
{
    const auto stored = storePreferences (currentFile);

    if (stored.versionChanged)
        versionChanged = true;

    if (stored.written)
    {
        preferencesFailureReported = false;
        return;
    }

    // Tried again with the document's retries.
    armAutosave();

    if (preferencesFailureReported)
        return;

    // Only a wrong document at the next start is worth a word.
    const auto nextStart = getNextStartDocument();

    if (nextStart == currentFile || isQuitting())
        return;

    preferencesFailureReported = true;
    showPreferencesErrorDialog (getPreferencesFile(), currentFile, nextStart);
}

juce::File FileLess::getNextStartDocument() const
{
    const auto lastUsed = readLastUsedDocument();

    if (lastUsed == currentFile)
        return lastUsed;

    // The start passes over what it would refuse, as it did in this run.
    return isExistingFile (lastUsed) && readDocument (lastUsed).isValid() ? lastUsed : getNewDocumentFile();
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

void FileLess::prepareText()
{
    // Made once while the document loads, so that every save after an edit
    // makes again only what changed.
    try
    {
        juce::MemoryBlock text (lastTextSize + 65536);

        if (textWriter.write (tree, text))
            lastTextSize = text.getSize();
    }
    catch (const std::bad_alloc&)
    {
        // Only a head start: the save makes it all the same.
    }
}

void FileLess::handleAsyncUpdate()
{
    handleWriteResults();
}

void FileLess::writeDocument()
{
    juce::MemoryBlock text;

    try
    {
        // Room for what the last save took, so a large text is not copied while it grows.
        text.setSize (lastTextSize + 65536);

        if (! textWriter.write (tree, text))
            return;
    }
    catch (const std::bad_alloc&)
    {
        // Failed like a write: told, tried again, the work kept in memory.
        saveFinished (currentFile, false, changes);
        return;
    }

    lastTextSize = text.getSize();

    // The readers would refuse a larger file.
    if ((juce::int64) text.getSize() > SafeXml::maxDocumentBytes)
        saveFinished (currentFile, false, changes);
    else
        writer.write (currentFile, std::move (text), changes);
}

void FileLess::handleWriteResults()
{
    for (auto& result : writer.takeResults())
        saveFinished (result.file, result.written, result.tag);
}

void FileLess::saveFinished (const juce::File& file, bool written, juce::uint64 change)
{
    if (written)
    {
        failureReported = false;

        if (file == currentFile)
        {
            writtenChanges = juce::jmax (writtenChanges, change);
            ++savesWritten;
        }

        if (questionOnScreen.isNotEmpty() && ! hasUnwrittenWork())
            if (auto* dialogs = DialogService::getCurrent())
                dialogs->dismissDialog (questionOnScreen);

        return;
    }

    // The work stays in memory; the next change or this retry writes it.
    if (file == currentFile)
        armAutosave();

    if (isQuitting())
        return;

    // Once per run of failures, also while the message is still on screen.
    if (! failureReported && ! leaving)
    {
        failureReported = true;
        showAutosaveErrorDialog (file);
    }
}

} // namespace trevix
