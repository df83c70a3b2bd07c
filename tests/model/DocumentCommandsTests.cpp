/*
 * Tests for the File menu commands of SequenceModel and its DataManager (New, Load through open,
 * Save as) and for work that no save has written. The CommandsTest fixture builds a one-screen
 * document with one lit step and saves it. ScriptedDialogs answers choosers and message boxes from
 * queued answers and records titles, messages, buttons and chooser settings; RecordingView records
 * which calls the views get. FailingDocument saves to mine.xml and then turns that path into a
 * folder, so every later save fails. The UnwrittenWork cases use it to drive the Save as / Discard
 * / Stay question, the copy kept at the end, and the messages on refused targets.
 */
#include "support/ScriptedDialogs.h"
#include "support/RecordingView.h"
#include "support/TestSupport.h"
#include "support/FileSystemConditions.h"
#include "support/ModelBuilders.h"
#include "base/Identifiers.h"
#include "base/SafeXml.h"
#include "model/SequenceModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <sys/stat.h>

namespace trevix::test
{

namespace ids = ModelIdentifiers;

namespace
{
    using trevix::test::RecordingView;

    // The Trevix folder under the user's documents, where the new-document file and the
    // preferences folder live.
    juce::File programFolder()      { return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("Trevix"); }
    juce::File preferencesFile()    { return programFolder().getChildFile ("preferences/preferences.xml"); }

    // Returns the fullpathname recorded under lastusedfile, or an empty string when the
    // preferences file cannot be parsed.
    juce::String lastUsedInPreferences()
    {
        auto xml = juce::parseXML (preferencesFile());
        return xml == nullptr ? juce::String() : xml->getChildByName ("lastusedfile")->getStringAttribute ("fullpathname");
    }

    // A document with one screen (so no import is attempted) and one lit step,
    // written to its file, with nothing pending.
    struct CommandsTest : public ::testing::Test
    {
        // Members are built in declaration order, so the temporary home and the scripted dialogs
        // exist before the SequenceModel that uses them.
        trevix::test::ScopedTempHome home;
        trevix::test::ScriptedDialogs dialogs;
        SequenceModel model;
        RecordingView view;

        CommandsTest()
        {
            giveOneSliceSetup (model, home.getHome().getChildFile ("setup.xml"));
            model.setCurrentStepSlices ({ 7 });
            // Writes the document so that each test starts with its file on disk and no save
            // pending.
            model.getDocument().savePendingNow();
            // Added last, so view.calls holds only what the test itself causes.
            model.addListener (&view);
        }

        juce::File currentFile()    { return model.getDocument().getCurrentFile(); }
        juce::String treeXml()      { return model.getDocument().getTree().toXmlString(); }

        // Reads the count of one achievement, adding its entry first when it is missing.
        int count (Achievements::Index index)
        {
            return model.getAchievements().getOrAdd (Achievements::get (index))->getCount();
        }

        // Writes text to a file of that name in the temporary home and returns the file.
        juce::File write (const juce::String& name, const juce::String& text)
        {
            auto file = home.getHome().getChildFile (name);
            file.replaceWithText (text);
            return file;
        }
    };
}

TEST_F (CommandsTest, LoadAnswersEveryChoiceAndRunsTheImportCheckInEveryCase)
{
    struct Case
    {
        const char* what;
        // Returns the chooser's answer: an empty optional is a cancel; a file may be empty or be
        // written fresh on each call.
        std::function<std::optional<juce::File>()> choose;
        juce::String title, text;
    };

    // A file that is not XML, is empty, has a lower-case root or a base64 attribute whose size
    // disagrees with its data gets this message.
    const juce::String loadError ("I couldn't read that file. Are you sure it's a valid Trevix document?");
    // A root named Trevix whose version is 2.9, or that has no version at all, gets this one.
    const juce::String olderError ("This file can't be loaded, because it was created using an older version and this version cannot read it.");

    const Case cases[] = {
        { "cancelled",        [] { return std::optional<juce::File>(); }, {}, {} },
        { "empty path",       [] { return std::optional<juce::File> (juce::File()); }, "Eh?", "This file appears to be empty." },
        { "not XML",          [&] { return std::optional<juce::File> (write ("a.xml", "just text")); }, "Oh no! Load error...", loadError },
        { "0 bytes",          [&] { return std::optional<juce::File> (write ("b.xml", "")); }, "Oh no! Load error...", loadError },
        { "root in lower case", [&] { return std::optional<juce::File> (write ("c.xml", "<trevix version=\"3.2.2\"/>")); }, "Oh no! Load error...", loadError },
        // A binary attribute whose size is not what its text holds: JUCE would allocate the size.
        { "base64 size -5",   [&] { return std::optional<juce::File> (write ("f.xml", "<Trevix version=\"3.2.2\" base64:x=\"-5.AAAA\"/>")); }, "Oh no! Load error...", loadError },
        { "base64 size huge", [&] { return std::optional<juce::File> (write ("g.xml", "<Trevix version=\"3.2.2\"><s base64:x=\"2147483647.AAAA\"/></Trevix>")); }, "Oh no! Load error...", loadError },
        { "base64 size 4",    [&] { return std::optional<juce::File> (write ("h.xml", "<Trevix version=\"3.2.2\" base64:x=\"4.AAAA\"/>")); }, "Oh no! Load error...", loadError },
        { "version 2.9",      [&] { return std::optional<juce::File> (write ("d.xml", "<Trevix version=\"2.9\"/>")); }, "Whoops! Older version eror...", olderError },
        { "no version",       [&] { return std::optional<juce::File> (write ("e.xml", "<Trevix/>")); }, "Whoops! Older version eror...", olderError },
    };

    // Every case must leave the document on this file.
    const auto fileBefore = currentFile();

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        dialogs.titles.clear();
        dialogs.messages.clear();
        dialogs.buttons.clear();
        dialogs.fileChoosers.clear();
        view.calls.clear();
        // Each case is run twice with the same answer, once through DataManager::load and once
        // through the model's open, so choose() is called once per run.
        dialogs.fileAnswers = { c.choose() };

        const auto treeBefore = treeXml();
        const auto preferencesBefore = readBytes (preferencesFile());

        EXPECT_FALSE (model.getDocument().load());
        // Flushes any save before the second run, so the preferences and tree compared below stay
        // as they were.
        model.getDocument().savePendingNow();
        dialogs.fileAnswers = { c.choose() };
        model.open();

        // One chooser per run, both for loading: not a save chooser, starting in the program
        // folder and offering .xml and .bak files.
        ASSERT_EQ (dialogs.fileChoosers.size(), 2u);
        EXPECT_FALSE (dialogs.fileChoosers[0].save);
        EXPECT_EQ (dialogs.fileChoosers[0].title, "Load Trevix document...");
        EXPECT_EQ (dialogs.fileChoosers[0].startFolder, programFolder());
        EXPECT_EQ (dialogs.fileChoosers[0].patterns, "*.xml;*.bak");

        if (c.title.isEmpty())
        {
            EXPECT_TRUE (dialogs.messages.isEmpty());
        }
        else
        {
            // With an error, each run shows one message; the first is checked for its title, text
            // and single Ok button.
            ASSERT_EQ (dialogs.messages.size(), 2);
            EXPECT_EQ (dialogs.titles[0], c.title);
            EXPECT_EQ (dialogs.messages[0], c.text);
            EXPECT_EQ (dialogs.buttons[0], juce::StringArray ("Ok"));
        }

        // Every failed or cancelled Load leaves the tree, the current file and the preferences as
        // they were.
        EXPECT_EQ (treeXml(), treeBefore);
        EXPECT_EQ (currentFile(), fileBefore);
        EXPECT_EQ (readBytes (preferencesFile()), preferencesBefore);
        EXPECT_TRUE (view.calls.contains ("setup")) << "the import check runs after a failed Load too";
    }
}

