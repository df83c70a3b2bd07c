/*
 * Drives OutputSetupWatcher by hand. After watch() it polls on a 1000 ms timer, but these tests
 * call timerCallback() directly and set file times to the millisecond, so no waiting is involved.
 * The fixture counts onChange calls. A later time on the watched file or on its preferences file
 * gives one call per tick; a file that is missing, deleted or set back to an older time gives
 * none.
 */
#include "setup/OutputSetupWatcher.h"
#include "support/TestSupport.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace trevix::test
{

namespace
{
/** Sets a file's modification time to the given second plus milliseconds,
    below the whole-second resolution of JUCE's own setter.
*/
void setModificationTime (const juce::File& file, juce::int64 seconds, int milliseconds)
{
    // For utimensat, index 0 is the access time and index 1 the modification time; both get the
    // same value. The nanosecond field comes from milliseconds, e.g. 500 ms gives 500000000 ns.
    timespec times[2];
    times[0].tv_sec = (time_t) seconds;
    times[0].tv_nsec = milliseconds * 1000000L;
    times[1] = times[0];
    // Flag 0 makes utimensat follow a symbolic link at the path rather than change the link
    // itself.
    ASSERT_EQ (utimensat (AT_FDCWD, file.getFullPathName().toRawUTF8(), times, 0), 0);
}

// The time must be set after the text is written, because writing the text stamps the file with
// the current time and would undo it.
void writeAt (const juce::File& file, const juce::String& text, juce::int64 seconds, int milliseconds)
{
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithText (text));
    setModificationTime (file, seconds, milliseconds);
}

// A fixed second keeps every compared time independent of the real clock; the tests only add or
// take whole seconds and milliseconds from it.
constexpr juce::int64 someSecond = 1700000000;

struct WatcherFixture : public ::testing::Test
{
    WatcherFixture()
    {
        // Each onChange call is counted, so the expectations below show how many callbacks a tick
        // produced.
        watcher.onChange = [this] { ++changes; };
    }

    trevix::test::ScopedTempHome home;
    // The preset sits two folders below the host folder and the preferences file one folder below
    // it, so the two share the host folder as an ancestor.
    juce::File hostFolder = home.getHome().getChildFile ("Documents/Vellura Studio");
    juce::File preset = hostFolder.getChildFile ("Presets/Advanced Output/Stage.xml");
    juce::File preferences = hostFolder.getChildFile ("Preferences/AdvancedOutput.xml");
    OutputSetupWatcher watcher;
    int changes = 0;
};
}

TEST_F (WatcherFixture, WatchStartsPollingOnceASecond)
{
    EXPECT_FALSE (watcher.isTimerRunning());
    watcher.watch (preset);
    EXPECT_TRUE (watcher.isTimerRunning());
    EXPECT_EQ (watcher.getTimerInterval(), 1000);
}

TEST_F (WatcherFixture, ARewriteWithinTheSameSecondIsSeenOnce)
{
    writeAt (preset, "one", someSecond, 200);
    watcher.watch (preset);

    // Nothing has changed since watch(), so the first tick must stay quiet.
    watcher.timerCallback();
    EXPECT_EQ (changes, 0);

    writeAt (preset, "two", someSecond, 700);
    watcher.timerCallback();
    // The second tick finds the 700 ms time already recorded, so it adds no call.
    watcher.timerCallback();
    EXPECT_EQ (changes, 1);

    writeAt (preset, "three", someSecond + 1, 0);
    watcher.timerCallback();
    EXPECT_EQ (changes, 2);
}

TEST_F (WatcherFixture, ThePreferencesFileThreeFoldersAboveIsWatchedToo)
{
    writeAt (preset, "preset", someSecond, 0);
    watcher.watch (preset);

    // Absent when watched (time 0): its creation is a change.
    writeAt (preferences, "prefs", someSecond - 100, 0);
    watcher.timerCallback();
    EXPECT_EQ (changes, 1);

    writeAt (preferences, "prefs again", someSecond - 100, 1);
    writeAt (preset, "preset again", someSecond, 1);
    // Both files changed before this one tick, yet the count rises by only one.
    watcher.timerCallback();
    EXPECT_EQ (changes, 2);
}

TEST_F (WatcherFixture, MissingAndOlderFilesGiveNoCallback)
{
    // Never there.
    watcher.watch (preset);
    watcher.timerCallback();
    EXPECT_EQ (changes, 0);

    writeAt (preset, "one", someSecond, 500);
    watcher.watch (preset);

    ASSERT_TRUE (preset.deleteFile());
    // Deleting the watched file gives no callback, and the recorded time of 500 ms is kept: 499 ms
    // below does not count, while 501 ms does.
    watcher.timerCallback();
    EXPECT_EQ (changes, 0);

    // Restored from an older copy.
    writeAt (preset, "old", someSecond, 499);
    watcher.timerCallback();
    EXPECT_EQ (changes, 0);

    writeAt (preset, "new", someSecond, 501);
    watcher.timerCallback();
    EXPECT_EQ (changes, 1);
}

TEST_F (WatcherFixture, TheCallbackMayWatchAgain)
{
    auto other = home.getHome().getChildFile ("elsewhere/a/b/c/Other.xml");
    writeAt (preset, "preset", someSecond, 0);
    writeAt (other, "other", someSecond, 0);
    watcher.watch (preset);

    // The callback replaces the watched file from inside timerCallback, so later ticks compare
    // times for the other file only.
    watcher.onChange = [&] { ++changes; watcher.watch (other); };
    writeAt (preset, "preset", someSecond, 1);
    watcher.timerCallback();
    EXPECT_EQ (changes, 1);

    // The preset is no longer watched; the new file is.
    writeAt (preset, "preset", someSecond, 2);
    watcher.timerCallback();
    EXPECT_EQ (changes, 1);

    // The other file was last set to 0 ms past the second, so 1 ms is newer and gives the second
    // call.
    writeAt (other, "other", someSecond, 1);
    watcher.timerCallback();
    EXPECT_EQ (changes, 2);
}

} // namespace trevix::test
