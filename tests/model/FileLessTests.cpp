/*
 * Tests the document start, the version gate, the autosave and the bytes written to disk. Each
 * test first builds a ScopedTempHome, then a DataManager or SequenceModel. Helpers locate the
 * program folder, the new document and the preferences file. They also write a preferences file
 * naming a last-used document and a program version, and time how long a pending save takes to
 * clear. Saves are either flushed with savePendingNow or left to the timer while pumpUntil or
 * pumpMessages runs the message loop.
 */
#include "support/TestSupport.h"
#include "model/DataManager.h"
#include "base/Identifiers.h"
#include "base/SafeFile.h"
#include "base/SafeXml.h"
#include "base/Versions.h"
#include "model/SequenceModel.h"

#include <cerrno>
#include <sys/stat.h>

namespace trevix::test
{

namespace ids = ModelIdentifiers;

namespace
{
    // Each call looks up the user documents folder afresh, so these paths follow the home of
    // whichever ScopedTempHome the current test built first.
    juce::File programFolder()     { return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("Trevix"); }
    juce::File newDocumentFile()   { return programFolder().getChildFile ("NewTrevixDocument.xml"); }
    juce::File preferencesFile()   { return programFolder().getChildFile ("preferences/preferences.xml"); }

    // The counter is an unsigned 32-bit value, so waitForSave's subtraction stays right across its
    // wrap.
    juce::uint32 now()              { return juce::Time::getMillisecondCounter(); }

    // JUCE's timer thread takes the time since its last round (up to 100 ms)
    // off a timer started in between, so a one-second timer may fire that
    // much early.
    constexpr int oneSecond = 1000 - 100;

    /** Milliseconds from start until the document had no save pending any
        more, or -1 when it still had one ten seconds on.
    */
    int waitForSave (const FileLess& document, juce::uint32 start)
    {
        // pumpUntil runs the message loop, which is what lets the save timer fire at all; without
        // it the pending save would never clear here.
        if (! pumpUntil ([&] { return ! document.isSavePending(); }))
            return -1;

        // The subtraction is unsigned modulo 2^32: with start 4294967000 and now 800 it gives 1096
        // ms, not a negative number.
        return (int) (now() - start);
    }

