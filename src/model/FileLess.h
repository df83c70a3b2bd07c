#pragma once

#include "base/DocumentText.h"
#include "base/DocumentWriter.h"
#include "model/Preferences.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

namespace juce { class PopupMenu; }

namespace trevix
{

/** The document format this program writes into the root of every document. */
inline constexpr const char* documentFormatVersion = "3.2.2";

/** The oldest document format the program reads. */
inline constexpr const char* oldestDocumentFormatVersion = "3.0.0";

/** Keeps the document tree together with the file it is saved in, writes it
    one second after a change, and keeps the preferences (Preferences.h), which
    remember the last used document and the program version seen before, in step.

    The text of a save is made on the message thread; syncing and renaming it
    into place happens on a writer thread, in order. Whatever must find the
    file on disk (quit, New, Load, Save as) waits for that thread first. A
    failed save is told once per run of failures and tried again a second
    later, until one succeeds; quit, New and Load ask before they leave work
    behind that no save has written. Preferences that cannot record the open
    document are told and tried again the same way.
*/
class FileLess : private juce::Timer,
                 private juce::AsyncUpdater
{
public:
    explicit FileLess (const juce::String& minimumVersion);
    ~FileLess() override;

    /** Arms the one-second autosave unless it is already armed. */
    void scheduleSave();

    /** Writes an armed autosave at once (used before quitting, New and Load)
        and returns once every save is on disk or has failed.
    */
    void savePendingNow();

    /** The message thread's part of an armed autosave: makes the text and
        hands it to the writer thread, without waiting for it.
    */
    void startPendingSave();

    /** Returns once the saves already handed to the writer thread are done. */
    void waitForWrites();

    /** True while a save is armed or not yet on disk. */
    bool isSavePending() const                      { return isTimerRunning() || writer.isBusy(); }

    /** True while the document holds a change that no save has put into its
        file yet: set by every change, cleared only when the save holding the
        latest one has succeeded.
    */
    bool hasUnwrittenWork() const noexcept          { return writtenChanges < changes; }

    /** Before quitting, New and Load: writes an armed save; when work is still
        in no file, asks whether to save it elsewhere, discard it or stay,
        while saving goes on trying (a save that succeeds meanwhile closes the
        question). True when the caller may go on with the document.
    */
    bool mayLeaveDocument();

    /** Where the caller has decided to go on without the work no save wrote. */
    void discardUnwrittenWork();

    /** When the program ends: writes an armed save, and work that is still in
        no file to a copy beside the achievements (getUnsavedWorkFile, numbered
        when taken), as no one can be asked any more. Returns that copy, or a
        default File when none was needed or it could not be written.
    */
    juce::File saveBeforeEnd();

    /** The first child of the root with that type, appended when missing. */
    juce::ValueTree getOrCreateChild (const juce::Identifier& type);

    /** Empties the document and points it at the new-document file. */
    void newDocument();

    /** Before File > New empties the new-document file: moves it aside
        (SafeFile::moveAside) when it holds work of the user's, or anything that cannot
        be read. Returns the new place, or a default File when nothing was moved.
    */
    juce::File keepNewDocumentWork();

    /** File > Load: asks for a document and takes it when it passes the
        version gate and mayLeaveDocument lets it; otherwise says why and
        changes nothing. True when a document was loaded.
    */
    bool load();

    /** File > Save as...: makes the chosen file the document's file and
        writes the document to it at once. A file that cannot be created is refused.
    */
    void saveAs();

    bool isVersionSupported (const juce::String& version) const;
    bool hasVersionChanged() const                  { return versionChanged; }

    void savePreferences();
    void loadLastUsedFile();

    juce::ValueTree getTree() const                 { return tree; }
    juce::File getCurrentFile() const               { return currentFile; }

    /** Reads a document file; an invalid tree unless it passes the version gate. */
    juce::ValueTree readDocument (const juce::File& file) const;


protected:
    juce::ValueTree tree;
    juce::File currentFile;
    bool versionChanged = false;
    juce::String minimumVersion;

private:
    void timerCallback() override;
    void handleAsyncUpdate() override;
    void writeDocument();
    void prepareText();
    void handleWriteResults();
    void saveFinished (const juce::File& file, bool written, juce::uint64 change);
    void armAutosave();

    void refuseFile (const juce::File& refused);
    juce::File getNextStartDocument() const;

    bool failureReported = false, preferencesFailureReported = false;
    juce::uint64 changes = 0, writtenChanges = 0;
    juce::uint64 savesWritten = 0;          // into the document's own file
    juce::String questionOnScreen;
    bool leaving = false;
    size_t lastTextSize = 0;
    DocumentText::CachedWriter textWriter;
    DocumentWriter writer { [this] { triggerAsyncUpdate(); } };

    JUCE_DECLARE_NON_COPYABLE (FileLess)
};

/** The new-document file in the program folder. */
juce::File getNewDocumentFile();

/** Where work that no save could write goes when the program ends:
    "UnsavedTrevixDocument.xml" in the program's folder of the user's
    application data, beside the achievements.
*/
juce::File getUnsavedWorkFile();

/** The document version written at every start: documentFormatVersion. */
juce::String getDocumentVersionString();

/** True when the document holds something of the user's: a sequence with a
    step, a name, a step count, a grid or a pattern. The imported setup alone
    can be imported again and does not count.
*/
bool holdsUserWork (const juce::ValueTree& document);

/** True when the path is not empty and names an existing file, not a folder. */
bool isExistingFile (const juce::File& file);

/** The document side of the File menu: New, Load, Save as and the version line. */
juce::PopupMenu buildBaseFileMenu();

/** The three messages of a failed Load. */
void showEmptyFileDialog();
void showLoadErrorDialog();
void showOlderVersionDialog();

/** Tells that the refused file could not be created, and where the work is:
    saved in the current file, or only in the editor while saving to it fails.
*/
void showSaveErrorDialog (const juce::File& refused, const juce::File& current, bool workSaved);

/** Tells that the document could not be saved to its file. */
void showAutosaveErrorDialog (const juce::File& file);

/** Tells that the preferences could not record the open document, and which
    one the next start would open instead.
*/
void showPreferencesErrorDialog (const juce::File& preferences, const juce::File& open, const juce::File& nextStart);

/** What leaving a document asks while work is in no file. */
juce::String getUnwrittenWorkQuestion (const juce::File& file);

/** The chosen name with ".xml" when it has no extension, as Windows' save
    dialog gives it, unless that would name a file the user was not asked
    about overwriting.
*/
juce::File withDocumentExtension (const juce::File& chosen);

} // namespace trevix