TEST_F (CommandsTest, LoadOfAnAcceptedDocumentTakesItAndKeepsItsVersion)
{
    // A valid document of version 3.0.0 with sequences last="20", chosen in the Load chooser.
    auto chosen = write ("old.xml", "<Trevix version=\"3.0.0\"><sequences last=\"20\"/></Trevix>");
    const auto previous = currentFile();
    dialogs.fileAnswers = { chosen };
    // Edits that are only pending when open starts.
    model.setCurrentStep (2);
    model.setCurrentStepSlices ({ 7, 9 });
    view.calls.clear();

    model.open();

    // The pending edit with slice 9 was written to the previous file before the switch.
    EXPECT_TRUE (readBytes (previous).contains ("uniqueId=\"9\"")) << "the last second of edits reached the previous file";

    EXPECT_TRUE (dialogs.messages.isEmpty());
    EXPECT_EQ (currentFile(), chosen);
    EXPECT_EQ (lastUsedInPreferences(), chosen.getFullPathName());
    EXPECT_EQ (model.getScreens().size(), 0) << "no screens of the previous document are left over";

    // Nothing to import here, yet the views leave the old document's step.
    EXPECT_EQ (model.getCurrentStep(), 0);
    // The views are told step, then sequence, then setup, and only once each.
    EXPECT_EQ (view.calls, juce::StringArray ({ "step", "sequence", "setup" }));

    model.getDocument().savePendingNow();
    auto saved = juce::parseXML (chosen);
    ASSERT_NE (saved, nullptr);
    // Saving the loaded document keeps its version 3.0.0 rather than writing another one.
    EXPECT_EQ (saved->getStringAttribute ("version"), "3.0.0");
    EXPECT_EQ (saved->getChildByName ("sequences")->getIntAttribute ("last"), 20);
}

TEST_F (CommandsTest, LoadTakesADocumentAsLargeAsTheProgramOpensAtStart)
{
    // Larger than any outside file the program reads, well within what it saves as a document.
    auto chosen = home.getHome().getChildFile ("large.xml");
    {
        juce::FileOutputStream out (chosen);
        ASSERT_TRUE (out.openedOk());
        out << "<Trevix version=\"3.2.2\"><sequences last=\"20\"/>";

        // 1 << 20 spaces is 1,048,576 bytes; 65 of them come to 68,157,440 bytes of padding plus
        // the tags.
        const juce::String padding (juce::String::repeatedString (" ", 1 << 20));
        for (int i = 0; i < 65; ++i)
            out << padding;

        out << "</Trevix>";
    }
    // The size lies between the limit SafeXml sets for other files and the one for documents, so
    // Load must use the document limit.
    ASSERT_GT (chosen.getSize(), SafeXml::maxFileBytes);
    ASSERT_LT (chosen.getSize(), SafeXml::maxDocumentBytes);

    dialogs.fileAnswers = { chosen };
    // load returns true and takes the file as the document, with sequences.last read as 20.
    EXPECT_TRUE (model.getDocument().load());

    EXPECT_TRUE (dialogs.messages.isEmpty());
    EXPECT_EQ (currentFile(), chosen);
    EXPECT_EQ (model.getDocument().getTree().getChildWithName (ids::sequences)[ids::last].toString(), "20");
}