    // The path and version are spliced into the XML unescaped, so callers pass text without quotes
    // or ampersands.
    void writePreferences (const juce::String& lastUsed, const juce::String& version)
    {
        // File::create makes the missing preferences folder first, so this works before any
        // DataManager has run.
        preferencesFile().create();
        preferencesFile().replaceWithText ("<preferences><lastusedfile fullpathname=\"" + lastUsed
                                           + "\"/><app version=\"" + version + "\"/></preferences>");
    }
}

TEST (VersionGate, ComparesTheFirstThreePartsOneByOne)
{
    ScopedTempHome home;
    DataManager document;

    // The table expects refusal whenever one of the first three parts is negative, even after a
    // higher first part such as 4. A fourth part like ".7" is ignored, and leading blanks are
    // skipped.
    struct Case { const char* version; bool accepted; };
    const Case cases[] = {
        { "3.0.0", true }, { "3.2.2", true }, { "3", true }, { "4.0.0", true }, { "10.0.0", true },
        { "3.0.0.7", true }, { " 3.1", true },
        { "2.9.9", false }, { "1.0.0", false }, { "", false }, { "v3.0.0", false },
        { "3.-1.0", false }, { "4.-1.0", false },
        { "99999999999999999999.0.0", true },   // saturates instead of wrapping negative
        { "3.0.-99999999999999999999", false },
    };

    // Streaming the version into the failure names the row that broke.
    for (auto& c : cases)
        EXPECT_EQ (document.isVersionSupported (c.version), c.accepted) << "version '" << c.version << "'";
}

TEST (VersionGate, ParsesPartsLikeGetIntValueButSaturates)
{
    // Parsing skips leading blanks and stops at the first non-digit, so " 12abc" yields 12 and "x"
    // with no digits yields 0.
    EXPECT_EQ (parseVersionPart (" 12abc"), 12);
    EXPECT_EQ (parseVersionPart ("-4"), -4);
    EXPECT_EQ (parseVersionPart ("x"), 0);
    // 4294967299 is 2^32 + 3, which 32-bit wrapping would turn into 3; the part clamps to the int
    // limits instead, on both signs.
    EXPECT_EQ (parseVersionPart ("4294967299"), std::numeric_limits<int>::max());
    EXPECT_EQ (parseVersionPart ("-4294967299"), std::numeric_limits<int>::min());
}

TEST (DocumentStart, FirstStartCreatesFolderPreferencesAndEmptyNewDocument)
{
    ScopedTempHome home;
    // Taken before construction, because the constructor already arms the save timer that
    // waitForSave measures.
    const auto started = now();
    DataManager document;

    EXPECT_TRUE (programFolder().isDirectory());
    EXPECT_TRUE (newDocumentFile().existsAsFile());
    // Right after the start the new document exists but is still empty; its content arrives only
    // with the delayed save.
    EXPECT_EQ (newDocumentFile().getSize(), 0);
    EXPECT_TRUE (document.hasVersionChanged());
    EXPECT_EQ (document.getCurrentFile(), newDocumentFile());
    EXPECT_EQ (document.getTree().getNumChildren(), 0);
    // The document carries three version parts, while the preferences store the program version
    // with its ".d" suffix.
    EXPECT_EQ (document.getTree()[ids::version].toString(), "3.2.2");

    // Byte-exact: CRLF line ends, a blank line after the declaration, and two-space indentation.
    EXPECT_EQ (readBytes (preferencesFile()),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<preferences>\r\n"
               "  <lastusedfile fullpathname=\"" + newDocumentFile().getFullPathName() + "\"/>\r\n"
               "  <app version=\"3.2.2.d\"/>\r\n</preferences>\r\n");

    // The start armed a save: a second later the new document is on disk.
    EXPECT_TRUE (document.isSavePending());
    EXPECT_EQ (newDocumentFile().getSize(), 0);
    // Measured from before construction, so the delay covers the whole timer interval, not just
    // the wait.
    EXPECT_GE (waitForSave (document, started), oneSecond);
    EXPECT_EQ (readBytes (newDocumentFile()),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Trevix version=\"3.2.2\"/>\r\n");
}

TEST (DocumentStart, SecondStartReadsTheDocumentAndKeepsTheVersionFlagDown)
{
    ScopedTempHome home;
    {
        DataManager first;
        first.getOrCreateChild (ids::sequences).setProperty (ids::last, 20, nullptr);
        // Flushed before the scope ends, because a destroyed DataManager drops a pending save, as
        // the Autosave test below shows.
        first.savePendingNow();
    }

    DataManager second;
    // The first start already stored the current version, so the second finds nothing changed.
    EXPECT_FALSE (second.hasVersionChanged());
    EXPECT_EQ ((int) second.getTree().getChildWithName (ids::sequences)[ids::last], 20);
}

TEST (DocumentStart, AnotherProgramVersionInThePreferencesRaisesTheFlag)
{
    ScopedTempHome home;
    { DataManager first; }

    // Letter case counts: "3.2.2.D" is another version.
    for (auto* stored : { "3.1.0.d", "3.2.2.D" })
    {
        writePreferences (newDocumentFile().getFullPathName(), stored);
        DataManager document;
        EXPECT_TRUE (document.hasVersionChanged()) << stored;
    }
}

TEST (DocumentStart, PreferenceElementsAreFoundInAnyLetterCaseAndOthersSurvive)
{
    ScopedTempHome home;
    auto doc = home.getHome().getChildFile ("mine.xml");
    doc.replaceWithText ("<Trevix version=\"3.0.0\"><sequences last=\"30\"/></Trevix>");

    programFolder().getChildFile ("preferences").createDirectory();
    // The root tag, the element case, an extra attribute and an unrelated element all differ from
    // what the program writes itself.
    preferencesFile().replaceWithText ("<other><LastUsedFile fullpathname=\"" + doc.getFullPathName()
                                       + "\" keep=\"1\"/><extra x=\"y\"/><APP version=\"3.2.2.d\"/></other>");

    DataManager document;
    EXPECT_EQ (document.getCurrentFile(), doc);
    EXPECT_FALSE (document.hasVersionChanged());
    EXPECT_EQ ((int) document.getTree().getChildWithName (ids::sequences)[ids::last], 30);

    // Read back after the start to show it updated its own values in place and kept everything
    // else.
    auto prefs = SafeXml::readFile (preferencesFile());
    ASSERT_NE (prefs, nullptr);
    EXPECT_EQ (prefs->getTagName(), "other");
    EXPECT_EQ (prefs->getNumChildElements(), 3);
    EXPECT_EQ (prefs->getChildElement (0)->getStringAttribute ("keep"), "1");
    EXPECT_EQ (prefs->getChildElement (1)->getTagName(), "extra");
}

TEST (DocumentStart, RefusedLastUsedDocumentStaysUntouched)
{
    ScopedTempHome home;
    // Each text is refused on its own grounds, yet names a real file the start must not overwrite,
    // back up or rename.
    const juce::String refused[] = {
        "<Trevix version=\"2.9.9\"><sequences/></Trevix>",
        "<Trevix><sequences/></Trevix>",                  // no version counts as 1.0.0
        "<trevix version=\"3.2.2\"><sequences/></trevix>", // root tag in other letter case
        "not xml at all",
        // Binary attributes whose size is not what their text decodes to.
        "<Trevix version=\"3.2.2\" base64:x=\"-5.AAAA\"/>",
        "<Trevix version=\"3.2.2\"><s base64:x=\"2147483647.AAAA\"/></Trevix>",
        "<Trevix version=\"3.2.2\" base64:x=\"4.AAAA\"/>",
        "<Trevix version=\"3.2.2\" base64:=\"1.AA\"/>",                 // stored under no name
    };

    for (auto& text : refused)
    {
        auto doc = home.getHome().getChildFile ("old.xml");
        doc.replaceWithText (text);
        writePreferences (doc.getFullPathName(), "3.2.2.d");

        {
            DataManager document;
            EXPECT_EQ (document.getCurrentFile(), newDocumentFile()) << text;
            EXPECT_EQ (document.getTree().getChildWithName (ids::sequences).isValid(), false);
            // The forced flush gives any stray write a chance to reach the refused file, which the
            // comparison after the block rules out.
            document.savePendingNow();
        }

        EXPECT_EQ (doc.loadFileAsString(), text);
    }
}

TEST (DocumentStart, UnreadableNewDocumentIsMovedAsideBeforeItIsOverwritten)
{
    ScopedTempHome home;
    { DataManager first; }

    // The negative second part makes the version gate refuse this text even though 9 is above 3,
    // so the start treats the new document as unreadable.
    const juce::String precious = "<Trevix version=\"9.-1.0\"><sequences last=\"40\"/></Trevix>";
    newDocumentFile().replaceWithText (precious);
    // The usual backup name is taken, so the precious text has to go under a second name without
    // replacing this one.
    programFolder().getChildFile ("NewTrevixDocument.xml.bak").replaceWithText ("an older backup");

    {
        DataManager document;
        EXPECT_EQ (document.getTree().getNumChildren(), 0);
        // Scheduling and flushing forces the overwrite; by then the unreadable text must already
        // be elsewhere.
        document.scheduleSave();
        document.savePendingNow();
    }

    auto backups = programFolder().findChildFiles (juce::File::findFiles, false, "*.bak");
    ASSERT_EQ (backups.size(), 2);

    bool found = false;
    for (auto& f : backups)
        found = found || f.loadFileAsString() == precious;

    EXPECT_TRUE (found);
    EXPECT_EQ (programFolder().getChildFile ("NewTrevixDocument.xml.bak").loadFileAsString(), "an older backup");
    EXPECT_TRUE (newDocumentFile().loadFileAsString().contains ("version=\"3.2.2\""));
}

TEST (DocumentStart, AFolderOrEmptyPathAsLastUsedFileStartsANewDocument)
{
    ScopedTempHome home;

    // A folder, an empty path and a relative path each fail to name an absolute file, and each
    // falls back to the new document.
    for (auto path : { home.getHome().getFullPathName(), juce::String(), juce::String ("relative/doc.xml") })
    {
        writePreferences (path, "3.2.2.d");
        DataManager document;
        EXPECT_EQ (document.getCurrentFile(), newDocumentFile()) << path;
    }
}

TEST (DocumentStart, AcceptedOlderDocumentIsStampedWithTheCurrentVersionInPlace)
{
    ScopedTempHome home;
    auto doc = home.getHome().getChildFile ("old.xml");
    // The version attribute sits between two others, so its position shows whether stamping
    // replaces it or re-adds it at the end.
    doc.replaceWithText ("<Trevix a=\"1\" version=\"3.0.0\" b=\"2\"/>");
    writePreferences (doc.getFullPathName(), "3.2.2.d");

    DataManager document;
    auto tree = document.getTree();
    // Index 1 means the value was replaced where it stood; removing and re-adding it would have
    // moved it to index 2.
    EXPECT_EQ (tree.getPropertyName (1), ids::version);
    EXPECT_EQ (tree[ids::version].toString(), "3.2.2");
    // Stamping the version alone schedules no write of the accepted file.
    EXPECT_FALSE (document.isSavePending());
}

TEST (Autosave, FoldsABurstIntoOneWriteASecondAfterTheFirstEdit)
{
    ScopedTempHome home;
    DataManager document;
    document.savePendingNow();
    auto file = document.getCurrentFile();

    auto sequences = document.getOrCreateChild (ids::sequences);
    const auto firstEdit = now();
    document.scheduleSave();
    // 600 ms pass before the burst, so the save time tells whether the timer was re-armed.
    pumpMessages (600);   // the burst comes later than the first edit
    ASSERT_TRUE (document.isSavePending());

    for (int i = 0; i < 10; ++i)
    {
        // The last of the ten edits sets 16 + 9 = 25, the value the file must hold.
        sequences.setProperty (ids::last, 16 + i, nullptr);
        document.scheduleSave();
    }

    // Nothing is written before the timer fires.
    EXPECT_FALSE (file.loadFileAsString().contains ("sequences"));

    // Each edit of the burst re-arming the timer would put the save a second after the burst.
    const auto savedAfter = waitForSave (document, firstEdit);
    // The window is 900 to 1500 ms after the first edit; a re-armed timer would land at 600 + 900
    // ms or later.
    EXPECT_GE (savedAfter, oneSecond);
    EXPECT_LT (savedAfter, 600 + oneSecond);
    EXPECT_TRUE (file.loadFileAsString().contains ("last=\"25\""));
}

TEST (Autosave, DestructionDropsAPendingSaveUnlessFlushed)
{
    ScopedTempHome home;
    juce::File file;
    {
        DataManager document;
        document.savePendingNow();
        file = document.getCurrentFile();
        document.getOrCreateChild (ids::screens);
        // Scheduled but never flushed: the destructor must leave the file without this edit.
        document.scheduleSave();
    }
    EXPECT_FALSE (file.loadFileAsString().contains ("screens"));
}

TEST (Document, GetOrCreateChildAppendsOnce)
{
    ScopedTempHome home;
    DataManager document;
    auto screens = document.getOrCreateChild (ids::screens);
    auto again = document.getOrCreateChild (ids::screens);
    document.getOrCreateChild (ids::sequences);

    // The second call returns the same child rather than appending another, so only two children
    // exist and screens stays first.
    EXPECT_EQ (screens, again);
    EXPECT_EQ (document.getTree().getNumChildren(), 2);
    EXPECT_EQ (document.getTree().getChild (0).getType(), ids::screens);
}

TEST (Document, NewDocumentKeepsVersionAndExistingFile)
{
    ScopedTempHome home;
    DataManager document;
    document.getOrCreateChild (ids::screens);
    document.savePendingNow();
    auto before = newDocumentFile().loadFileAsString();

    // The tree is reset but keeps its version; the file on disk and the pending state stay
    // untouched.
    document.newDocument();
    EXPECT_EQ (document.getTree().getNumChildren(), 0);
    EXPECT_EQ (document.getTree()[ids::version].toString(), "3.2.2");
    EXPECT_EQ (newDocumentFile().loadFileAsString(), before);
    EXPECT_FALSE (document.isSavePending());
}

TEST (Document, WrittenTextMatchesTheFileFormatByteForByte)
{
    ScopedTempHome home;
    DataManager document;
    auto screens = document.getOrCreateChild (ids::screens);
    // The é is written as the character reference &#233;, and the backslashes pass through as they
    // are.
    screens.setProperty (ids::assFile, juce::String::fromUTF8 ("C:\\Users\\someone\\Documents\\Vellura Studio\\Presets\\Advanced Output\\caf\xc3\xa9.xml"), nullptr);
    screens.setProperty (ids::x, 1920, nullptr);
    screens.setProperty (ids::y, 1080, nullptr);

    juce::ValueTree screen (ids::screen);
    screen.setProperty (ids::uniqueId, (juce::int64) 1234567890123, nullptr);
    screen.setProperty (ids::name, juce::String::fromUTF8 ("\xc3\xa9" "cran"), nullptr);
    screen.setProperty (ids::enabled, true, nullptr);
    screen.setProperty (ids::outputRes, "1920, 1080", nullptr);
    screen.setProperty (ids::orientation, 0.5, nullptr);
    screens.appendChild (screen, nullptr);

    document.scheduleSave();
    document.savePendingNow();

    // Wrapped attributes are indented to the end of the tag name: "  <screens" is 10 characters,
    // so 10 spaces plus one, and "    <screen" gets 11 plus one. The bool becomes "1", and the
    // int64 keeps all its digits.
    const juce::String expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "\r\n"
        "<Trevix version=\"3.2.2\">\r\n"
        "  <screens assFile=\"C:\\Users\\someone\\Documents\\Vellura Studio\\Presets\\Advanced Output\\caf&#233;.xml\"\r\n"
        + juce::String::repeatedString (" ", 10) + " x=\"1920\" y=\"1080\">\r\n"
        "    <screen uniqueId=\"1234567890123\" name=\"&#233;cran\" enabled=\"1\" outputRes=\"1920, 1080\"\r\n"
        + juce::String::repeatedString (" ", 11) + " orientation=\"0.5\"/>\r\n"
        "  </screens>\r\n"
        "</Trevix>\r\n";

    EXPECT_EQ (readBytes (document.getCurrentFile()), expected);
}

TEST (DocumentStart, OnlyAFileIsEverMovedAside)
{
    ScopedTempHome home;
    // A folder stands where the new document goes, holding a file of the user's.
    ASSERT_TRUE (newDocumentFile().createDirectory());
    newDocumentFile().getChildFile ("inside.txt").replaceWithText ("the user's");

    {
        DataManager document;
        document.savePendingNow();
    }

    EXPECT_TRUE (newDocumentFile().isDirectory());
    EXPECT_EQ (newDocumentFile().getChildFile ("inside.txt").loadFileAsString(), "the user's");
    // findFilesAndDirectories also counts a directory renamed to .bak, not just files.
    EXPECT_EQ (programFolder().findChildFiles (juce::File::findFilesAndDirectories, false, "*.bak").size(), 0);
}

TEST (DocumentStart, ALastUsedPathThatIsNoFileStartsANewDocumentAtOnce)
{
    ScopedTempHome home;
    auto fifo = home.getHome().getChildFile ("fifo.xml");
    // A FIFO with no writer would block a whole-file read, so the start must notice it is no
    // regular file.
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    // Neither may be read whole: a FIFO never ends without a writer, /dev/zero never ends.
    for (auto path : { fifo.getFullPathName(), juce::String ("/dev/zero") })
    {
        writePreferences (path, "3.2.2.d");
        DataManager document;
        EXPECT_EQ (document.getCurrentFile(), newDocumentFile()) << path;
    }

    // No backup is made of a path that is not a regular file.
    EXPECT_FALSE (fifo.getSiblingFile ("fifo.xml.bak").exists());
}

TEST (DocumentStart, ADocumentLargerThanAnOutsideFileIsStillRead)
{
    ScopedTempHome home;
    auto doc = home.getHome().getChildFile ("large.xml");

    // Past the outside files' limit; what follows the root element is never parsed.
    {
        juce::FileOutputStream out (doc);
        out << "<Trevix version=\"3.2.2\"><sequences last=\"40\"/></Trevix>\n";
        // One MiB of blanks is written 65 times, so the file ends at about 65 MiB.
        juce::HeapBlock<char> blanks (1 << 20);
        std::memset (blanks.get(), ' ', 1 << 20);

        for (int i = 0; i < 65; ++i)
            out.write (blanks.get(), 1 << 20);
    }

    // Guards that the file really exceeds SafeXml::maxFileBytes, so the read below shows that cap
    // is not applied to documents.
    ASSERT_GT (doc.getSize(), SafeXml::maxFileBytes);
    writePreferences (doc.getFullPathName(), "3.2.2.d");

    DataManager document;
    EXPECT_EQ (document.getCurrentFile(), doc);
    EXPECT_EQ ((int) document.getTree().getChildWithName (ids::sequences)[ids::last], 40);
    // A document that is read needs no backup.
    EXPECT_FALSE (doc.getSiblingFile ("large.xml.bak").exists());
}

TEST (Autosave, AFullDiskKeepsTheDocumentAndThePreferencesAsTheyWere)
{
    ScopedTempHome home;
    DataManager document;
    document.getOrCreateChild (ids::sequences).setProperty (ids::last, 20, nullptr);
    document.savePendingNow();

    const auto documentBefore = readBytes (document.getCurrentFile());
    const auto preferencesBefore = readBytes (preferencesFile());
    ASSERT_TRUE (documentBefore.contains ("last=\"20\""));

    {
        // The disk takes a few bytes, then nothing.
        size_t room = 10;
        // Stands in for the system write for this scope only: it takes at most ten bytes in all,
        // then fails each call with ENOSPC.
        SafeFile::ScopedWriteFunction fullDisk ([&room] (int fd, const void* data, size_t numBytes) -> long
        {
            if (room == 0)
            {
                errno = ENOSPC;
                return -1;
            }

            // A first call of 500 bytes writes 10 and returns 10; the next finds room at 0 and
            // returns -1.
            auto taken = juce::jmin (room, numBytes);
            room -= taken;
            return SafeFile::ScopedWriteFunction::systemWrite (fd, data, taken);
        });

        document.getOrCreateChild (ids::sequences).setProperty (ids::last, 30, nullptr);
        document.getOrCreateChild (ids::screens);
        document.scheduleSave();
        document.savePendingNow();
    }

    // After the failed save both files are byte-for-byte as before, and the edit is still in the
    // tree.
    EXPECT_EQ (readBytes (document.getCurrentFile()), documentBefore);
    EXPECT_EQ (readBytes (preferencesFile()), preferencesBefore);

    // With room again, the next save writes the edit.
    document.scheduleSave();
    document.savePendingNow();
    EXPECT_TRUE (readBytes (document.getCurrentFile()).contains ("last=\"30\""));
}

TEST (DocumentStart, LeftoversOfSavesCutShortAreRemovedBesideEveryFileTheProgramWrites)
{
    ScopedTempHome home;
    auto elsewhere = home.getHome().getChildFile ("work");
    ASSERT_TRUE (elsewhere.createDirectory());
    auto target = elsewhere.getChildFile ("mine.xml");
    ASSERT_TRUE (target.replaceWithText ("<Trevix version=\"3.2.2\"/>"));

    // Saves of a link put their temporary files beside its target.
    auto doc = home.getHome().getChildFile ("link.xml");
    // The document is a link into another folder, where saves put their temporary files.
    ASSERT_TRUE (target.createSymbolicLink (doc, false));
    writePreferences (doc.getFullPathName(), "3.2.2.d");

    const auto achievementsFolder = home.getAppData().getChildFile ("Trevix");
    ASSERT_TRUE (achievementsFolder.createDirectory());

    // The first name follows the program's temporary-file pattern; the second only looks similar
    // and must survive.
    const juce::String leftover (".Trevix-00000000deadbeef.tmp"), foreign (".mine.xml.tmp00c0ffee");

    for (auto folder : { elsewhere, programFolder(), preferencesFile().getParentDirectory(), achievementsFolder })
    {
        folder.getChildFile (leftover).replaceWithText ("cut short");
        folder.getChildFile (foreign).replaceWithText ("not ours");
    }

    // Building the model runs the start, which is expected to clear the leftovers in all four
    // folders.
    SequenceModel model;

    for (auto folder : { elsewhere, programFolder(), preferencesFile().getParentDirectory(), achievementsFolder })
    {
        EXPECT_FALSE (folder.getChildFile (leftover).exists()) << folder.getFullPathName();
        EXPECT_EQ (folder.getChildFile (foreign).loadFileAsString(), "not ours") << folder.getFullPathName();
    }

    // The current file stays the link path rather than its resolved target.
    EXPECT_EQ (model.getDocument().getCurrentFile(), doc);
}
} // namespace trevix::test
