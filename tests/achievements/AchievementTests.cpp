/*
 * Tests the achievement table and AchievementList, which counts events per achievement, unlocks an
 * achievement at its threshold, reports the unlock to a presenter and keeps the state in an XML
 * file under the app-data folder. Each test gets a temporary home, so it starts with no
 * achievements file. It also gets a presenter whose shown list records every unlock message and
 * whose windowActive flag decides whether a window is there. The tests cover fixed ids,
 * thresholds, what happens with no active window, restoring state into a later list, in-place
 * edits of the saved file, and recovery from unreadable files and failed writes.
 */
#include "support/TestSupport.h"
#include "achievements/AchievementList.h"
#include "support/RecordingPresenter.h"
#include "base/SafeFile.h"

#include <cerrno>

#include <set>

namespace trevix::test
{

namespace
{
// The id the table gives "Looper"; the hand-written XML below uses the same number because loading
// matches elements by id alone.
constexpr int looperId = -2013223311;
constexpr int boatId = -408169392;      // "It's not the size of the boat..."

// Every saved file starts with this declaration, a blank line and CRLF line endings, so each
// expected file text is built on it.
const juce::String header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n";

class AchievementsTest : public ::testing::Test
{
protected:
    // getAchievementsFile must return this same path (see FileIsCreatedEmptyInTheAppDataFolder),
    // so the tests can read and seed the file the list uses.
    juce::File getFile() const      { return home.getAppData().getChildFile ("Trevix/achievements.xml"); }
    juce::String fileText() const   { return trevix::test::readBytes (getFile()); }

    // Seeds the file before an AchievementList is built, because a list reads the file when it is
    // constructed.
    void writeFile (const juce::String& text) const
    {
        getFile().getParentDirectory().createDirectory();
        ASSERT_TRUE (getFile().replaceWithText (text));
    }

    // Raises the same event several times; with zero or fewer the list is left untouched.
    static void progress (AchievementList& list, Achievements::Index index, int times)
    {
        for (int i = 0; i < times; ++i)
            list.progress (index);
    }

