/*
 * Tests for the autosave of a document. Each case saves a DataManager once through a scripted Save
 * as, then edits it and drives saves through the timer (pumpUntil), startPendingSave,
 * savePendingNow or waitForWrites while writing is made to fail. Failures come from swapping the
 * write call with SafeFile::ScopedWriteFunction, mounting a small tmpfs, removing the folder or
 * changing permissions. The cases check four things: a failed save is told once per run of
 * failures, in a message naming the file; the save stays pending; it lands by itself once writing
 * works again; and hasUnwrittenWork follows only the save of the latest change.
 */
#include "support/ScriptedDialogs.h"
#include "support/TestSupport.h"
#include "support/FileSystemConditions.h"
#include "support/ModelBuilders.h"
#include "model/DataManager.h"
#include "model/SequenceModel.h"
#include "base/Identifiers.h"
#include "base/SafeFile.h"

#include <atomic>
#include <thread>
#include <cerrno>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trevix::test
{

namespace ids = ModelIdentifiers;
using trevix::test::pumpUntil;
using trevix::test::readBytes;

namespace
{
    // A document saved once to a file of its own in the folder, with nothing pending.
    struct SavedDocument
    {
        // Scripted answers stand in for the file chooser when saveAs asks. dialogs is declared
        // before document, so it is built first and destroyed last.
        trevix::test::ScriptedDialogs dialogs;
        DataManager document;

        explicit SavedDocument (const juce::File& file)
        {
            // The one queued answer is the file that the constructor's saveAs takes.
            dialogs.fileAnswers.push_back (file);
            document.saveAs();
            // Flushes whatever saveAs left armed, so every test starts with the file written and
            // no save pending.
            document.savePendingNow();
            EXPECT_EQ (document.getCurrentFile(), file);
        }

        void edit (int value)
        {
            // Stores value as the last property of the sequences child, creating that child when
            // it is missing; holds() looks for exactly this attribute in the file.
            document.getOrCreateChild (ids::sequences).setProperty (ids::last, value, nullptr);
            // Arms the timed save instead of writing now, as an edit in the editor does; tests
            // then pump messages or call savePendingNow to make it land.
            document.scheduleSave();
        }

        bool holds (int value) const
        {
            // Reads the file's bytes, not the tree: after edit (5), holds (5) is true only once a
            // save has written last="5" to disk.
            return readBytes (document.getCurrentFile()).contains ("last=\"" + juce::String (value) + "\"");
        }
    };

    void expectToldAbout (const trevix::test::ScriptedDialogs& dialogs, const juce::File& file)
    {
        // Exactly one message, naming the file, saying the edit is kept in memory and pointing to
        // Save as.
        ASSERT_EQ (dialogs.messages.size(), 1);
        EXPECT_TRUE (dialogs.messages[0].contains (file.getFullPathName())) << dialogs.messages[0];
        EXPECT_TRUE (dialogs.messages[0].contains ("kept in memory")) << dialogs.messages[0];
        EXPECT_TRUE (dialogs.messages[0].contains ("Save as")) << dialogs.messages[0];
    }
}

TEST (Autosave, AFailedSaveIsToldOncePerRunAndTriedUntilItWorks)
{
    trevix::test::ScopedTempHome home;
    SavedDocument saved (home.getHome().getChildFile ("mine.xml"));
    auto& document = saved.document;

    {
        std::atomic<int> attempts { 0 };
        // Every write fails with ENOSPC until this object leaves its scope. attempts is atomic
        // because the write function bumps it while the pumped loop reads it.
        SafeFile::ScopedWriteFunction fullDisk ([&] (int, const void*, size_t) -> long
        {
            ++attempts;
            errno = ENOSPC;
            return -1;
        });

        // Through the timer, as the editor saves.
        saved.edit (1);
        // Pumps the message loop until the timer's save has failed and told the user.
        ASSERT_TRUE (pumpUntil ([&] { return saved.dialogs.messages.size() > 0; }));
        expectToldAbout (saved.dialogs, document.getCurrentFile());

        // Still armed: it goes on trying, and says nothing more.
        EXPECT_TRUE (document.isSavePending());
        const int told = attempts;
        // More than two further attempts after the message show that the retries go on by
        // themselves, while the message count below stays at one.
        ASSERT_TRUE (pumpUntil ([&] { return attempts > told + 2; }));
        // Lets a write still under way finish before the file is read.
        document.waitForWrites();
        EXPECT_EQ (saved.dialogs.messages.size(), 1);
        EXPECT_FALSE (saved.holds (1));
    }

    // With room again the armed save writes the edit without another change.
    ASSERT_TRUE (pumpUntil ([&] { return ! document.isSavePending(); }));
    // The failing write function went with its scope, so the still armed save has landed with no
    // further edit.
    EXPECT_TRUE (saved.holds (1));

    // A success ended the run: the next failure is told again, also when
    // the save is forced before New or Load.
    SafeFile::ScopedWriteFunction fullDisk ([] (int, const void*, size_t) -> long { errno = EIO; return -1; });
    // This run fails with EIO. savePendingNow saves at once, and the success in between makes this
    // failure told again: two messages in all.
    saved.edit (2);
    document.savePendingNow();
    EXPECT_EQ (saved.dialogs.messages.size(), 2);
    EXPECT_TRUE (document.isSavePending());
    // Waits out any write in flight before the scope ends and real writes return.
    document.waitForWrites();
}

TEST (Autosave, SaveAsWaitsForTheSaveOnItsWayToTheOldFile)
{
    ScopedTempHome home;
    SavedDocument saved (home.getHome().getChildFile ("old.xml"));

    // Each write sleeps 100 ms before the real write, so a started save is still running when the
    // next step comes.
    SafeFile::ScopedWriteFunction slow ([] (int fd, const void* data, size_t numBytes) -> long
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
        return SafeFile::ScopedWriteFunction::systemWrite (fd, data, numBytes);
    });

    saved.edit (8);
    // Starts the save of edit 8 to old.xml without waiting for it.
    saved.document.startPendingSave();
    ASSERT_TRUE (saved.document.isSavePending());

    saved.dialogs.fileAnswers.push_back (home.getHome().getChildFile ("new.xml"));
    // Save as waits for that save: once it returns, old.xml already holds 8.
    saved.document.saveAs();

    EXPECT_TRUE (readBytes (home.getHome().getChildFile ("old.xml")).contains ("last=\"8\""));
    // holds() now reads new.xml, the current file, which must hold the same edit.
    saved.document.savePendingNow();
    EXPECT_TRUE (saved.holds (8));
}