TEST_F (CommandsTest, SaveAsWritesTheDocumentToTheChosenFileAtOnce)
{
    const auto oldFile = currentFile();
    const auto oldBytes = readBytes (oldFile);
    const auto first = home.getHome().getChildFile ("copy.xml");
    const auto second = write ("existing.xml", "older content");

    // The second within the autosave's second of the first.
    dialogs.fileAnswers = { first, second };
    model.saveAs();
    model.saveAs();

    ASSERT_EQ (dialogs.fileChoosers.size(), 2u);
    // The first chooser is a save chooser titled "Save file as..." that offers only .xml.
    EXPECT_TRUE (dialogs.fileChoosers[0].save);
    EXPECT_EQ (dialogs.fileChoosers[0].title, "Save file as...");
    EXPECT_EQ (dialogs.fileChoosers[0].patterns, "*.xml");
    // Each Save as counts towards trustTheProcess, here 2.
    EXPECT_EQ (count (Achievements::trustTheProcess), 2);

    // Both files get the document's bytes at once, and the older text of the second is replaced.
    EXPECT_EQ (readBytes (first), oldBytes);
    EXPECT_EQ (readBytes (second), oldBytes);
    EXPECT_EQ (currentFile(), second);
    EXPECT_EQ (lastUsedInPreferences(), second.getFullPathName());
    EXPECT_FALSE (model.getDocument().isSavePending());
    EXPECT_FALSE (model.getDocument().hasUnwrittenWork());
    // The file the document was on before stays byte for byte as it was.
    EXPECT_EQ (readBytes (oldFile), oldBytes);
}

TEST_F (CommandsTest, CancelledSaveAsCountsAndChangesNothing)
{
    const auto before = currentFile();
    // No file answer is queued, so both choosers are cancelled; each still counts towards the
    // achievement.
    model.saveAs();
    model.saveAs();

    EXPECT_EQ (dialogs.fileChoosers.size(), 2u);
    EXPECT_EQ (count (Achievements::trustTheProcess), 2);
    EXPECT_EQ (currentFile(), before);
    EXPECT_FALSE (model.getDocument().isSavePending());
}

TEST_F (CommandsTest, SaveAsToAFileThatCannotBeCreatedKeepsTheDocumentFile)
{
    auto folder = home.getHome().getChildFile ("taken.xml");
    folder.createDirectory();
    auto plain = write ("plain.txt", "x");

    // A path that is a folder, and a path beneath a plain file: neither can be created as a file.
    for (auto target : { folder, plain.getChildFile ("below-a-file.xml") })
    {
        SCOPED_TRACE (target.getFullPathName());
        dialogs.titles.clear();
        dialogs.messages.clear();
        dialogs.buttons.clear();
        const auto before = currentFile();
        dialogs.fileAnswers = { target };

        model.saveAs();

        EXPECT_EQ (currentFile(), before);
        EXPECT_FALSE (model.getDocument().isSavePending());
        ASSERT_EQ (dialogs.messages.size(), 1);
        EXPECT_EQ (dialogs.titles[0], "Oh no! Save error...");
        // The error names the file the document stays on.
        EXPECT_TRUE (dialogs.messages[0].contains (before.getFullPathName()));
        EXPECT_EQ (dialogs.buttons[0], juce::StringArray ("Ok"));
    }
}

TEST (SaveAsName, ANameWithoutExtensionGetsXmlUnlessThatNamesAnotherFile)
{
    trevix::test::ScopedTempHome home;
    auto folder = home.getHome();
    folder.getChildFile ("taken.xml").replaceWithText ("keep me");

    // "chase" gets .xml; "chase.txt" keeps its extension; "taken" stays as it is because taken.xml
    // exists; an empty File stays empty.
    EXPECT_EQ (withDocumentExtension (folder.getChildFile ("chase")), folder.getChildFile ("chase.xml"));
    EXPECT_EQ (withDocumentExtension (folder.getChildFile ("chase.txt")), folder.getChildFile ("chase.txt"));
    EXPECT_EQ (withDocumentExtension (folder.getChildFile ("taken")), folder.getChildFile ("taken"));
    EXPECT_EQ (withDocumentExtension (juce::File()), juce::File());

    // A name is a name in the chosen folder, never a path from the home folder.
    const auto inFolder = [&] (const char* name) { return juce::File (folder.getFullPathName() + "/" + name); };
    // A name starting with '~', written as a full path, still gets .xml in the same folder.
    EXPECT_EQ (withDocumentExtension (inFolder ("~draft")), inFolder ("~draft.xml"));
    EXPECT_EQ (withDocumentExtension (inFolder ("~")), inFolder ("~.xml"));

    // What JUCE's own chooser makes of a typed "~name": no folder to add to.
    const juce::File relative ("~trevix-no-such-user");
    // A relative File built from "~name" comes back unchanged.
    EXPECT_EQ (withDocumentExtension (relative), relative);
}

TEST_F (CommandsTest, SaveAsUnderANameStartingWithATildeSavesInTheChosenFolder)
{
    const auto path = home.getHome().getFullPathName() + "/~draft";
    dialogs.fileAnswers = { juce::File (path) };

    model.saveAs();

    // The document is saved as ~draft.xml in the chosen folder, and no message is shown.
    EXPECT_EQ (currentFile(), juce::File (path + ".xml"));
    EXPECT_TRUE (juce::File (path + ".xml").existsAsFile());
    EXPECT_TRUE (dialogs.messages.isEmpty()) << dialogs.messages.joinIntoString ("\n");
}

