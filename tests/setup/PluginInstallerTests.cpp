/*
 * Tests the plug-in installer. unzipPlugins and unzipPluginArchive unpack a host version's archive
 * into a folder. installMissingPlugins, installPlugins and reinstallPlugins decide which host
 * folders and files get new copies. deletePluginFilesWithRetry asks through dialogs while old
 * files can't be removed. Each test works under a temporary home, where makeHost fills host
 * folders with files holding "old". isUnpacked tells freshly unpacked placeholder plug-ins from
 * those files; delete and write functions and scripted dialog answers are injected to force
 * failures.
 */
#include "support/ScriptedDialogs.h"
#include "support/TestSupport.h"
#include "support/FileSystemConditions.h"
#include "base/SafeFile.h"
#include "base/DialogService.h"
#include "setup/HostFolders.h"
#include "setup/PluginInstaller.h"

#include <cerrno>
#include <unistd.h>

namespace trevix::test
{

using namespace trevix::test;

namespace
{
    // The names are alphabetical, and the comparisons with childNames are element by element, so
    // they also fix the order. Version 7's archive holds six plug-ins and version 6's only three.
    const juce::StringArray v7Files { "FFGLEdger.dll", "FFGLMosaic.dll", "FFGLPicker.dll", "FFGLPulse.dll", "FFGLScatter.dll", "FFGLTrevix.dll" };
    const juce::StringArray v6Files { "FFGLPulse.dll", "FFGLScatter.dll", "FFGLTrevix.dll" };

    juce::File effectsFolder (int version)
    {
        return getHostFolder (version).getChildFile ("Extra Effects");
    }

    /** Host folders with old plug-in files that say so. */
    void makeHost (int version, const juce::StringArray& oldFiles = {})
    {
        // The effects folder is made only when there are old files to put in it, so makeHost
        // (version) alone leaves "Extra Effects" absent.
        getHostFolder (version).createDirectory();

        for (const auto& name : oldFiles)
        {
            effectsFolder (version).createDirectory();
            // Old files hold "old", so a test can see whether a file was kept or replaced.
            effectsFolder (version).getChildFile (name).replaceWithText ("old");
        }
    }

    bool isUnpacked (const juce::File& file)
    {
        // An unpacked placeholder starts with the sentence followed by its own file name, so a
        // file unpacked under another name does not pass.
        return file.loadFileAsString().startsWith ("Placeholder for the effect plug-in " + file.getFileName());
    }