    // Gives each test its own app-data folder, so no achievements file is left over from another
    // test.
    trevix::test::ScopedTempHome home;
    trevix::test::RecordingPresenter presenter;
};
}

//==============================================================================
TEST (AchievementTable, IdsAreTheTitleHashesAndUnique)
{
    // Pinned ids: saved files refer to achievements by these numbers, so a changed title hash
    // would no longer match existing files.
    EXPECT_EQ (findAchievementByTitle ("Looper")->getId(), looperId);
    EXPECT_EQ (findAchievementByTitle ("Marathon")->getId(), 302817462);
    EXPECT_EQ (Achievements::get (Achievements::notTheSizeOfTheBoat).getId(), boatId);

    std::set<int> ids;
    juce::StringArray perRun;

    // Each row must be found again by its title and by its id, and the table rows themselves must
    // stay untriggered with count zero.
    for (int i = 0; i < Achievements::numAchievements; ++i)
    {
        auto& constant = Achievements::get ((Achievements::Index) i);
        ids.insert (constant.getId());
        EXPECT_EQ (findAchievementByTitle (constant.getTitle()), &constant);
        EXPECT_EQ (Achievement::createById (constant.getId())->getTitle(), constant.getTitle());
        EXPECT_FALSE (constant.isTriggered());
        EXPECT_EQ (constant.getCount(), 0);

        if (constant.isPerSession())
            perRun.add (constant.getTitle());
    }

    // 24 distinct ids means no two titles hash to the same id.
    EXPECT_EQ (ids.size(), 24u);
    // The per-session rows, in table order; their counts restart in each new list (see
    // SecondListRestoresCountsButPerRunCountsRestart).
    EXPECT_EQ (perRun.joinIntoString (", "),
               "Tweaker, Repetitive Strain, Trust the Process, Putting in the Work, The Plonder");
    // Title lookup is case-sensitive, and an id outside the table gives no achievement.
    EXPECT_EQ (findAchievementByTitle ("looper"), nullptr);
    EXPECT_EQ (Achievement::createById (0), nullptr);
}

TEST (AchievementTable, EveryNameCountsItsOwnTitle)
{
    // Events are raised by name: a name bound to the wrong row counts another achievement.
    const std::pair<Achievements::Index, const char*> names[] = {
        { Achievements::notTheSizeOfTheBoat, "It's not the size of the boat..." },
        { Achievements::maybeYesMaybeNo, "Maybe Yes, Maybe No" },
        { Achievements::doubleDigits, "Double Digits!" },
        { Achievements::tripleDigits, "Triple Digits!" },
        { Achievements::screenJunkie, "Screen Junkie" },
        { Achievements::sliceJunkie, "Slice Junkie" },
        { Achievements::tweaker, "Tweaker" },
        { Achievements::waitTheresMore, "Wait! There's more?" },
        { Achievements::fourToTheFloor, "Four to the Floor" },
        { Achievements::fullHouse, "Full House" },
        { Achievements::blinkyBlink, "BlinkyBlink" },
        { Achievements::inYourFace, "In Your Face" },
        { Achievements::repetitiveStrain, "Repetitive Strain" },
        { Achievements::marathon, "Marathon" },
        { Achievements::pixelHunter, "Pixel Hunter" },
        { Achievements::waltzingMathilda, "Waltzing Mathilda" },
        { Achievements::minimalist, "Minimalist" },
        { Achievements::overAndOver, "Over and over and over again" },
        { Achievements::trustTheProcess, "Trust the Process" },
        { Achievements::justShowingOff, "Okay, now you're just showing off" },
        { Achievements::puttingInTheWork, "Putting in the Work" },
        { Achievements::ghostbuster, "Ghostbuster" },
        { Achievements::thePlonder, "The Plonder" },
        { Achievements::looper, "Looper" },
    };

    // A row added to the table without an entry here fails this check before the loop runs.
    ASSERT_EQ (std::size (names), (size_t) Achievements::numAchievements);

    for (auto& [index, title] : names)
        EXPECT_EQ (Achievements::get (index).getTitle(), title) << (int) index;
}

TEST_F (AchievementsTest, FileIsCreatedEmptyInTheAppDataFolder)
{
    // Asking for the path creates the file, empty, where none existed.
    EXPECT_FALSE (getFile().exists());
    EXPECT_EQ (getAchievementsFile(), getFile());
    EXPECT_TRUE (getFile().existsAsFile());
    EXPECT_EQ (getFile().getSize(), 0);

    // An empty file gives an empty list.
    AchievementList list;
    EXPECT_EQ (list.size(), 0);
}

// With 99 events counted, the 100th event unlocks "Double Digits!" but is not counted: the count
// stays 99.
TEST_F (AchievementsTest, ThresholdUnlocksAtTheNextEventWithoutCountingIt)
{
    AchievementList list;
    progress (list, Achievements::doubleDigits, 99);

    auto* doubleDigits = list.getOrAdd (Achievements::get (Achievements::doubleDigits));
    EXPECT_EQ (doubleDigits->getCount(), 99);
    EXPECT_FALSE (doubleDigits->isTriggered());
    EXPECT_TRUE (presenter.shown.isEmpty());

    list.progress (Achievements::doubleDigits);
    EXPECT_TRUE (doubleDigits->isTriggered());
    EXPECT_EQ (doubleDigits->getCount(), 99);
    // The presenter receives the title and the description, joined by " | ".
    EXPECT_EQ (presenter.shown, juce::StringArray ("Double Digits! | Create 100 Trevix files"));
    EXPECT_EQ (list.size(), 1);

    // The unlock is saved at once, with count 99 and triggered 1.
    const auto unlocked = header + "<achievements>\r\n"
                          "  <achievement id=\"1036585644\" count=\"99\" triggered=\"1\" title=\"Double Digits!\"/>\r\n"
                          "</achievements>\r\n";
    EXPECT_EQ (fileText(), unlocked);

    // Unlocked for good: more events neither count, show nor write.
    getFile().deleteFile();
    progress (list, Achievements::doubleDigits, 3);
    EXPECT_EQ (doubleDigits->getCount(), 99);
    EXPECT_EQ (presenter.shown.size(), 1);
    EXPECT_FALSE (getFile().exists());
}

// Runs twice: once with a presenter that reports an inactive window and once with no presenter
// installed.
TEST_F (AchievementsTest, WithoutAnActiveWindowNothingChangesUntilAWindowIsThere)
{
    for (bool installed : { true, false })
    {
        SCOPED_TRACE (installed ? "presenter answers no" : "no presenter");
        getFile().deleteFile();
        AchievementPresenter::setCurrent (installed ? &presenter : nullptr);
        presenter.windowActive = false;

        AchievementList list;
        auto* ghostbuster = list.getOrAdd (Achievements::get (Achievements::ghostbuster));
        // Counting below the threshold works with no window: 24 events give a count of 24 and are
        // saved.
        progress (list, Achievements::ghostbuster, 24);
        const auto before = fileText();

        // The unlocking events are dropped instead: two more leave the count at 24, untriggered,
        // with the file unchanged.
        progress (list, Achievements::ghostbuster, 2);
        EXPECT_FALSE (ghostbuster->isTriggered());
        EXPECT_EQ (ghostbuster->getCount(), 24);
        EXPECT_EQ (fileText(), before);

        AchievementPresenter::setCurrent (&presenter);
        presenter.windowActive = true;
        // Once an active window is there, the next single event unlocks it without counting.
        list.progress (Achievements::ghostbuster);
        EXPECT_TRUE (ghostbuster->isTriggered());
        EXPECT_EQ (ghostbuster->getCount(), 24);
        EXPECT_TRUE (fileText().contains ("count=\"24\" triggered=\"1\""));
    }
}

// The first list's entries come back in the order they were first counted: The Plonder,
// Ghostbuster, Full House, Looper.
TEST_F (AchievementsTest, SecondListRestoresCountsButPerRunCountsRestart)
{
    {
        AchievementList first;
        progress (first, Achievements::thePlonder, 50);
        progress (first, Achievements::ghostbuster, 10);
        first.progress (Achievements::fullHouse);     // unlocks at once
        progress (first, Achievements::looper, 3);
    }

    AchievementList second;
    ASSERT_EQ (second.size(), 4);
    EXPECT_EQ (second[0]->getTitle(), "The Plonder");
    // The Plonder is per-session, so its 50 restarts at 0; Ghostbuster keeps its 10 and Full House
    // stays unlocked.
    EXPECT_EQ (second[0]->getCount(), 0);
    EXPECT_EQ (second[1]->getCount(), 10);
    EXPECT_TRUE (second[2]->isTriggered());
    EXPECT_EQ (second[3]->getCount(), 3);

    // The file keeps the last per-run count until the next event rewrites it.
    EXPECT_TRUE (fileText().contains ("count=\"50\""));

    // Counting continues from the restored values (The Plonder 0 to 1, Ghostbuster 10 to 11) and
    // reuses the existing entries rather than adding new ones.
    second.progress (Achievements::thePlonder);
    second.progress (Achievements::ghostbuster);
    EXPECT_EQ (second[0]->getCount(), 1);
    EXPECT_EQ (second[1]->getCount(), 11);
    EXPECT_EQ (second.size(), 4);

    // A third list sees Ghostbuster at 11 and The Plonder back at 0.
    AchievementList third;
    EXPECT_EQ (third[0]->getCount(), 0);
    EXPECT_EQ (third[1]->getCount(), 11);
    EXPECT_TRUE (third[2]->isTriggered());
}

// resetCount changes only the count in memory; the file keeps count 5 until progress saves again,
// writing 1.
TEST_F (AchievementsTest, ResetCountIsWrittenOnlyAtTheNextSave)
{
    AchievementList list;
    progress (list, Achievements::maybeYesMaybeNo, 5);
    list.resetCount (Achievements::maybeYesMaybeNo);

    EXPECT_EQ (list[0]->getCount(), 0);
    EXPECT_TRUE (fileText().contains ("count=\"5\""));

    list.progress (Achievements::maybeYesMaybeNo);
    EXPECT_TRUE (fileText().contains ("count=\"1\""));
}

// Skipped: an id that is not in the table, a missing id, the smallest int and an id that is not a
// number. Only the last element is read, whatever its tag is; its title is not used and its count
// is 7.
TEST_F (AchievementsTest, UnknownAndMalformedIdsAreSkipped)
{
    writeFile ("<achievements>"
               "<achievement id=\"12345\" count=\"7\" triggered=\"1\"/>"
               "<achievement count=\"7\"/>"
               "<achievement id=\"-2147483648\" count=\"7\"/>"
               "<achievement id=\"abc\" count=\"7\"/>"
               "<whatever id=\"-2013223311\" count=\"7\" triggered=\"0\" title=\"not read\"/>"
               "</achievements>");

    AchievementList list;
    ASSERT_EQ (list.size(), 1);
    EXPECT_EQ (list[0]->getTitle(), "Looper");
    EXPECT_EQ (list[0]->getCount(), 7);
}

// Both elements carry the Looper id, so the list holds two entries, and getOrAdd returns the
// first. The note element has no id and is only carried through.
TEST_F (AchievementsTest, SaveUpdatesTheLastMatchingElementInPlace)
{
    // Any root tag, any child tag; existing attributes keep their place and
    // elements the program does not know survive.
    writeFile ("<trophies>\r\n"
               "  <achievement id=\"-2013223311\" count=\"2\"/>\r\n"
               "  <note text=\"keep me\"/>\r\n"
               "  <old title=\"x\" id=\"-2013223311\" count=\"4\" extra=\"y\"/>\r\n"
               "</trophies>");

    AchievementList list;
    ASSERT_EQ (list.size(), 2);
    EXPECT_EQ (list.getOrAdd (Achievements::get (Achievements::looper)), list[0]);

    // list[0] counted 2 from the first element, so one event makes 3. The save writes into the
    // last element with that id: it sets title and count where they stand and appends triggered.
    list.progress (Achievements::looper);
    EXPECT_EQ (list[0]->getCount(), 3);

    EXPECT_EQ (fileText(), header + "<trophies>\r\n"
                                    "  <achievement id=\"-2013223311\" count=\"2\"/>\r\n"
                                    "  <note text=\"keep me\"/>\r\n"
                                    "  <old title=\"Looper\" id=\"-2013223311\" count=\"3\" extra=\"y\" triggered=\"0\"/>\r\n"
                                    "</trophies>\r\n");
}

// New elements are written in the order id, count, triggered, title. The boat achievement unlocks
// on its first event, so it is saved with count 0.
TEST_F (AchievementsTest, NewElementsAreAppendedInTheFileForm)
{
    AchievementList list;
    list.progress (Achievements::looper);
    list.progress (Achievements::notTheSizeOfTheBoat);

    EXPECT_EQ (fileText(), header + "<achievements>\r\n"
                                    "  <achievement id=\"-2013223311\" count=\"1\" triggered=\"0\" title=\"Looper\"/>\r\n"
                                    "  <achievement id=\"-408169392\" count=\"0\" triggered=\"1\" title=\"It's not the size of the boat...\"/>\r\n"
                                    "</achievements>\r\n");

    // A deleted file comes back holding only the achievement counted next.
    getFile().deleteFile();
    // Looper's count continues from memory, 1 to 2, in a newly created file.
    list.progress (Achievements::looper);
    EXPECT_EQ (fileText(), header + "<achievements>\r\n"
                                    "  <achievement id=\"-2013223311\" count=\"2\" triggered=\"0\" title=\"Looper\"/>\r\n"
                                    "</achievements>\r\n");
}

// Each kind of unreadable file is expected to give an empty list. The first save writes a new
// file, and the old bytes are kept unchanged in achievements.xml.bak next to it.
TEST_F (AchievementsTest, UnreadableFileGivesACleanStartAndIsKeptAside)
{
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] =
    {
        { "entity expansion", "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY x \"xxxxxxxx\"><!ENTITY y \"&x;&x;&x;&x;\">]>"
                              "<achievements><achievement id=\"-2013223311\" count=\"&y;\"/></achievements>" },
        { "deep nesting",     juce::String::repeatedString ("<a>", 100000).toStdString() },
        { "truncated",        "<achievements><achievement id=\"-2013223311\" count=\"500\"" },
        { "not xml",          std::string ("\x01\x00 binary \xff garbage", 19) },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Removing the whole folder stops a backup from an earlier case from being mistaken for
        // this one.
        home.getAppData().getChildFile ("Trevix").deleteRecursively();
        getFile().getParentDirectory().createDirectory();
        ASSERT_TRUE (getFile().replaceWithData (c.bytes.data(), c.bytes.size()));

        AchievementList list;
        EXPECT_EQ (list.size(), 0);

        list.progress (Achievements::looper);
        EXPECT_EQ (fileText(), header + "<achievements>\r\n"
                                        "  <achievement id=\"-2013223311\" count=\"1\" triggered=\"0\" title=\"Looper\"/>\r\n"
                                        "</achievements>\r\n");

        juce::MemoryBlock kept;
        ASSERT_TRUE (getFile().getSiblingFile ("achievements.xml.bak").loadFileAsData (kept));
        EXPECT_TRUE (kept == juce::MemoryBlock (c.bytes.data(), c.bytes.size()));
    }
}

// An empty file is not treated as unreadable: it is overwritten and no backup is made, so the
// folder holds a single file.
TEST_F (AchievementsTest, EmptyFileIsSimplyReplaced)
{
    writeFile ({});
    AchievementList list;
    list.progress (Achievements::looper);

    EXPECT_TRUE (fileText().contains ("title=\"Looper\""));
    EXPECT_EQ (getFile().getParentDirectory().getNumberOfChildFiles (juce::File::findFiles), 1);
}

// A failing save must leave the last saved text in place and no extra file in the folder.
TEST_F (AchievementsTest, AFullDiskKeepsTheLastCountsOnDisk)
{
    AchievementList list;
    list.progress (Achievements::looper);
    const auto before = fileText();

    {
        // While this object is in scope, every SafeFile write fails with ENOSPC; normal writes
        // come back at the closing brace.
        SafeFile::ScopedWriteFunction fullDisk ([] (int, const void*, size_t) -> long
        {
            errno = ENOSPC;
            return -1;
        });

        list.progress (Achievements::looper);
    }

    EXPECT_EQ (fileText(), before);
    EXPECT_EQ (getFile().getParentDirectory().getNumberOfChildFiles (juce::File::findFiles), 1);
}

} // namespace trevix::test