TEST_F (CommandsTest, NewWritesThePendingEditsFirstThenEmptiesTheDocument)
{
    const auto mine = home.getHome().getChildFile ("mine.xml");
    dialogs.fileAnswers = { mine };
    // Moves the document to mine.xml first, so New leaves a file of the user's.
    model.saveAs();
    model.getDocument().savePendingNow();

    model.setCurrentStep (2);
    model.setCurrentStepSlices ({ 7, 9 });
    ASSERT_TRUE (model.getDocument().isSavePending());
    view.calls.clear();

    // New writes the pending edit to mine.xml, then empties the document.
    model.newDocument();

    EXPECT_TRUE (readBytes (mine).contains ("uniqueId=\"9\"")) << "the last second of edits reached the old file";
    // The empty document is back on NewTrevixDocument.xml in the program folder, with version
    // 3.2.2 and no screens or sequences.
    EXPECT_EQ (currentFile(), programFolder().getChildFile ("NewTrevixDocument.xml"));
    EXPECT_EQ (model.getScreens().size(), 0);
    EXPECT_EQ (model.getDocument().getTree().getChildWithName (ids::sequences).getNumChildren(), 0);
    EXPECT_EQ (model.getDocument().getTree()[ids::version].toString(), "3.2.2");
    // After New, doubleDigits and tripleDigits are each counted once.
    EXPECT_EQ (count (Achievements::doubleDigits), 1);
    EXPECT_EQ (count (Achievements::tripleDigits), 1);

    // No host to import from: the views still move to the new document.
    EXPECT_EQ (model.getCurrentStep(), 0);
    EXPECT_EQ (view.calls, juce::StringArray ({ "step", "sequence", "setup" }));
}

TEST (FileMenu, TheDocumentItemsWithTheExportsBeforeTheVersionLine)
{
    trevix::test::ScopedTempHome home;
    SequenceModel model;

    // separator rows are checked only for isSeparator; the others are checked for id, text and
    // enabled state, and the version row is disabled.
    struct Row { int id; const char* text; bool separator, enabled; };
    const Row expected[] = {
        { 1, "New", false, true },
        { 0, "", true, true },
        { 2, "Load", false, true },
        { 3, "Save as...", false, true },
        { 0, "", true, true },
        { 4, "Export Inputmap", false, true },
        { 5, "Export Outputmap", false, true },
        { 0, "", true, true },
        { 6, "v3.2.2", false, false },
    };

    size_t row = 0;
    const auto menu = model.getFileMenu();

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next(); ++row)
    {
        // Stops before indexing past the table when the menu has more rows than expected.
        ASSERT_LT (row, std::size (expected));
        const auto& item = it.getItem();
        const auto& e = expected[row];
        EXPECT_EQ (item.isSeparator, e.separator) << row;

        if (! e.separator)
        {
            EXPECT_EQ (item.itemID, e.id) << row;
            EXPECT_EQ (item.text, e.text) << row;
            EXPECT_EQ (item.isEnabled, e.enabled) << row;
        }
    }

    // The menu has no fewer rows than the table.
    EXPECT_EQ (row, std::size (expected));
}

TEST_F (CommandsTest, NewImportsTheHostSetupAgainAndTellsTheViewsOnce)
{
    auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    // Copies the demo host setup into the documents folder, so New finds something to import.
    trevix::test::getFixture ("demo-home/Documents/Vellura Studio").copyDirectoryTo (documents.getChildFile ("Vellura Studio"));
    view.calls.clear();

    model.newDocument();

    EXPECT_EQ (model.getScreens().size(), 2);     // the demo setup's two screens
    // The imported screen's assFile points into the copied host folder.
    EXPECT_TRUE (model.getDocument().getTree().getChildWithName (ids::screens)[ids::assFile].toString()
                     .startsWith (documents.getChildFile ("Vellura Studio").getFullPathName()));
    EXPECT_EQ (view.calls, juce::StringArray ({ "step", "sequence", "setup" }));
}

TEST_F (CommandsTest, SaveAsAndLoadRefuseFilesThatNoSaveCanReplace)
{
    auto fifo = home.getHome().getChildFile ("fifo.xml");
    // Three targets no save can replace: a FIFO, a link to /dev/null and a valid document with
    // mode 0444.
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    auto device = home.getHome().getChildFile ("device.xml");
    ASSERT_TRUE (juce::File ("/dev/null").createSymbolicLink (device, false));
    const auto readOnlyText = "<Trevix version=\"3.2.2\"><sequences last=\"40\"/></Trevix>";
    auto readOnly = write ("read-only.xml", readOnlyText);
    ASSERT_EQ (::chmod (readOnly.getFullPathName().toRawUTF8(), 0444), 0);

    const auto before = currentFile();
    const auto treeBefore = treeXml();

    for (auto target : { fifo, device, readOnly })
    {
        SCOPED_TRACE (target.getFullPathName());
        dialogs.titles.clear();
        dialogs.fileAnswers = { target };
        model.saveAs();

        dialogs.fileAnswers = { target };
        // Load of each target fails, and neither the Save as nor the Load changes the file, tree
        // or pending state.
        EXPECT_FALSE (model.getDocument().load());

        EXPECT_EQ (currentFile(), before);
        EXPECT_EQ (treeXml(), treeBefore);
        EXPECT_FALSE (model.getDocument().isSavePending());
        EXPECT_EQ (dialogs.titles[0], "Oh no! Save error...");
    }

    // The read-only document is a valid one: refused for the save alone.
    EXPECT_EQ (dialogs.titles, juce::StringArray ({ "Oh no! Save error...", "Oh no! Save error..." }));
    EXPECT_EQ (lastUsedInPreferences(), before.getFullPathName());
    // The read-only file keeps its text.
    EXPECT_EQ (readBytes (readOnly), readOnlyText);
}

