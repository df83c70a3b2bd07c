/*
 * Tests SafeFile, the layer that saves and reads go through. Reads take only regular files up to a
 * byte limit, and childOf takes a single name. replaceWithData writes into a temporary file and
 * leaves the target either whole or untouched through short, interrupted or failing writes.
 * canReplace says beforehand whether a save may replace a file, and removeLeftoverTemporaries
 * deletes only regular files of the writer's temporary-name shape. ScopedWriteFunction swaps in a
 * test write function while it lives, letting tests inject faults and watch the descriptor being
 * written.
 */
#include "support/TestSupport.h"
#include "base/SafeFile.h"
#include "base/SafeXml.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace trevix::test
{

namespace
{
    // Returns the permission bits, with the set-id and sticky bits, or -1 if stat fails; stat
    // follows links, so a link gives its target's mode.
    int getMode (const juce::File& file)
    {
        struct stat info;
        return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 07777) : -1;
    }

    bool replaceWithText (const juce::File& file, const juce::String& text)
    {
        return SafeFile::replaceWithData (file, text.toRawUTF8(), text.getNumBytesAsUTF8());
    }
}

TEST (SafeFile, ReadsOnlyRegularFilesAndNeverPastTheLimit)
{
    ScopedTempHome home;
    auto fifo = home.getHome().getChildFile ("fifo.xml");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    auto plain = home.getHome().getChildFile ("plain.xml");
    ASSERT_TRUE (plain.replaceWithText ("<r/>"));

    struct Case { juce::File file; juce::int64 limit; bool read; };
    // The limit is the largest size allowed: the 4-byte plain file reads with a limit of 4 but not
    // 3. /proc/self/status reports size 0 yet holds more than 16 bytes, so the limit has to hold
    // against the bytes actually read.
    const Case cases[] = {
        { fifo, 1 << 20, false },                          // opening it must not wait for a writer
        { juce::File ("/dev/zero"), 1 << 20, false },      // size 0, endless
        { home.getHome(), 1 << 20, false },
        { home.getHome().getChildFile ("missing.xml"), 1 << 20, false },
        { juce::File ("/proc/self/status"), 16, false },   // size 0, yet more than 16 bytes
        { juce::File ("/proc/self/status"), 1 << 20, true },
        { plain, 4, true },
        { plain, 3, false },
    };

    for (auto& c : cases)
    {
        juce::MemoryBlock data;
        EXPECT_EQ (SafeFile::readRegularFile (c.file, c.limit, data), c.read) << c.file.getFullPathName() << " " << c.limit;
        // A failed read leaves data empty.
        EXPECT_EQ (data.isEmpty(), ! c.read);
    }

    juce::MemoryBlock data;
    ASSERT_TRUE (SafeFile::readRegularFile (plain, 4, data));
    EXPECT_EQ (data.toString(), "<r/>");
}