TEST (Autosave, WorkCountsAsWrittenOnlyOnceTheSaveOfTheLatestChangeLanded)
{
    ScopedTempHome home;
    SavedDocument saved (home.getHome().getChildFile ("mine.xml"));
    auto& document = saved.document;
    EXPECT_FALSE (document.hasUnwrittenWork());

    std::atomic<bool> full { false };
    // Slow writes keep the save of edit 1 under way while edit 2 is made; setting full makes later
    // writes fail with ENOSPC.
    SafeFile::ScopedWriteFunction slow ([&] (int fd, const void* data, size_t numBytes) -> long
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (100));

        if (full)
        {
            errno = ENOSPC;
            return -1;
        }

        return SafeFile::ScopedWriteFunction::systemWrite (fd, data, numBytes);
    });

    // A change made while the save of the one before is under way.
    saved.edit (1);
    document.startPendingSave();
    saved.edit (2);
    // With all writes done the file holds 1; edit 2 came after that save began, so the work still
    // counts as unwritten.
    document.waitForWrites();
    EXPECT_TRUE (saved.holds (1));
    EXPECT_TRUE (document.hasUnwrittenWork());

    // A save of the latest change clears the unwritten state.
    document.savePendingNow();
    EXPECT_TRUE (saved.holds (2));
    EXPECT_FALSE (document.hasUnwrittenWork());

    // A failed save leaves it unwritten, also after the retry fails.
    full = true;
    saved.edit (3);
    // Two failing saves of edit 3, the second a retry: the work stays unwritten and the failure is
    // told only once.
    document.savePendingNow();
    document.savePendingNow();
    EXPECT_TRUE (document.hasUnwrittenWork());
    EXPECT_EQ (saved.dialogs.messages.size(), 1);
}