    // Builds a zip in memory whose entries carry the given stored names, whatever the source files
    // are called. This lets an entry be named "../x.dll" or "sub/" although no such source exists.
    juce::MemoryBlock makeArchive (const juce::File& workFolder, const juce::StringArray& storedNames)
    {
        juce::ZipFile::Builder builder;

        for (const auto& name : storedNames)
        {
            // A fresh source file for each entry keeps earlier entries' sources from being
            // overwritten.
            auto source = workFolder.getNonexistentChildFile ("entry", ".txt");
            source.replaceWithText ("entry " + name);
            builder.addFile (source, 9, name);
        }

        juce::MemoryOutputStream out;
        builder.writeToStream (out, nullptr);
        return out.getMemoryBlock();
    }
}

//==============================================================================
TEST (PluginInstaller, ArchivesHoldTheirPluginsAtTheTopLevel)
{
    ScopedTempHome home;
    const auto folder = home.getHome().getChildFile ("out");

    EXPECT_TRUE (unzipPlugins (7, folder, false));
    EXPECT_EQ (childNames (folder), v7Files);

    for (const auto& name : v7Files)
        EXPECT_TRUE (isUnpacked (folder.getChildFile (name))) << name;

    folder.deleteRecursively();
    EXPECT_TRUE (unzipPlugins (6, folder, false));
    EXPECT_EQ (childNames (folder), v6Files);

    folder.deleteRecursively();
    // Version 5 has no archive: the call fails and does not even create the target folder.
    EXPECT_FALSE (unzipPlugins (5, folder, true));
    EXPECT_FALSE (folder.exists());
}

TEST (PluginInstaller, ForceReplacesHost7ThenHost6)
{
    ScopedTempHome home;
    makeHost (7, v7Files);
    makeHost (6, v7Files);

    juce::Array<juce::File> deleted;
    // The delete function records each file it is given and reports whether deleting it worked.
    reinstallPlugins (getPluginBaseNames(), [&] (const juce::File& file) { deleted.add (file); return file.deleteFile(); });

    // Host 6 starts with all six version 7 files, so 6 + 6 = 12 deletions. The first six come from
    // host 7 and the rest from host 6, e.g. i = 5 maps to version 7 and i = 6 to version 6.
    ASSERT_EQ (deleted.size(), 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ (deleted[i].getParentDirectory(), effectsFolder (i < 6 ? 7 : 6)) << i;

    // Each host gets its own archive; version 6's has three plug-ins.
    EXPECT_EQ (childNames (effectsFolder (7)), v7Files);
    // All six old files are gone from host 6 although its archive refills only three.
    EXPECT_EQ (childNames (effectsFolder (6)), v6Files);

    for (auto version : { 7, 6 })
        for (const auto& name : childNames (effectsFolder (version)))
            EXPECT_TRUE (isUnpacked (effectsFolder (version).getChildFile (name))) << version << " " << name;
}

TEST (PluginInstaller, AbsentHostsAreSkippedAndVersionFiveDoesNothing)
{
    ScopedTempHome home;
    makeHost (6);

    // Host 7 has no folder, so it is skipped and not created. Host 6 has no "Extra Effects" yet,
    // and installing creates it.
    installPlugins (getPluginBaseNames(), true);
    EXPECT_FALSE (getHostFolder (7).exists());
    EXPECT_EQ (childNames (effectsFolder (6)), v6Files);

    effectsFolder (6).deleteRecursively();
    installPlugins (getPluginBaseNames(), false);
    EXPECT_FALSE (getHostFolder (7).exists());
    EXPECT_EQ (childNames (effectsFolder (6)), v6Files) << "a missing \"Extra Effects\" is created";

    // A snapshot of the documents folder shows that version 5 adds nothing anywhere in it.
    const auto documentsBefore = childNames (home.getDocuments());
    installMissingPlugins (5, getPluginBaseNames());
    EXPECT_EQ (childNames (home.getDocuments()), documentsBefore);
}

TEST (PluginInstaller, MissingPluginsAreFoundByExactNameWithoutExtension)
{
    struct Case
    {
        const char* present;
        bool isDirectory;
        bool unpacks;
    };

    // Each case gives the one name present in the effects folder, whether it is a folder, and
    // whether the other plug-ins get unpacked. A plain file whose name up to the last dot is
    // exactly "FFGLTrevix" counts as present; so ".hidden-FFGLTrevix", "ffgltrevix.dll" and
    // "FFGLTrevix.dll.bak" do not.
    const Case cases[] =
    {
        { "FFGLTrevix.dll", false, false },
        { "FFGLTrevix.txt", false, false },         // the extension is not compared
        { "FFGLTrevix", false, false },
        { ".hidden-FFGLTrevix", false, true },
        { "ffgltrevix.dll", false, true },          // letter case is
        { "FFGLTrevix.dll.bak", false, true },
        { "FFGLTrevix.dll", true, true },           // a folder is no plug-in
    };

    for (const auto& c : cases)
    {
        // A fresh home for each case keeps one case's files out of the next.
        ScopedTempHome home;
        makeHost (7);
        const auto present = effectsFolder (7).getChildFile (c.present);

        if (c.isDirectory)
            present.createDirectory();
        else
            makeHost (7, { c.present });

        // Only FFGLTrevix is asked for, so the check for "FFGLPulse.dll" shows whether the archive
        // was unpacked at all.
        installMissingPlugins (7, { "FFGLTrevix" });

        // Unpacking writes the archive's other plug-ins but never overwrites.
        EXPECT_EQ (effectsFolder (7).getChildFile ("FFGLPulse.dll").exists(), c.unpacks) << c.present;
        EXPECT_EQ (present.isDirectory(), c.isDirectory);

        if (! c.isDirectory)
        {
            // Even when the archive is unpacked, the entry already present keeps its old content.
            EXPECT_EQ (present.loadFileAsString(), "old") << c.present;
        }
    }
}

TEST (PluginInstaller, AllPresentWithoutForceWritesNothing)
{
    ScopedTempHome home;
    makeHost (7, v7Files);

    installPlugins (getPluginBaseNames(), false);

    for (const auto& name : v7Files)
        EXPECT_EQ (effectsFolder (7).getChildFile (name).loadFileAsString(), "old") << name;

    // An empty list finds nothing missing and writes nothing.
    installMissingPlugins (7, {});
    EXPECT_EQ (childNames (effectsFolder (7)), v7Files);
}

TEST (PluginInstaller, AFailingEntryStopsTheRest)
{
    ScopedTempHome home;
    const auto folder = home.getHome().getChildFile ("out");

    // The second entry, FFGLTrevix.dll, cannot replace a folder that holds a file.
    folder.getChildFile ("FFGLTrevix.dll").getChildFile ("inside").create();

    EXPECT_FALSE (unzipPlugins (7, folder, true));
    // FFGLPulse.dll was written before the failure and stays. The four entries after
    // FFGLTrevix.dll are not written.
    EXPECT_EQ (childNames (folder), juce::StringArray ({ "FFGLPulse.dll", "FFGLTrevix.dll" }));
}

TEST (PluginInstaller, UnpackingRefusesAnythingButPlainTopLevelFiles)
{
    ScopedTempHome home;
    const auto work = home.getHome().getChildFile ("work");
    work.createDirectory();

    const auto linkTarget = home.getHome().getChildFile ("secret.txt");
    linkTarget.replaceWithText ("secret");
    const auto link = work.getChildFile ("link.dll");
    // link.dll is a symbolic link to secret.txt, and it goes into the archive as the first entry,
    // ahead of a valid "after.dll".
    ASSERT_TRUE (linkTarget.createSymbolicLink (link, true));

    juce::ZipFile::Builder withLink;
    withLink.addFile (link, 9, "link.dll");
    auto source = work.getChildFile ("after.txt");
    source.replaceWithText ("after");
    withLink.addFile (source, 9, "after.dll");
    juce::MemoryOutputStream linkArchive;
    withLink.writeToStream (linkArchive, nullptr);

    struct Case { const char* name; juce::MemoryBlock archive; };

    // In every case the refused entry comes first and a valid "after.dll" follows. The empty
    // folder afterwards shows that a refusal writes nothing from the archive, the valid entry
    // included.
    std::vector<Case> cases
    {
        { "path", makeArchive (work, { "sub/x.dll", "after.dll" }) },
        { "backslash path", makeArchive (work, { "sub\\x.dll", "after.dll" }) },
        { "parent", makeArchive (work, { "../x.dll", "after.dll" }) },
        { "dot-dot", makeArchive (work, { "..", "after.dll" }) },
        { "absolute", makeArchive (work, { "/tmp/trevix-absolute.dll", "after.dll" }) },
        { "folder", makeArchive (work, { "sub/", "after.dll" }) },
        { "link", linkArchive.getMemoryBlock() },
    };

    for (const auto& c : cases)
    {
        // A freshly emptied folder for each case makes any file left behind visible.
        const auto folder = home.getHome().getChildFile ("plugins");
        folder.deleteRecursively();
        folder.createDirectory();

        EXPECT_FALSE (unzipPluginArchive (c.archive.getData(), c.archive.getSize(), folder, true)) << c.name;
        EXPECT_TRUE (childNames (folder).isEmpty()) << c.name;
    }

    // Nothing was written outside the target folder by a parent path, an absolute path or the
    // link, and the link's target kept its content.
    EXPECT_FALSE (home.getHome().getChildFile ("x.dll").exists());
    EXPECT_FALSE (juce::File ("/tmp/trevix-absolute.dll").exists());
    EXPECT_EQ (linkTarget.loadFileAsString(), "secret");

    const auto plain = makeArchive (work, { "a.dll", "b.dll" });
    const auto folder = home.getHome().getChildFile ("plain");
    // The target folder does not exist beforehand; unpacking plain top-level names creates it.
    EXPECT_TRUE (unzipPluginArchive (plain.getData(), plain.getSize(), folder, false));
    EXPECT_EQ (childNames (folder), juce::StringArray ({ "a.dll", "b.dll" }));
}

TEST (PluginInstaller, RetryDialogAsksUntilTheFilesGoOrTheUserSkips)
{
    ScopedTempHome home;
    const auto folder = home.getHome().getChildFile ("effects");
    folder.createDirectory();
    folder.getChildFile ("held.dll").replaceWithText ("old");
    folder.getChildFile ("free.dll").replaceWithText ("old");

    // The host lets go of held.dll after the second "OK".
    int attempts = 0;
    const auto hostHoldsTwice = [&attempts] (const juce::File& file)
    {
        if (file.getFileName() == "held.dll" && ++attempts <= 2)
            return false;

        return file.deleteFile();
    };

    {
        trevix::test::ScriptedDialogs dialogs;
        // Answer 0 is "OK". Trace: held.dll fails, dialog one is OK; it fails again, dialog two is
        // OK; the third try deletes it. That makes two dialogs in all. absent.dll needs no
        // deletion and raises no dialog.
        dialogs.answers = { 0, 0 };

        EXPECT_TRUE (deletePluginFilesWithRetry (folder, { "held.dll", "free.dll", "absent.dll" }, hostHoldsTwice));
        EXPECT_TRUE (childNames (folder).isEmpty());

        ASSERT_EQ (dialogs.titles.size(), 2);
        EXPECT_EQ (dialogs.titles[0], "Can't update plugins");
        EXPECT_EQ (dialogs.messages[0], "This usually happens when Vellura Studio is running, so please close Vellura Studio and hit OK");
        EXPECT_EQ (dialogs.buttons[0], juce::StringArray ({ "OK", "Skip" }));
    }

    // A file that never goes: "Skip", a refused dialog and no dialog at all each end the loop.
    const auto never = [] (const juce::File&) { return false; };
    folder.getChildFile ("held.dll").replaceWithText ("old");

    for (auto answer : { 1, -1 })
    {
        trevix::test::ScriptedDialogs dialogs;
        // The first dialog is answered OK, and the second ends the loop with answer 1 ("Skip") or
        // -1 (refused). The call fails after exactly two dialogs.
        dialogs.answers = { 0, answer };
        EXPECT_FALSE (deletePluginFilesWithRetry (folder, { "held.dll" }, never));
        EXPECT_EQ (dialogs.titles.size(), 2);
    }

    // Without scripted answers the call fails.
    EXPECT_FALSE (deletePluginFilesWithRetry (folder, { "held.dll" }, never));
    // An empty list succeeds without calling the delete function.
    EXPECT_TRUE (deletePluginFilesWithRetry (folder, {}, never));
}

TEST (PluginInstaller, SkippingOneHostKeepsItsOldFilesAndGoesOnWithTheNext)
{
    ScopedTempHome home;
    makeHost (7, v7Files);
    makeHost (6, v6Files);

    trevix::test::ScriptedDialogs dialogs;
    dialogs.answers = { 1 };

    reinstallPlugins (getPluginBaseNames(), [] (const juce::File& file)
    {
        // Every host 7 file refuses deletion, since its grandparent is host 7's folder; host 6
        // files are deleted normally.
        return file.getParentDirectory().getParentDirectory() != getHostFolder (7) && file.deleteFile();
    });

    // The single dialog is answered "Skip": host 7 keeps its old files, and host 6 is still
    // reinstalled.
    EXPECT_EQ (dialogs.titles.size(), 1);

    for (const auto& name : v7Files)
        EXPECT_EQ (effectsFolder (7).getChildFile (name).loadFileAsString(), "old") << name;

    for (const auto& name : v6Files)
        EXPECT_TRUE (isUnpacked (effectsFolder (6).getChildFile (name))) << name;
}

TEST (PluginInstaller, APluginIsInstalledWholeOrNotAtAllAndTriedAgainAtTheNextStart)
{
    ScopedTempHome home;
    makeHost (7);
    const auto effects = effectsFolder (7);

    const auto checkWholeOrAbsent = [&effects] (const juce::String& disk)
    {
        for (const auto& name : v7Files)
        {
            const auto file = effects.getChildFile (name);
            EXPECT_TRUE (! file.exists() || isUnpacked (file)) << disk << " " << name;
        }

        for (const auto& name : childNames (effects))
            EXPECT_TRUE (v7Files.contains (name) || name == "filler") << disk << " " << name;
    };

    // A disk that takes two plug-ins and then no more bytes.
    {
        // Each placeholder plug-in takes one write.
        int writes = 0;
        // Only the third and later writes fail, with ENOSPC. The replacement lasts until the
        // closing brace, so the next install writes normally.
        SafeFile::ScopedWriteFunction fullDisk ([&] (int fd, const void* data, size_t numBytes) -> long
        {
            if (++writes > 2)
            {
                errno = ENOSPC;
                return -1;
            }

            return SafeFile::ScopedWriteFunction::systemWrite (fd, data, numBytes);
        });

        installPlugins (getPluginBaseNames(), false);
    }

    // Two plug-ins fit whole; the others are absent, not left partly written.
    EXPECT_EQ (childNames (effects).size(), 2);
    checkWholeOrAbsent ("injected");

    // The next start finds the rest missing.
    installPlugins (getPluginBaseNames(), false);
    EXPECT_EQ (childNames (effects), v7Files);
    checkWholeOrAbsent ("injected, next start");

    // The same on a real file system that fills up.
    effects.deleteRecursively();
    ScopedSmallFileSystem disk (effects);

    // Mounting a tmpfs needs permissions the test may lack, so the real-disk half is skipped then.
    if (! disk.isMounted())
        GTEST_SKIP() << "no permission to mount a tmpfs";

    // The filler takes the room so that 8192 bytes stay free, and it lies in the effects folder;
    // hence checkWholeOrAbsent accepts a file named "filler".
    const auto filler = disk.fillLeaving (8192);
    installPlugins (getPluginBaseNames(), true);
    // Six plug-ins plus the filler would make seven entries, so fewer means at least one plug-in
    // did not fit.
    EXPECT_LT (childNames (effects).size(), 7);
    checkWholeOrAbsent ("tmpfs");

    filler.deleteFile();
    installPlugins (getPluginBaseNames(), false);
    EXPECT_EQ (childNames (effects), v7Files);
    checkWholeOrAbsent ("tmpfs, next start");
}

TEST (PluginInstaller, ALinkNamedLikeAPluginIsReplacedNeverFollowed)
{
    ScopedTempHome home;
    makeHost (7);
    const auto effects = effectsFolder (7);
    effects.createDirectory();
    const auto outside = home.getHome().getChildFile ("outside");
    outside.createDirectory();
    const auto kept = outside.getChildFile ("kept.dll");
    kept.replaceWithText ("not a plug-in");

    // The link named FFGLTrevix.dll leads to a file that does not exist. The one named
    // FFGLPulse.dll leads to kept.dll.
    ASSERT_TRUE (outside.getChildFile ("missing.dll").createSymbolicLink (effects.getChildFile ("FFGLTrevix.dll"), false));
    ASSERT_TRUE (kept.createSymbolicLink (effects.getChildFile ("FFGLPulse.dll"), false));

    // A link that leads nowhere is no plug-in; one that leads to a file counts as one.
    installPlugins (getPluginBaseNames(), false);
    // The dangling link counted as missing and was replaced by a real file, and nothing was
    // created at its old target.
    EXPECT_FALSE (outside.getChildFile ("missing.dll").exists());
    EXPECT_FALSE (effects.getChildFile ("FFGLTrevix.dll").isSymbolicLink());
    EXPECT_TRUE (isUnpacked (effects.getChildFile ("FFGLTrevix.dll")));
    // The live link counted as present and was left as it was.
    EXPECT_TRUE (effects.getChildFile ("FFGLPulse.dll").isSymbolicLink());

    // Replacing every plug-in replaces the link, not what it leads to.
    installPlugins (getPluginBaseNames(), true);
    EXPECT_FALSE (effects.getChildFile ("FFGLPulse.dll").isSymbolicLink());
    EXPECT_TRUE (isUnpacked (effects.getChildFile ("FFGLPulse.dll")));
    // A forced install replaced the link with a real file, and the file it led to kept its
    // content.
    EXPECT_EQ (kept.loadFileAsString(), "not a plug-in");
    EXPECT_EQ (childNames (outside), juce::StringArray ({ "kept.dll" }));
}
} // namespace trevix::test