TEST (SafeFile, AChildIsANameInTheFolderWhateverItStartsWith)
{
    const juce::File folder ("/maps");
    struct Case { const char* name; const char* path; };

    // A name is taken literally, even one that starts with a tilde or is all dots, as long as it
    // is a single path component other than "." or ".."; anything else gives the empty path.
    const Case cases[] =
    {
        { "~", "/maps/~" },
        { "~x", "/maps/~x" },
        { "~root", "/maps/~root" },     // a user's name after the "~" too
        { "...", "/maps/..." },
        { ".x", "/maps/.x" },
        { "x.", "/maps/x." },
        { "~/x", "" },                  // not one name: no file at all
        { "a/b", "" },
        { ".", "" },
        { "..", "" },
        { "", "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (SafeFile::childOf (folder, c.name).getFullPathName(), c.path) << c.name;

    EXPECT_EQ (SafeFile::childOf (juce::File ("/"), "~x").getFullPathName(), "/~x");
    EXPECT_EQ (SafeFile::childOf (juce::File(), "x"), juce::File());

    // What juce::File makes of "~name" when there is no such user: no whole path.
    const juce::File relative ("~trevix-no-such-user");
    ASSERT_FALSE (relative.getFullPathName().startsWithChar ('/'));
    // A folder whose path is not absolute gives an empty File.
    EXPECT_EQ (SafeFile::childOf (relative, "x"), juce::File());
}

TEST (SafeFile, EveryByteIsWrittenThroughShortAndInterruptedWrites)
{
    ScopedTempHome home;
    auto file = home.getHome().getChildFile ("out.xml");
    const auto text = juce::String::repeatedString ("0123456789", 1000);

    int calls = 0;
    // Every third call fails with EINTR and the others take at most 7 bytes, so the 10000 bytes
    // need at least 1429 successful calls, and the save must carry on past both kinds of answer.
    SafeFile::ScopedWriteFunction trickle ([&] (int fd, const void* data, size_t numBytes) -> long
    {
        if (++calls % 3 == 0)
        {
            errno = EINTR;
            return -1;
        }

        return SafeFile::ScopedWriteFunction::systemWrite (fd, data, juce::jmin (numBytes, (size_t) 7));
    });

    ASSERT_TRUE (replaceWithText (file, text));
    EXPECT_EQ (readBytes (file), text);
}

TEST (SafeFile, AWriteThatStopsShortLeavesTheOldFileAndNoTrace)
{
    ScopedTempHome home;
    auto file = home.getHome().getChildFile ("out.xml");
    ASSERT_TRUE (file.replaceWithText ("old content"));
    const auto text = juce::String::repeatedString ("new content ", 1000);

    // A full disk takes part of the bytes, then fails; a broken device may take none.
    for (long lastAnswer : { -1L, 0L })
    {
        // -1 with ENOSPC is a failed write and 0 is one that made no progress; either must end the
        // save as a failure. At most 5000 of the 12000 bytes get through before that.
        size_t room = 5000;
        SafeFile::ScopedWriteFunction fullDisk ([&] (int fd, const void* data, size_t numBytes) -> long
        {
            if (room == 0)
            {
                errno = ENOSPC;
                return lastAnswer;
            }

            auto taken = juce::jmin (room, numBytes);
            room -= taken;
            return SafeFile::ScopedWriteFunction::systemWrite (fd, data, taken);
        });

        EXPECT_FALSE (replaceWithText (file, text));
        EXPECT_EQ (readBytes (file), "old content");
        // Only out.xml remains, so no temporary file is left behind.
        EXPECT_EQ (home.getHome().getNumberOfChildFiles (juce::File::findFiles, "*"), 1);
    }

}

TEST (SafeFile, OnlyAFileIsEverReplaced)
{
    ScopedTempHome home;
    auto folder = home.getHome().getChildFile ("folder.xml");
    ASSERT_TRUE (folder.createDirectory());
    auto fifo = home.getHome().getChildFile ("fifo.xml");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    auto device = home.getHome().getChildFile ("device.xml");
    ASSERT_TRUE (juce::File ("/dev/null").createSymbolicLink (device, false));

    // A folder, a FIFO and a link to a device are all refused and left as they were; three entries
    // afterwards means no temporary file stays.
    for (auto& file : { folder, fifo, device })
        EXPECT_FALSE (replaceWithText (file, "text")) << file.getFileName();

    EXPECT_TRUE (folder.isDirectory());
    EXPECT_TRUE (fifo.exists() && ! SafeFile::isRegularFile (fifo));
    EXPECT_TRUE (device.isSymbolicLink());
    EXPECT_EQ (home.getHome().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 3);
}

TEST (SafeFile, ALinkKeepsPointingAtItsTargetWhichKeepsItsPermissions)
{
    ScopedTempHome home;
    auto folder = home.getHome().getChildFile ("real");
    ASSERT_TRUE (folder.createDirectory());
    auto target = folder.getChildFile ("doc.xml");
    ASSERT_TRUE (target.replaceWithText ("old"));
    ASSERT_EQ (::chmod (target.getFullPathName().toRawUTF8(), 0640), 0);

    // A relative link to a link.
    auto inner = home.getHome().getChildFile ("inner.xml");
    auto outer = home.getHome().getChildFile ("outer.xml");
    // inner's target is relative, so it resolves from inner's folder to real/doc.xml; outer points
    // at inner by its full path.
    ASSERT_EQ (::symlink ("real/doc.xml", inner.getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (::symlink (inner.getFullPathName().toRawUTF8(), outer.getFullPathName().toRawUTF8()), 0);

    // Through the door every save takes.
    ASSERT_TRUE (SafeXml::writeFile (juce::XmlElement ("new"), outer));
    EXPECT_TRUE (outer.isSymbolicLink());
    EXPECT_TRUE (inner.isSymbolicLink());
    EXPECT_TRUE (readBytes (target).contains ("<new/>"));
    EXPECT_EQ (getMode (target), 0640);
    // real holds only doc.xml afterwards, so no temporary file stays beside the target.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles, "*"), 1);

    // A new file gets the usual permissions, not the temporary file's.
    const auto mask = ::umask (022);
    auto fresh = home.getHome().getChildFile ("fresh.xml");
    ASSERT_TRUE (replaceWithText (fresh, "x"));
    // With umask 022 a new file gets 0666 & ~022 = 0644; the old umask is restored afterwards.
    EXPECT_EQ (getMode (fresh), 0644);
    ::umask (mask);
}

TEST (SafeFile, ALinkToANameStartingWithATildeLeadsToThatNameInItsFolder)
{
    ScopedTempHome home;
    const auto folder = home.getHome().getChildFile ("docs");
    ASSERT_TRUE (folder.createDirectory());
    const juce::File target (folder.getFullPathName() + "/~draft.xml");
    ASSERT_TRUE (target.replaceWithText ("old"));
    const auto link = folder.getChildFile ("doc.xml");
    // The link's relative target starts with a tilde; the save must reach ~draft.xml beside the
    // link, not anything under a home folder, and must keep the link.
    ASSERT_EQ (::symlink ("~draft.xml", link.getFullPathName().toRawUTF8()), 0);

    ASSERT_TRUE (replaceWithText (link, "new"));
    EXPECT_TRUE (link.isSymbolicLink());
    EXPECT_EQ (target.loadFileAsString(), "new");
    EXPECT_EQ (childNames (folder), juce::StringArray ({ "doc.xml", "~draft.xml" }));
}

TEST (SafeFile, NothingIsReplacedThatNoSaveMayReplace)
{
    ScopedTempHome home;
    const auto folder = home.getHome();
    auto plain = folder.getChildFile ("plain.xml");
    ASSERT_TRUE (plain.replaceWithText ("plain"));
    auto readOnly = folder.getChildFile ("read-only.xml");
    ASSERT_TRUE (readOnly.replaceWithText ("kept"));
    ASSERT_EQ (::chmod (readOnly.getFullPathName().toRawUTF8(), 0444), 0);
    auto linkToReadOnly = folder.getChildFile ("link.xml");
    ASSERT_TRUE (readOnly.createSymbolicLink (linkToReadOnly, false));
    auto fifo = folder.getChildFile ("fifo.xml");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    auto device = folder.getChildFile ("device.xml");
    ASSERT_TRUE (juce::File ("/dev/null").createSymbolicLink (device, false));

    struct Case { juce::File file; bool replaceable; };
    // canReplace refuses read-only files, even through a link, anything that is not a regular
    // file, a missing parent folder, a parent that is a file, and the empty File; a new name in an
    // existing folder is allowed.
    const Case cases[] = {
        { plain, true },
        { folder.getChildFile ("new.xml"), true },
        { readOnly, false },                                    // also for root: its mode says no
        { linkToReadOnly, false },
        { fifo, false },
        { device, false },
        { folder, false },
        { folder.getChildFile ("missing/new.xml"), false },
        { plain.getChildFile ("below-a-file.xml"), false },
        { juce::File(), false },
    };

    // Listed before the probes so the test can show that canReplace leaves the folder as it was.
    const auto before = childNames (folder);

    for (auto& c : cases)
        EXPECT_EQ (SafeFile::canReplace (c.file), c.replaceable) << c.file.getFullPathName();

    EXPECT_EQ (childNames (folder), before) << "the probe leaves nothing behind";

    // A save is refused wherever canReplace says no, and it leaves the read-only file and the
    // folder unchanged.
    EXPECT_FALSE (replaceWithText (linkToReadOnly, "new"));
    EXPECT_FALSE (replaceWithText (readOnly, "new"));
    EXPECT_EQ (readBytes (readOnly), "kept");
    EXPECT_EQ (childNames (folder), before);
}

TEST (SafeFile, AnyNameTheFolderTakesCanBeWritten)
{
    ScopedTempHome home;
    // e is one character of two UTF-8 bytes.
    const auto e = juce::String::fromUTF8 ("\xc3\xa9");

    // The names take 247, 255 and 255 bytes (243 + 4, 251 + 4, and 125 × 2 + 5); 255 is the usual
    // limit for one name, so a name with no byte to spare must still save, and save again over
    // itself.
    for (auto name : { juce::String::repeatedString ("n", 243) + ".xml",
                       juce::String::repeatedString ("n", 251) + ".xml",
                       juce::String::repeatedString (e, 125) + ".xml" + "x" })
    {
        ASSERT_LE (name.getNumBytesAsUTF8(), 255u);
        auto file = home.getHome().getChildFile (name);
        EXPECT_TRUE (SafeFile::canReplace (file)) << name.getNumBytesAsUTF8();
        EXPECT_TRUE (replaceWithText (file, "first")) << name.getNumBytesAsUTF8();
        EXPECT_TRUE (replaceWithText (file, "second")) << name.getNumBytesAsUTF8();
        EXPECT_EQ (readBytes (file), "second");
    }

    // Three files means neither save left a temporary file behind.
    EXPECT_EQ (home.getHome().getNumberOfChildFiles (juce::File::findFiles, "*"), 3);
}

TEST (SafeFile, OnlyTheWritersOwnLeftoversAreRemoved)
{
    ScopedTempHome home;
    const auto folder = home.getHome();

    // The name the writer really gives its temporary file.
    juce::String writersName;
    {
        SafeFile::ScopedWriteFunction spy ([&] (int fd, const void* data, size_t numBytes) -> long
        {
            // /proc/self/fd/<fd> links to the open file, so this records the name of the file the
            // writer actually writes into.
            writersName = juce::File (juce::File ("/proc/self/fd/" + juce::String (fd)).getLinkedTarget()).getFileName();
            return SafeFile::ScopedWriteFunction::systemWrite (fd, data, numBytes);
        });

        ASSERT_TRUE (replaceWithText (folder.getChildFile ("doc.xml"), "doc"));
    }

    EXPECT_TRUE (SafeFile::isTemporaryName (writersName)) << writersName;

    // The second name has the shape the test takes as the writer's: a dot, Trevix-, 16 lowercase
    // hex digits and .tmp. The others differ from it in digit count, case, leading dot or suffix,
    // or belong to other files.
    const juce::StringArray leftovers { writersName, ".Trevix-0123456789abcdef.tmp" };
    const juce::StringArray others { ".Trevix-0123456789abcde.tmp",     // one digit short
                                     ".Trevix-0123456789ABCDEF.tmp",
                                     ".Trevix-0123456789abcdefa.tmp",
                                     "Trevix-0123456789abcdef.tmp",
                                     ".doc.xml.tmp1f2e3d4c",             // another program's
                                     ".Trevix-0123456789abcdef.tmp.bak",
                                     "doc.xml" };

    for (const auto& name : leftovers)
        folder.getChildFile (name).replaceWithText ("left over");

    // doc.xml already holds the spy's save, so it is left as it is.
    for (const auto& name : others)
        if (name != "doc.xml")
            folder.getChildFile (name).replaceWithText ("someone's");

    // A folder or a link of the temporary shape is not the writer's either.
    const auto outside = folder.getChildFile ("outside.txt");
    outside.replaceWithText ("outside");
    // The name has the right shape but the entry is a link; it must be kept, and so must
    // outside.txt, which it points at.
    const auto link = folder.getChildFile (".Trevix-1111111111111111.tmp");
    ASSERT_TRUE (outside.createSymbolicLink (link, false));
    const auto subfolder = folder.getChildFile (".Trevix-2222222222222222.tmp");
    ASSERT_TRUE (subfolder.createDirectory());

    EXPECT_EQ (SafeFile::removeLeftoverTemporaries (folder), 2);

    auto expected = others;
    expected.addArray ({ "outside.txt", link.getFileName(), subfolder.getFileName() });
    expected.sort (false);
    EXPECT_EQ (childNames (folder), expected);
    EXPECT_EQ (readBytes (outside), "outside");
    // A missing folder removes nothing and returns 0.
    EXPECT_EQ (SafeFile::removeLeftoverTemporaries (folder.getChildFile ("missing")), 0);
}

TEST (SafeFile, ReplacingALinkLeavesWhereItLedAlone)
{
    ScopedTempHome home;
    auto chosen = home.getHome().getChildFile ("chosen");
    ASSERT_TRUE (chosen.createDirectory());
    auto important = home.getHome().getChildFile ("important.png");
    ASSERT_TRUE (important.replaceWithText ("important"));

    // Two links lead out of the chosen folder, one to an existing file and one to nothing.
    const auto toFile = chosen.getChildFile ("Stage.png");
    const auto dangling = chosen.getChildFile ("Gone.png");
    ASSERT_EQ (::symlink ("../important.png", toFile.getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (::symlink ("../created-outside.png", dangling.getFullPathName().toRawUTF8()), 0);

    for (auto& file : { toFile, dangling })
    {
        // With Links::replace, the link itself is replaced by a regular file holding the new
        // bytes, instead of being written through.
        EXPECT_TRUE (SafeFile::canReplace (file, SafeFile::Links::replace));
        EXPECT_TRUE (SafeFile::replaceWithData (file, "map", 3, SafeFile::Links::replace));
        EXPECT_FALSE (file.isSymbolicLink()) << file.getFileName();
        EXPECT_EQ (readBytes (file), "map");
    }

    // What the links led to is untouched, and nothing is created outside chosen.
    EXPECT_EQ (readBytes (important), "important");
    EXPECT_FALSE (home.getHome().getChildFile ("created-outside.png").exists());
}
} // namespace trevix::test