TEST_F (CommandsTest, AReadOnlyDocumentIsNeverReplacedByTheAutosave)
{
    const auto file = currentFile();
    const auto bytes = readBytes (file);
    // Mode 0444 on the current document file.
    ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), 0444), 0);

    model.setCurrentStepSlices ({ 7, 8 });
    // The save neither replaces the read-only file nor leaves a stray file beside it.
    model.getDocument().savePendingNow();

    EXPECT_EQ (readBytes (file), bytes);
    // Only the document and the preferences folder remain in its folder.
    EXPECT_EQ (trevix::test::childNames (file.getParentDirectory()),
               juce::StringArray ({ "NewTrevixDocument.xml", "preferences" }));
}

TEST_F (CommandsTest, SaveAsRefusesAFileInAFolderWhereNothingCanBeCreated)
{
    // Root may create files anywhere: this is a case for an ordinary user.
    if (! trevix::test::continuesUnprivileged())
        return;

    auto locked = home.getHome().getChildFile ("locked");
    ASSERT_TRUE (locked.createDirectory());
    auto mine = locked.getChildFile ("mine.xml");
    ASSERT_TRUE (mine.replaceWithText ("<Trevix version=\"3.2.2\"/>"));
    // Mode 0555 on the folder: its existing document can be read, but nothing in it can be written
    // or created.
    ASSERT_EQ (::chmod (locked.getFullPathName().toRawUTF8(), 0555), 0);

    const auto before = currentFile();

    // Both the existing file and a new name in the locked folder are refused by Save as.
    for (auto target : { mine, locked.getChildFile ("new.xml") })
    {
        dialogs.fileAnswers = { target };
        model.saveAs();
        EXPECT_EQ (currentFile(), before) << target.getFileName();
    }

    dialogs.fileAnswers = { mine };
    // Loading the existing file is refused too, which gives three Save errors in all.
    EXPECT_FALSE (model.getDocument().load());
    EXPECT_EQ (currentFile(), before);
    EXPECT_EQ (dialogs.titles, juce::StringArray ({ "Oh no! Save error...", "Oh no! Save error...", "Oh no! Save error..." }));

    ::chmod (locked.getFullPathName().toRawUTF8(), 0755);
}

TEST_F (CommandsTest, SaveAsTakesTheLongestNameTheFolderTakes)
{
    const auto bytes = readBytes (currentFile());

    for (int length : { 243, 255 })
    {
        // length counts the whole name with ".xml": 239 'n's for 243 and 251 for 255.
        const auto target = home.getHome().getChildFile (juce::String::repeatedString ("n", length - 4) + ".xml");
        dialogs.fileAnswers = { target };
        model.saveAs();
        model.getDocument().savePendingNow();

        // Both lengths save with no message, and the file gets the document's bytes.
        EXPECT_TRUE (dialogs.titles.isEmpty()) << length;
        EXPECT_EQ (currentFile(), target);
        EXPECT_EQ (readBytes (target), bytes) << length;
    }
}

TEST_F (CommandsTest, LoadOffersAndOpensTheCopiesNewKeeps)
{
    // New keeps the lit step of the fixture's document as NewTrevixDocument.xml.bak.
    model.newDocument();
    const auto kept = programFolder().getChildFile ("NewTrevixDocument.xml.bak");
    ASSERT_TRUE (kept.existsAsFile());

    dialogs.fileAnswers = { kept };
    model.open();

    // The Load chooser's patterns accept the .bak file.
    EXPECT_TRUE (juce::WildcardFileFilter (dialogs.fileChoosers.back().patterns, {}, {}).isFileSuitable (kept));
    EXPECT_TRUE (dialogs.messages.isEmpty());
    EXPECT_EQ (currentFile(), kept);
    // The copy opens with its step's slice 7.
    EXPECT_EQ (model.getStepSlices (0, 0), SliceIdList ({ 7 }));

    // It goes on saving to the copy, as to any loaded file.
    model.setCurrentStepSlices ({ 7, 9 });
    // Later saves go to the .bak file itself.
    model.getDocument().savePendingNow();
    EXPECT_TRUE (readBytes (kept).contains ("uniqueId=\"9\""));
}

TEST_F (CommandsTest, NewKeepsTheWorkOfTheNewDocumentFileBesideIt)
{
    const auto newFile = programFolder().getChildFile ("NewTrevixDocument.xml");
    ASSERT_EQ (currentFile(), newFile);
    const auto work = readBytes (newFile);
    ASSERT_TRUE (work.contains ("uniqueId=\"7\""));

    model.newDocument();

    const auto kept = programFolder().getChildFile ("NewTrevixDocument.xml.bak");
    // New keeps the earlier contents of the new-document file beside it, byte for byte.
    EXPECT_EQ (readBytes (kept), work);

    // A name alone is work too, and the next copy gets a number.
    model.setSequenceName ("Precious");
    model.getDocument().savePendingNow();
    // A document holding only a name is kept again; with a .bak already there, the folder ends
    // with two .bak files.
    model.newDocument();
    model.getDocument().savePendingNow();

    auto backups = programFolder().findChildFiles (juce::File::findFiles, false, "*.bak");
    ASSERT_EQ (backups.size(), 2);
    EXPECT_TRUE (readBytes (backups[0]).contains ("Precious") || readBytes (backups[1]).contains ("Precious"));

    // A new document that holds nothing of the user's is simply reused.
    model.newDocument();
    EXPECT_EQ (programFolder().findChildFiles (juce::File::findFiles, false, "*.bak").size(), 2);
    EXPECT_FALSE (readBytes (newFile).contains ("Precious"));
}
} // namespace trevix::test