TEST (Autosave, AFullDiskOrAMissingFolderIsToldAndTheSaveLandsOnceItCan)
{
    struct Case
    {
        const char* name;
        // breakIt returns false when the breakage cannot be set up, and the case is then skipped;
        // mendIt undoes it.
        std::function<bool (const juce::File& folder)> breakIt, mendIt;
    };

    const Case cases[] = {
        { "folder removed",
          [] (const juce::File& folder) { return folder.deleteRecursively(); },
          [] (const juce::File& folder) { return folder.createDirectory().wasOk(); } },
        { "full disk",
          [] (const juce::File& folder)
          {
              // Mounting needs privilege; without it the case reports itself skipped.
              if (::mount ("tmpfs", folder.getFullPathName().toRawUTF8(), "tmpfs", 0, "size=64k") != 0)
                  return false;

              // The document's file stays; every block beside it is taken.
              juce::FileOutputStream filler (folder.getChildFile ("filler"));
              const juce::String block = juce::String::repeatedString ("x", 4096);

              // Writes 4096-byte blocks, flushing each, until a write fails because the 64 KiB
              // tmpfs has no room left.
              while (filler.write (block.toRawUTF8(), 4096))
                  filler.flush();

              return true;
          },
          [] (const juce::File& folder) { return folder.getChildFile ("filler").deleteFile(); } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        trevix::test::ScopedTempHome home;
        auto folder = home.getHome().getChildFile ("work");
        ASSERT_TRUE (folder.createDirectory());

        SavedDocument saved (folder.getChildFile ("mine.xml"));

        // A breakage that could not be made skips this case only, not the rest of the loop.
        if (! c.breakIt (folder))
        {
            std::cout << "skipped: " << c.name << " (no permission to mount a tmpfs)\n";
            continue;
        }

        saved.edit (5);
        // Saves at once into the broken folder; the single failure message must name the
        // document's file.
        saved.document.savePendingNow();
        expectToldAbout (saved.dialogs, folder.getChildFile ("mine.xml"));

        // After mending, the armed save must land by itself, with no message beyond the first.
        ASSERT_TRUE (c.mendIt (folder));
        ASSERT_TRUE (pumpUntil ([&] { return ! saved.document.isSavePending(); }));
        EXPECT_TRUE (saved.holds (5));
        EXPECT_EQ (saved.dialogs.messages.size(), 1);

        ::umount2 (folder.getFullPathName().toRawUTF8(), MNT_DETACH);
    }
}

TEST (Autosave, AStartThatChangesNothingWritesNothingAndTellsNothing)
{
    // Every start arms a save (the setup import resets the selection); when its
    // bytes are the file's, a file that cannot be written must not matter.
    for (const bool fullFolder : { false, true })
    {
        // Two ways of making the file unwritable: a program folder with no free space, or a
        // document file made read-only.
        SCOPED_TRACE (fullFolder ? "full program folder" : "read-only document");
        ScopedTempHome home;
        const auto programFolder = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                                       .getChildFile ("Trevix");
        const auto file = programFolder.getChildFile ("NewTrevixDocument.xml");
        std::unique_ptr<ScopedSmallFileSystem> disk;

        if (fullFolder)
        {
            disk = std::make_unique<ScopedSmallFileSystem> (programFolder);

            if (! disk->isMounted())
            {
                std::cout << "skipped: full program folder (no permission to mount a tmpfs)\n";
                continue;
            }
        }

        {
            // Scoped so that this first model is gone before the second start; it writes a
            // document with slice 7 to the new-document file.
            ScriptedDialogs dialogs;
            SequenceModel model;
            giveOneSliceSetup (model, home.getHome().getChildFile ("setup.xml"));
            model.setCurrentStepSlices ({ 7 });
            model.savePendingChanges();
        }

        const auto bytes = readBytes (file);
        ASSERT_TRUE (bytes.contains ("uniqueId=\"7\""));

        // fillLeaving (0) takes all free room on the mounted folder; otherwise the file gets mode
        // 0444.
        if (fullFolder)
            disk->fillLeaving (0);
        else
            ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), 0444), 0);

        ScriptedDialogs dialogs;
        SequenceModel model;
        auto& document = model.getDocument();
        // The second start arms a save, yet the bytes it would write are those already in the
        // file.
        EXPECT_TRUE (model.loadOutputSetup());
        EXPECT_TRUE (document.isSavePending());

        // The armed save ends with nothing unwritten, nothing kept at the end, no dialog shown and
        // the file unchanged byte for byte.
        EXPECT_TRUE (pumpUntil ([&] { return ! document.isSavePending(); }));
        document.waitForWrites();
        EXPECT_FALSE (document.hasUnwrittenWork());
        EXPECT_TRUE (document.mayLeaveDocument());
        EXPECT_EQ (document.saveBeforeEnd(), juce::File());
        EXPECT_EQ (dialogs.titles, juce::StringArray());
        EXPECT_EQ (readBytes (file), bytes);
    }
}

// Root writes into a read-only folder all the same: as root this case runs
// again as an unprivileged user.
TEST (AutosaveUnprivileged, AReadOnlyFolderIsTold)
{
    // Returns at once unless continuesUnprivileged reports that this process is the one to run the
    // case.
    if (! continuesUnprivileged())
        return;

    trevix::test::ScopedTempHome home;
    auto folder = home.getHome().getChildFile ("work");
    ASSERT_TRUE (folder.createDirectory());
    SavedDocument saved (folder.getChildFile ("mine.xml"));

    // Mode 0555 takes away write permission on the folder, so the save cannot create its file
    // there.
    ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), 0555), 0);
    saved.edit (3);
    saved.document.savePendingNow();
    expectToldAbout (saved.dialogs, folder.getChildFile ("mine.xml"));
    EXPECT_FALSE (saved.holds (3));

    // Giving the permission back lets the armed save land without another edit.
    ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), 0755), 0);
    ASSERT_TRUE (pumpUntil ([&] { return ! saved.document.isSavePending(); }));
    EXPECT_TRUE (saved.holds (3));
}

} // namespace trevix::test
