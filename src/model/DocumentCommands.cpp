// File > New, Load and Save as: the document holder's chooser side and the
// model's commands around it.

#include "base/DialogService.h"
#include "base/DocumentText.h"
#include "model/FileLess.h"
#include "base/Identifiers.h"
#include "base/SafeFile.h"
#include "base/SafeXml.h"
#include "model/SequenceModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace trevix
{

namespace ids = ModelIdentifiers;

namespace
{
    const juce::String documentPatterns ("*.xml");

    // File > New keeps earlier work as ".bak" copies, which Load must offer too.
    const juce::String loadPatterns ("*.xml;*.bak");

    void showMessage (const juce::String& title, const juce::String& message)
    {
        if (auto* dialogs = DialogService::getCurrent())
            dialogs->showDialog (title, message, { "Ok" });
    }
}

void showEmptyFileDialog()
{
    showMessage ("Eh?", "This file appears to be empty.");
}

void showLoadErrorDialog()
{
    showMessage ("Oh no! Load error...",
                 "I couldn't read that file. Are you sure it's a valid " JUCE_APPLICATION_NAME_STRING " document?");
}

void showOlderVersionDialog()
{
    showMessage ("Whoops! Older version eror...",
                 "This file can't be loaded, because it was created using an older version and this version cannot read it.");
}

void showSaveErrorDialog (const juce::File& refused, const juce::File& current, bool workSaved)
{
    if (workSaved)
        showMessage ("Oh no! Save error...",
                     "I couldn't create " + refused.getFullPathName() + ", so your work is still saved in "
                         + current.getFullPathName() + ".");
    else
        showMessage ("Oh no! Save error...",
                     "I couldn't create " + refused.getFullPathName() + ". Your latest work is only in the editor: "
                         "saving it to " + current.getFullPathName() + " goes on trying.");
}

void showAutosaveErrorDialog (const juce::File& file)
{
    showMessage ("Oh no! Save error...",
                 "Your work could not be saved to " + file.getFullPathName() + ". It is kept in memory and "
                     "saving goes on trying; File > Save as... can put it somewhere else.");
}

void showPreferencesErrorDialog (const juce::File& preferences, const juce::File& open, const juce::File& nextStart)
{
    showMessage ("Oh no! Save error...",
                 "I couldn't record in " + preferences.getFullPathName() + " that " + open.getFullPathName()
                     + " is open, so the next start would open " + nextStart.getFullPathName()
                     + ". Saving the preferences goes on trying.");
}

juce::String getUnwrittenWorkQuestion (const juce::File& file)
{
    return "Your latest work is not in " + file.getFullPathName() + ": saving it there keeps failing. "
           "Save it somewhere else, discard it, or stay?";
}

juce::File withDocumentExtension (const juce::File& chosen)
{
    if (chosen.getFullPathName().isEmpty() || chosen.getFileExtension().isNotEmpty())
        return chosen;

    const auto withExtension = SafeFile::childOf (chosen.getParentDirectory(), chosen.getFileName() + ".xml");
    return withExtension == juce::File() || withExtension.exists() ? chosen : withExtension;
}

//==============================================================================
bool FileLess::load()
{
    // The old document's last edits belong in its own file, also when that is
    // the one chosen. A failure is told by the question below, or by the next retry.
    {
        const juce::ScopedValueSetter<bool> asking (leaving, true);
        savePendingNow();
    }

    auto* dialogs = DialogService::getCurrent();

    if (dialogs == nullptr)
        return false;

    const auto chosen = dialogs->browseForFileToOpen ("Load " JUCE_APPLICATION_NAME_STRING " document...",
                                                      getAppFolder(), loadPatterns);

    if (! chosen.has_value())
        return false;

    if (chosen->getFullPathName().isEmpty())
    {
        showEmptyFileDialog();
        return false;
    }

    // As large as the documents this program writes and opens at start.
    auto document = DocumentText::readFile (*chosen, SafeXml::maxDocumentBytes);

    // Identifiers compare with exact letter case.
    if (! document.hasType (ids::Trevix))
    {
        showLoadErrorDialog();
        return false;
    }

    if (! isVersionSupported (document.getProperty (ids::version, "1.0.0").toString()))
    {
        showOlderVersionDialog();
        return false;
    }

    // A document that no save could replace would lose every later edit.
    if (! SafeFile::canReplace (*chosen))
    {
        refuseFile (*chosen);
        return false;
    }

    // Asked only now: work discarded for a load that then did not happen
    // would stay on screen with nothing left to save it.
    const auto savesBefore = savesWritten;

    if (! mayLeaveDocument())
        return false;

    // A save into the very file chosen landed meanwhile (Save as, or a retry
    // of its own failed save): what it holds now is the work on screen, newer
    // than what was read above.
    if (currentFile == *chosen && savesWritten != savesBefore)
    {
        savePreferences();
        return true;
    }

    tree = document;
    prepareText();
    currentFile = *chosen;
    discardUnwrittenWork();     // the tree is what the file holds
    savePreferences();
    return true;
}

void FileLess::saveAs()
{
    auto* dialogs = DialogService::getCurrent();

    if (dialogs == nullptr)
        return;

    const auto chosen = dialogs->browseForFileToSave ("Save file as...", getAppFolder(), documentPatterns);

    if (! chosen.has_value())
        return;

    const auto file = withDocumentExtension (*chosen);

    // Every later autosave would fail silently on a file that no save can replace.
    if (! SafeFile::canReplace (file) || ! (SafeFile::isRegularFile (file) || file.create()))
    {
        refuseFile (file);
        return;
    }

    // An earlier save still on its way to the old file lands there first.
    waitForWrites();
    currentFile = file;

    // At once: a second Save as within the autosave's second would leave this file empty.
    scheduleSave();
    savePendingNow();
}

void FileLess::refuseFile (const juce::File& refused)
{
    // Whether the work is safe is known only once a save on its way has landed.
    {
        const juce::ScopedValueSetter<bool> asking (leaving, true);
        savePendingNow();
    }

    const bool workSaved = ! hasUnwrittenWork();

    // This message tells the failure of those saves.
    if (! workSaved)
        failureReported = true;

    showSaveErrorDialog (refused, currentFile, workSaved);
}

//==============================================================================
void SequenceModel::newDocument()
{
    if (! document.mayLeaveDocument())
        return;

    document.keepNewDocumentWork();
    document.newDocument();

    // With nothing to import the views would still point into the old document.
    if (! loadOutputSetup())
        resetSelection();

    achievements.progress (Achievements::doubleDigits);
    achievements.progress (Achievements::tripleDigits);
}

void SequenceModel::open()
{
    const bool loaded = document.load();

    if (! loadOutputSetup() && loaded)
        resetSelection();
}

void SequenceModel::saveAs()
{
    achievements.progress (Achievements::trustTheProcess);
    document.saveAs();
}

juce::PopupMenu buildBaseFileMenu()
{
    juce::PopupMenu menu;
    menu.addItem (1, "New");
    menu.addSeparator();
    menu.addItem (2, "Load");
    menu.addItem (3, "Save as...");
    menu.addSeparator();
    menu.addItem (4, "v" JUCE_APPLICATION_VERSION_STRING, false);
    return menu;
}

juce::PopupMenu SequenceModel::getFileMenu() const
{
    juce::PopupMenu menu;
    const auto base = buildBaseFileMenu();
    int copied = 0;

    for (juce::PopupMenu::MenuItemIterator it (base); it.next();)
    {
        const auto& item = it.getItem();

        if (item.isSeparator)
        {
            menu.addSeparator();
            continue;
        }

        if (++copied == 4)
        {
            menu.addItem (4, "Export Inputmap");
            menu.addItem (5, "Export Outputmap");
            menu.addSeparator();
        }

        menu.addItem (copied == 4 ? 6 : copied, item.text, item.isEnabled, item.isTicked);
    }

    return menu;
}

} // namespace trevix