namespace trevix::test
{

namespace
{
    // A document saved once to "mine.xml", which then turns into a folder, so
    // that every save of it fails: one edit told as a failed save, a second
    // edit after that.
    struct FailingDocument
    {
        ScopedTempHome home;
        ScriptedDialogs dialogs;
        SequenceModel model;
        juce::File mine = home.getHome().getChildFile ("mine.xml");

        FailingDocument()
        {
            // Save as puts the document on mine.xml, which is then replaced by a folder of the
            // same name.
            dialogs.fileAnswers = { mine };
            model.saveAs();
            EXPECT_TRUE (readBytes (mine).contains ("<Trevix"));
            EXPECT_TRUE (mine.deleteFile() && mine.createDirectory());

            model.setSequenceName ("First");
            // The first edit's save fails and shows one Save error; the second edit stays pending
            // and unwritten.
            model.savePendingChanges();
            EXPECT_EQ (dialogs.titles, juce::StringArray ("Oh no! Save error..."));
            model.setSequenceName ("Second");
        }

        DataManager& document()     { return model.getDocument(); }
    };
}

TEST (UnwrittenWork, NewLoadAndQuitAskFirstAndDoAsTheAnswerSays)
{
    struct Command
    {
        const char* name;
        // wentAhead returns whether the command left the document or, for quit, allowed leaving
        // it.
        std::function<bool (FailingDocument&)> wentAhead;
    };

    // Load asks once a document has been chosen and read.
    const auto loadOther = [] (FailingDocument& d)
    {
        const auto other = d.home.getHome().getChildFile ("other.xml");
        EXPECT_TRUE (other.replaceWithText ("<Trevix version=\"3.2.2\"/>"));
        d.dialogs.fileAnswers.push_front (other);
        d.model.open();
        return d.document().getCurrentFile() == other;
    };

    const Command commands[] = {
        { "New",  [] (FailingDocument& d) { d.model.newDocument(); return d.document().getCurrentFile() == getNewDocumentFile(); } },
        { "Load", loadOther },
        { "quit", [] (FailingDocument& d) { return d.document().mayLeaveDocument(); } },
    };

    // The first three answers pick buttons 0, 1 and 2 of the question; savedMeanwhile lets a retry
    // land while the question is up.
    enum class Answer { saveAs, discard, stay, savedMeanwhile };

    for (auto& command : commands)
    {
        for (auto answer : { Answer::saveAs, Answer::discard, Answer::stay, Answer::savedMeanwhile })
        {
            SCOPED_TRACE (juce::String (command.name) + " " + juce::String ((int) answer));
            FailingDocument d;
            const auto elsewhere = d.home.getHome().getChildFile ("elsewhere.xml");

            if (answer == Answer::saveAs)
            {
                d.dialogs.answers = { 0 };
                d.dialogs.fileAnswers = { elsewhere };
            }
            else if (answer == Answer::discard)
            {
                d.dialogs.answers = { 1 };
            }
            else if (answer == Answer::stay)
            {
                d.dialogs.answers = { 2 };
            }
            else
            {
                // Saving goes on while the question is up, failing without
                // another message at first; once it lands, the question goes.
                d.dialogs.whileDialogOpen = [&]
                {
                    // Pumps messages so retries run and fail; deleting the empty folder then lets
                    // the next retry land.
                    pumpMessages (1200);
                    d.mine.deleteFile();
                    EXPECT_TRUE (pumpUntil ([&] { return ! d.document().hasUnwrittenWork(); }));
                };
            }

            const bool wentAhead = command.wentAhead (d);

            // A Save error from the constructor, then the question, which names mine.xml and
            // offers Save as..., Discard and Stay.
            ASSERT_EQ (d.dialogs.titles.size(), 2);
            EXPECT_EQ (d.dialogs.titles[1], "Wait! Unsaved work...");
            EXPECT_TRUE (d.dialogs.messages[1].contains (d.mine.getFullPathName())) << d.dialogs.messages[1];
            EXPECT_EQ (d.dialogs.buttons[1], juce::StringArray ({ "Save as...", "Discard", "Stay" }));
            // Every answer but Stay lets the command go ahead.
            EXPECT_EQ (wentAhead, answer != Answer::stay);

            if (answer == Answer::saveAs)
            {
                EXPECT_TRUE (readBytes (elsewhere).contains ("Second"));
            }

            if (answer == Answer::savedMeanwhile)
            {
                // The question was taken down by the landed save, and mine.xml holds the work.
                EXPECT_EQ (d.dialogs.dismissed, juce::StringArray (d.dialogs.messages[1]));
                EXPECT_TRUE (readBytes (d.mine).contains ("Second"));
            }

            if (answer == Answer::stay)
            {
                // Stay keeps the work, its name and its file as they were.
                EXPECT_TRUE (d.document().hasUnwrittenWork());
                EXPECT_EQ (d.model.getSequenceName(), "Second");
                EXPECT_EQ (d.document().getCurrentFile(), d.mine);
            }

            // Whatever was decided, nothing is left for the end to keep.
            if (answer != Answer::stay)
            {
                // After Save as, Discard or a landed save, saveBeforeEnd keeps no copy.
                EXPECT_EQ (d.document().saveBeforeEnd(), juce::File());
            }
        }
    }
}

TEST (UnwrittenWork, ALoadThatDoesNotHappenLeavesTheWorkToBeSavedAndKept)
{
    // Cancelled, or a file that cannot be loaded: the work stays on screen,
    // so it must still be saved, asked about and kept at the end.
    for (const bool cancelled : { true, false })
    {
        SCOPED_TRACE (cancelled ? "cancelled" : "unreadable");
        FailingDocument d;
        const auto unreadable = d.home.getHome().getChildFile ("bad.xml");
        EXPECT_TRUE (unreadable.replaceWithText ("just text"));

        d.dialogs.answers = { 1, 0 };   // "Discard" if asked, "Ok" to the load error
        d.dialogs.fileAnswers = { cancelled ? std::optional<juce::File>() : std::optional<juce::File> (unreadable) };
        d.model.open();

        // Neither way changes the file; the work is still unwritten.
        EXPECT_EQ (d.document().getCurrentFile(), d.mine);
        EXPECT_TRUE (d.document().hasUnwrittenWork());

        // The end keeps the work in a copy, which holds "Second".
        const auto copy = d.document().saveBeforeEnd();
        EXPECT_TRUE (readBytes (copy).contains ("Second")) << copy.getFullPathName();
    }
}

TEST (UnwrittenWork, SavedAsTheVeryFileBeingLoadedTheWorkIsWhatOpens)
{
    // The version read before the question would replace the work on screen,
    // and the next save would write it over the file that now holds the work.
    FailingDocument d;
    const auto other = d.home.getHome().getChildFile ("other.xml");
    EXPECT_TRUE (other.replaceWithText ("<Trevix version=\"3.2.2\"/>"));

    // Save as from the question, with other.xml answered to both the Load chooser and the Save as
    // chooser.
    d.dialogs.answers = { 0 };
    d.dialogs.fileAnswers = { other, other };
    d.model.open();

    // The work is saved to other.xml and is what opens there, not the empty document read before
    // the question.
    EXPECT_EQ (d.document().getCurrentFile(), other);
    EXPECT_EQ (d.model.getSequenceName(), "Second");

    d.model.setSequenceName ("Third");
    d.model.savePendingChanges();
    // Later saves go on to other.xml.
    EXPECT_TRUE (readBytes (other).contains ("Third"));
}

TEST (UnwrittenWork, ReloadingTheDocumentWhoseRetryLandsWhileAskedOpensTheSavedWork)
{
    // Read before the question, the file held the older version; once a retry
    // has written the work there, that version would replace it on screen
    // and the next save would write it over the file.
    ScopedTempHome home;
    // Mounts a small tmpfs under the temporary home and skips when mounting is not allowed.
    ScopedSmallFileSystem disk (home.getHome().getChildFile ("small"));

    if (! disk.isMounted())
        GTEST_SKIP() << "no permission to mount a tmpfs";

    ScriptedDialogs dialogs;
    SequenceModel model;
    const auto mine = disk.getFolder().getChildFile ("mine.xml");
    dialogs.fileAnswers = { mine };
    model.saveAs();
    model.setSequenceName ("First");
    model.savePendingChanges();
    ASSERT_TRUE (readBytes (mine).contains ("First"));

    // No room left: the save of "Second" fails and the work is unwritten.
    const auto filler = disk.fillLeaving (0);
    model.setSequenceName ("Second");
    model.savePendingChanges();
    ASSERT_TRUE (model.getDocument().hasUnwrittenWork());

    dialogs.fileAnswers = { mine };
    // Frees the room while the question is up and waits for the retry to write "Second".
    dialogs.whileDialogOpen = [&]
    {
        filler.deleteFile();
        EXPECT_TRUE (pumpUntil ([&] { return ! model.getDocument().hasUnwrittenWork(); }));
    };
    model.open();

    // The Save error and then the question.
    EXPECT_EQ (dialogs.titles.size(), 2);
    // The reload shows the work the retry wrote, and the next save keeps it in the file.
    EXPECT_EQ (model.getSequenceName(), "Second");

    model.setLastStep (7);
    model.savePendingChanges();
    EXPECT_TRUE (readBytes (mine).contains ("Second"));
}

TEST (UnwrittenWork, ARefusalSaysTheWorkIsSavedOnlyWhenTheLastSaveLanded)
{
    struct Way
    {
        const char* name;
        std::function<void (FailingDocument&, const juce::File& refused)> refuse;
    };

    // Three ways of meeting a refused target: a Save as, a Load, and a Save as taken from the
    // question.
    const Way ways[] = {
        { "Save as", [] (FailingDocument& d, const juce::File& refused)
          {
              d.dialogs.fileAnswers = { refused };
              d.model.saveAs();
          } },
        { "Load", [] (FailingDocument& d, const juce::File& refused)
          {
              d.dialogs.fileAnswers = { refused };
              d.model.open();
          } },
        { "Save as from the question", [] (FailingDocument& d, const juce::File& refused)
          {
              d.dialogs.fileAnswers = { refused };
              // Save as..., then Ok to its error, then Stay when the question comes back.
              d.dialogs.answers = { 0, 0, 2 };     // "Save as...", "Ok", "Stay"
              d.document().mayLeaveDocument();
          } },
    };

    for (auto& way : ways)
    {
        for (const bool landed : { false, true })
        {
            // With the work in its file nothing is asked.
            if (landed && juce::String (way.name).contains ("question"))
                continue;

            SCOPED_TRACE (juce::String (way.name) + (landed ? ", last save landed" : ", saves failing"));
            FailingDocument d;

            if (landed)
            {
                // Deleting the empty folder lets the retry write mine.xml, so nothing is
                // unwritten.
                ASSERT_TRUE (d.mine.deleteFile());
                d.model.savePendingChanges();
                ASSERT_FALSE (d.document().hasUnwrittenWork());
            }

            // A valid document that no save may replace.
            const auto refused = d.home.getHome().getChildFile ("read-only.xml");
            ASSERT_TRUE (refused.replaceWithText ("<Trevix version=\"3.2.2\"/>"));
            ASSERT_EQ (::chmod (refused.getFullPathName().toRawUTF8(), 0444), 0);
            d.dialogs.clearMessages();

            way.refuse (d, refused);

            const auto mine = d.mine.getFullPathName();
            // The message says the work is still saved only when the last save landed; otherwise
            // it says the work is only in the editor and saving goes on.
            const auto expected = landed ? "I couldn't create " + refused.getFullPathName()
                                               + ", so your work is still saved in " + mine + "."
                                         : "I couldn't create " + refused.getFullPathName()
                                               + ". Your latest work is only in the editor: saving it to " + mine
                                               + " goes on trying.";

            const bool asked = juce::String (way.name).contains ("question");
            const auto titles = asked ? juce::StringArray ({ "Wait! Unsaved work...", "Oh no! Save error...", "Wait! Unsaved work..." })
                                      : juce::StringArray ({ "Oh no! Save error..." });
            EXPECT_EQ (d.dialogs.titles, titles);
            EXPECT_TRUE (d.dialogs.messages.contains (expected)) << d.dialogs.messages.joinIntoString ("\n");
            // A refusal never moves the document off mine.xml.
            EXPECT_EQ (d.document().getCurrentFile(), d.mine);
        }
    }
}

TEST (UnwrittenWork, PreferencesThatCannotRecordTheOpenDocumentAreToldOnceAndTriedUntilTheyDo)
{
    ScopedTempHome home;
    // The program folder, and with it the preferences, lies on a small tmpfs.
    ScopedSmallFileSystem disk (programFolder());

    if (! disk.isMounted())
        GTEST_SKIP() << "no permission to mount a tmpfs";

    ScriptedDialogs dialogs;
    SequenceModel model;
    // The first save records the new-document file as last used.
    model.savePendingChanges();
    const auto newDocument = programFolder().getChildFile ("NewTrevixDocument.xml");
    ASSERT_EQ (lastUsedInPreferences(), newDocument.getFullPathName());

    const auto expectTold = [&] (const juce::File& open, const juce::File& nextStart)
    {
        ASSERT_EQ (dialogs.titles, juce::StringArray ("Oh no! Save error..."));
        // The message names the preferences file, the open document and the file the next start
        // would open instead.
        EXPECT_EQ (dialogs.messages[0], "I couldn't record in " + preferencesFile().getFullPathName() + " that "
                                            + open.getFullPathName() + " is open, so the next start would open "
                                            + nextStart.getFullPathName() + ". Saving the preferences goes on trying.");
        dialogs.clearMessages();
    };

    // The document lands in another folder; its record in the full one does not.
    auto filler = disk.fillLeaving (0);
    const auto elsewhere = home.getHome().getChildFile ("elsewhere.xml");
    dialogs.fileAnswers = { elsewhere };
    // The document is saved outside the full folder, but recording it in the preferences fails.
    model.saveAs();
    EXPECT_TRUE (readBytes (elsewhere).contains ("<Trevix"));
    expectTold (elsewhere, newDocument);

    // Once until it works: later saves fail it again without a word.
    model.setSequenceName ("Later");
    // Later saves fail the record again without a message, so the preferences still name the new
    // document.
    model.savePendingChanges();
    EXPECT_TRUE (readBytes (elsewhere).contains ("Later"));
    EXPECT_EQ (dialogs.titles, juce::StringArray());
    EXPECT_EQ (lastUsedInPreferences(), newDocument.getFullPathName());

    // With room again the retry records it, without another edit.
    ASSERT_TRUE (filler.deleteFile());
    // With room again, a retry records elsewhere.xml with no further edit, and nothing stays
    // pending.
    EXPECT_TRUE (pumpUntil ([&] { return lastUsedInPreferences() == elsewhere.getFullPathName(); }));
    EXPECT_TRUE (pumpUntil ([&] { return ! model.getDocument().isSavePending(); }));

    // That success ended the run: a Load is told again.
    filler = disk.fillLeaving (0);
    const auto other = home.getHome().getChildFile ("other.xml");
    ASSERT_TRUE (other.replaceWithText ("<Trevix version=\"3.2.2\"/>"));
    dialogs.fileAnswers = { other };
    // The failure after that success is told again, and the next start would open elsewhere.xml.
    model.open();
    EXPECT_EQ (model.getDocument().getCurrentFile(), other);
    expectTold (other, elsewhere);
}

TEST (UnwrittenWork, TheEndKeepsWhatNoSaveWroteInACopyBesideTheAchievements)
{
    FailingDocument d;
    const auto copy = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                          .getChildFile ("Trevix/UnsavedTrevixDocument.xml");

    // saveBeforeEnd writes the unwritten work to UnsavedTrevixDocument.xml in the application data
    // folder and asks nothing.
    EXPECT_EQ (d.document().saveBeforeEnd(), copy);
    EXPECT_TRUE (readBytes (copy).contains ("Second"));
    EXPECT_EQ (d.dialogs.titles.size(), 1) << "no one is asked at the end";

    // A copy of an earlier run is kept.
    d.model.setSequenceName ("Third");
    // A second end keeps the first copy and writes the new one under another name in the same
    // folder.
    const auto second = d.document().saveBeforeEnd();
    EXPECT_NE (second, copy);
    EXPECT_EQ (second.getParentDirectory(), copy.getParentDirectory());
    EXPECT_TRUE (readBytes (second).contains ("Third"));
    EXPECT_TRUE (readBytes (copy).contains ("Second"));

    // Once the file takes saves again there is nothing to keep.
    d.mine.deleteFile();
    d.model.setSequenceName ("Fourth");
    EXPECT_EQ (d.document().saveBeforeEnd(), juce::File());
    EXPECT_TRUE (readBytes (d.mine).contains ("Fourth"));
}

} // namespace trevix::test
