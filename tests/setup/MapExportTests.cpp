/*
 * Tests pixel map export. exportInputMap draws the enabled slices onto one PNG of the composition
 * size, and exportOutputMaps writes one PNG per enabled screen into a chosen folder.
 * ScriptedChooser stands in for the file dialogs by returning a fixed File and recording where
 * each dialog started. ScriptedDialogs captures messages and file choosers when the export uses
 * the installed dialog service. The MapExport fixture gives each test a temporary home with a
 * "maps" folder and embedded fonts. Other tests cover file names made from screen names, writes
 * that fail or meet links, and logo files that must neither stall nor change the export, which
 * FifoWatchdog guards.
 */
#include "support/TestSupport.h"
#include "setup/MapExport.h"
#include "setup/MapImages.h"
#include "support/FileSystemConditions.h"
#include "support/ImageBuilders.h"
#include "support/ScriptedDialogs.h"
#include "support/SliceBuilders.h"

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace trevix::test
{

using namespace trevix::test;

namespace
{
    /** Answers the export dialogs from the test and remembers where they started. */
    struct ScriptedChooser : public MapExportChooser
    {
        // Returned by both dialogs; left as an empty File it acts as a cancel.
        juce::File answer;
        // Each dialog appends its proposed file or start folder, in call order.
        juce::Array<juce::File> asked;

        juce::File chooseInputMapFile (const juce::File& proposed) override    { asked.add (proposed); return answer; }
        juce::File chooseOutputFolder (const juce::File& start) override        { asked.add (start); return answer; }
    };

    // A slice whose output rectangle equals its input rectangle, named "Slice <id>".
    Slice makeOutputSlice (juce::int64 id, float x0, float y0, float x1, float y1, bool enabled = true)
    {
        auto slice = makeSlice (id, x0, y0, x1, y1);
        slice.name = "Slice " + juce::String (id);
        slice.outputRect = makeRectangle (x0, y0, x1, y1);
        slice.enabled = enabled;
        return slice;
    }

    Screen makeScreen (juce::int64 id, const juce::String& name, int width, int height,
                       std::initializer_list<Slice> slices = {}, bool enabled = true)
    {
        Screen screen;
        screen.uniqueId = id;
        screen.name = name;
        screen.width = width;
        screen.height = height;
        screen.enabled = enabled;
        screen.slices.addArray (slices);
        return screen;
    }

    // A file that cannot be opened gives an invalid image, so the isValid checks fail instead of
    // reading.
    juce::Image readPng (const juce::File& file)
    {
        juce::FileInputStream in (file);
        return in.openedOk() ? juce::PNGImageFormat().decodeImage (in) : juce::Image();
    }

    /** The file of that name in the folder, written out so that no "~" of the
        name is read as the home folder.
    */
    juce::File inFolder (const juce::File& folder, const juce::String& name)
    {
        return juce::File (folder.getFullPathName() + "/" + name);
    }

    /** Screens of 100 x 100 with these names, without slices. */
    juce::Array<Screen> makeNamedScreens (const juce::StringArray& names)
    {
        juce::Array<Screen> screens;

        // Unique ids start at 1, so screen i gets the id i + 1.
        for (int i = 0; i < names.size(); ++i)
            screens.add (makeScreen (i + 1, names[i], 100, 100));

        return screens;
    }

    /** After the deadline, opens the other end of a FIFO again and again until
        stopped, so that a read waiting on it for a writer gets its end of
        file: a regression fails its test instead of hanging the suite.
    */
    class FifoWatchdog
    {
    public:
        // The thread is started in the initialiser list and reads path, mutex, wake and stopped.
        // It must stay the last member declared, so that all of these exist before run starts.
        FifoWatchdog (const juce::File& fifo, int deadlineMs)
            : path (fifo.getFullPathName()),
              thread ([this, deadlineMs] { run (deadlineMs); })
        {
        }

        // stopped is set under the lock so run's predicate sees it. notify_all wakes whichever
        // wait run is in, and join finishes before any member is destroyed.
        ~FifoWatchdog()
        {
            {
                const std::lock_guard<std::mutex> lock (mutex);
                stopped = true;
            }

            wake.notify_all();
            thread.join();
        }

        // fired is atomic because the test reads it while run may still be running.
        bool hasFired() const       { return fired; }

    private:
        void run (int deadlineMs)
        {
            std::unique_lock<std::mutex> lock (mutex);

            // A wait_for with a predicate returns true when stopped was set before the deadline;
            // then the watchdog never fires.
            if (wake.wait_for (lock, std::chrono::milliseconds (deadlineMs), [this] { return stopped; }))
                return;

            fired = true;

            // Every 10 ms until stopped, the path is opened for writing without blocking. On a
            // FIFO with no reader this open fails. When a reader is waiting, it succeeds, and the
            // immediate close gives that reader end of file. On a folder it fails, and on a
            // regular file it changes nothing because there is no truncation.
            while (! wake.wait_for (lock, std::chrono::milliseconds (10), [this] { return stopped; }))
            {
                const auto fd = ::open (path.toRawUTF8(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);

                if (fd >= 0)
                    ::close (fd);
            }
        }

        const juce::String path;
        std::mutex mutex;
        std::condition_variable wake;
        bool stopped = false;
        std::atomic<bool> fired { false };
        std::thread thread;
    };

    class MapExport : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            useEmbeddedFonts();
            // The createDirectory result is not checked; later tests that rely on the folder fail
            // on their own checks if it is missing.
            folder = home.getHome().getChildFile ("maps");
            folder.createDirectory();
        }

        /** Checks that the one message shown so far tells of an export error
            naming every one of the files and their folder.
        */
        static void expectOneExportError (const ScriptedDialogs& dialogs, const juce::File& where,
                                          const juce::StringArray& names)
        {
            // An ASSERT, so the checks below never index an empty message list.
            ASSERT_EQ (dialogs.messages.size(), 1) << dialogs.messages.joinIntoString ("\n");
            EXPECT_EQ (dialogs.titles[0], "Oh no! Export error...");
            EXPECT_EQ (dialogs.buttons[0], juce::StringArray ("Ok"));
            EXPECT_TRUE (dialogs.messages[0].contains (where.getFullPathName())) << dialogs.messages[0];

            for (auto& name : names)
                EXPECT_TRUE (dialogs.messages[0].contains (name)) << name << " in " << dialogs.messages[0];
        }

        ScopedTempHome home;
        juce::File folder;
        ScriptedChooser chooser;
    };
}

//==============================================================================
TEST_F (MapExport, InputMapWithoutEnabledSlicesShowsOnlyTheSizeStamp)
{
    const juce::Array<Screen> screens
    {
        makeScreen (1, "On", 100, 100, { makeOutputSlice (1, 0, 0, 100, 100, false) }),
        makeScreen (2, "Off", 100, 100, { makeOutputSlice (2, 0, 0, 100, 100) }, false),
    };

    // The first screen is enabled but its slice is not; the second has an enabled slice on a
    // disabled screen. Neither slice may be drawn.
    chooser.answer = folder.getChildFile ("map.png");
    juce::File lastFolder;
    exportInputMap (lastFolder, "setup", screens, { 400, 300 }, chooser);

    const auto image = readPng (folder.getChildFile ("map.png"));
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getBounds(), juce::Rectangle<int> (400, 300));
    EXPECT_TRUE (image.hasAlphaChannel());

    // Only the stamp's box, 10 in from the bottom right and 60 high, is opaque.
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
        {
            // Everything right of x 389, below y 289 or above y 230 must be transparent. The stamp
            // box is 60 high and ends 10 pixels in from the bottom right of the 400 x 300 map;
            // pixels inside it hold glyphs and are not checked.
            if (x >= 390 || y >= 290 || y < 230)
            {
                ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << x << ", " << y;
            }
        }

    // The box's own bottom-right pixel is opaque black.
    EXPECT_EQ (image.getPixelAt (389, 289).getARGB(), 0xff000000u);
}

TEST_F (MapExport, InputMapProposesTheBaseNameInTheLastFolderAndAlwaysWritesPng)
{
    const juce::Array<Screen> screens { makeScreen (1, "S", 100, 100, { makeOutputSlice (1, 10, 10, 90, 90) }) };
    // A non-map file named map.jpg shows that choosing "map.jpg" writes map.png and leaves the jpg
    // alone.
    folder.getChildFile ("map.jpg").replaceWithText ("not a map");

    struct Case { const char* chosen; const char* written; };

    // With no extension, ".png" is added; ".jpg" is replaced by ".png"; an upper-case ".PNG" is
    // kept as written.
    const Case cases[] =
    {
        { "map", "map.png" },
        { "map.jpg", "map.png" },
        { "other.PNG", "other.PNG" },
    };

    juce::File lastFolder;

    for (const auto& c : cases)
    {
        // The expected output is deleted first, so a file left by an earlier case cannot pass the
        // check.
        folder.getChildFile (c.written).deleteFile();
        chooser.answer = folder.getChildFile (c.chosen);
        exportInputMap (lastFolder, "setup", screens, { 120, 100 }, chooser);

        EXPECT_TRUE (readPng (folder.getChildFile (c.written)).isValid()) << c.chosen;
        // After each export, lastFolder is the folder of the chosen file.
        EXPECT_EQ (lastFolder, folder);
    }

    EXPECT_EQ (folder.getChildFile ("map.jpg").loadFileAsString(), "not a map");
    EXPECT_EQ (childNames (folder), juce::StringArray ({ "map.jpg", "map.png", "other.PNG" }));

    // The first dialog starts on the desktop, the later ones where the last map went.
    ASSERT_EQ (chooser.asked.size(), 3);
    // The first proposal is on the desktop because lastFolder started empty; later proposals reuse
    // lastFolder with the base name "setup" and ".png".
    EXPECT_EQ (chooser.asked[0], juce::File::getSpecialLocation (juce::File::userDesktopDirectory).getChildFile ("setup.png"));
    EXPECT_EQ (chooser.asked[1], folder.getChildFile ("setup.png"));
}

TEST_F (MapExport, CancelledDialogsWriteNothingAndKeepTheDesktop)
{
    const juce::Array<Screen> screens { makeScreen (1, "S", 100, 100, { makeOutputSlice (1, 10, 10, 90, 90) }) };
    const auto desktop = juce::File::getSpecialLocation (juce::File::userDesktopDirectory);

    // chooser.answer is still an empty File, the cancel answer. After the cancel, lastFolder holds
    // the desktop where the dialog started.
    juce::File lastFolder;
    exportInputMap (lastFolder, "setup", screens, { 100, 100 }, chooser);
    EXPECT_EQ (lastFolder, desktop);

    // Reset so that the output dialog also starts from an empty lastFolder.
    lastFolder = juce::File();
    exportOutputMaps (lastFolder, screens, chooser);
    EXPECT_EQ (lastFolder, desktop);
    EXPECT_EQ (chooser.asked.getLast(), desktop);
    EXPECT_TRUE (childNames (folder).isEmpty());
}

TEST_F (MapExport, ByDefaultTheInstalledDialogServiceAsksAndWithoutOneNothingIsAsked)
{
    const juce::Array<Screen> screens { makeScreen (1, "S", 100, 100, { makeOutputSlice (1, 10, 10, 90, 90) }) };
    // Precondition: no dialog service is installed, so the overloads without a chooser have nobody
    // to ask.
    ASSERT_EQ (DialogService::getCurrent(), nullptr);

    // lastFolder starts at folder, which makes it both the start and the value expected to remain
    // unchanged.
    juce::File lastFolder (folder);
    exportInputMap (lastFolder, "setup", screens, { 100, 100 });
    exportOutputMaps (lastFolder, screens);
    EXPECT_EQ (lastFolder, folder);
    EXPECT_TRUE (childNames (folder).isEmpty());

    // From here a ScriptedDialogs exists, and the choosers take fileAnswers in call order: the
    // save dialog first, then the folder dialog.
    ScriptedDialogs dialogs;
    dialogs.fileAnswers = { folder.getChildFile ("in.png"), folder };
    exportInputMap (lastFolder, "setup", screens, { 100, 100 });
    exportOutputMaps (lastFolder, screens);

    ASSERT_EQ (dialogs.fileChoosers.size(), 2u);
    EXPECT_TRUE (dialogs.fileChoosers[0].save);
    // The save dialog starts at lastFolder with the base name and ".png".
    EXPECT_EQ (dialogs.fileChoosers[0].startFolder, folder.getChildFile ("setup.png"));
    EXPECT_EQ (dialogs.fileChoosers[0].patterns, "*.png");
    EXPECT_TRUE (dialogs.fileChoosers[1].folder);
    EXPECT_EQ (dialogs.fileChoosers[1].startFolder, folder);

    for (auto& asked : dialogs.fileChoosers)
        EXPECT_EQ (asked.title, "Export Pixelmap as...");

    // S.png is the output map named after the screen; in.png is the input map.
    EXPECT_EQ (childNames (folder), juce::StringArray ({ "S.png", "in.png" }));
}

TEST_F (MapExport, UndrawableCompositionSizesWriteNoMapAndAskNothing)
{
    const juce::Array<Screen> screens { makeScreen (1, "S", 100, 100, { makeOutputSlice (1, 10, 10, 90, 90) }) };
    chooser.answer = folder.getChildFile ("map.png");

    // Zero or negative sides, one side over maxSide, a side of 1 << 30, and maxSide square.
    // maxSide by 4096 passes below, so the square is refused by a limit beyond each side's length.
    for (auto size : { juce::Point<int> (0, 100), juce::Point<int> (100, 0), juce::Point<int> (-5, 100),
                       juce::Point<int> (MapLimits::maxSide + 1, 10), juce::Point<int> (10, 1 << 30),
                       juce::Point<int> (MapLimits::maxSide, MapLimits::maxSide) })
    {
        juce::File lastFolder;
        exportInputMap (lastFolder, "setup", screens, size, chooser);
        EXPECT_EQ (lastFolder, juce::File()) << size.toString();
    }

    // The size is checked before any dialog opens, so the chooser is never asked.
    EXPECT_TRUE (chooser.asked.isEmpty());
    EXPECT_FALSE (folder.getChildFile ("map.png").exists());
    EXPECT_TRUE (isDrawableMapSize ({ 1, 1 }));
    EXPECT_TRUE (isDrawableMapSize ({ MapLimits::maxSide, 4096 }));
}

TEST_F (MapExport, OneOutputMapPerEnabledScreenOfDrawableSize)
{
    // The disabled, zero-height and 100000-square screens are skipped without a file; B has no
    // slices and still gets a map.
    const juce::Array<Screen> screens
    {
        makeScreen (1, "A", 200, 100, { makeOutputSlice (1, 0, 0, 100, 100) }),
        makeScreen (2, "Off", 200, 100, { makeOutputSlice (2, 0, 0, 100, 100) }, false),
        makeScreen (3, "Flat", 200, 0, { makeOutputSlice (3, 0, 0, 100, 100) }),
        makeScreen (4, "Huge", 100000, 100000),
        makeScreen (5, "B", 300, 200),
    };

    chooser.answer = folder;
    juce::File lastFolder;
    exportOutputMaps (lastFolder, screens, chooser);

    EXPECT_EQ (lastFolder, folder);
    EXPECT_EQ (childNames (folder), juce::StringArray ({ "A.png", "B.png" }));

    const auto a = readPng (folder.getChildFile ("A.png"));
    EXPECT_EQ (a.getBounds(), juce::Rectangle<int> (200, 100));
    EXPECT_TRUE (a.hasAlphaChannel());
    EXPECT_EQ (a.getPixelAt (150, 20).getAlpha(), 0) << "uncovered stays transparent";
    // The first slice takes hue position 0, pure opaque red.
    EXPECT_EQ (a.getPixelAt (20, 95).getARGB(), 0xffff0000u) << "covered: the first slice's red";

    // Exporting again replaces the maps.
    folder.getChildFile ("B.png").replaceWithText ("old");
    // B.png, replaced with text above, is overwritten by a real map; no numbered copy such as "B
    // (2).png" appears.
    exportOutputMaps (lastFolder, screens, chooser);
    EXPECT_TRUE (readPng (folder.getChildFile ("B.png")).isValid());
    EXPECT_EQ (childNames (folder), juce::StringArray ({ "A.png", "B.png" }));
    EXPECT_EQ (chooser.asked.getLast(), folder);
}

TEST_F (MapExport, SlicesKeepTheirColourOnBothMapsAndTheFirstLiesOnTop)
{
    // Three overlapping slices over two screens: hue positions 0, 1/3 and 2/3.
    const juce::Array<Screen> screens
    {
        makeScreen (1, "One", 300, 300, { makeOutputSlice (1, 0, 0, 160, 160), makeOutputSlice (2, 80, 80, 240, 240) }),
        makeScreen (2, "Two", 300, 300, { makeOutputSlice (3, 130, 130, 290, 290) }),
    };

    // Gathers the slices of all screens: 2 from One and 1 from Two.
    const auto collected = collectMapSlices (screens);
    ASSERT_EQ (collected.size(), 3);

    const auto input = drawInputMap (screens, { 300, 300 });
    // Screen Two's map is drawn from all collected slices, but only slices of that screen appear
    // on it.
    const auto two = drawOutputMap (collected, screens[1]);

    // (100, 120) lies in slices 1 and 2: the first is on top, in red.
    EXPECT_EQ (pixel (input, 100, 120), 0xffff0000u);

    // Slice 3 alone at (285, 140): the same colour, of hue 1 - 2/3, on the
    // input map and on its own screen's map, where the others do not appear.
    EXPECT_EQ (pixel (input, 285, 140), pixel (two, 285, 140));
    // Hue 1 - 2/3 = 1/3.
    EXPECT_NEAR (juce::Colour (pixel (two, 285, 140)).getHue(), 1.0f / 3.0f, 0.01f);
    // (100, 120) on screen Two's map is transparent because slices 1 and 2 belong to screen One.
    EXPECT_EQ (pixel (two, 100, 120), 0u);
}

TEST_F (MapExport, ScreenNamesBecomeFileNamesInsideTheFolder)
{
    struct Case { const char* screenName; const char* fileName; };

    // The cases run in order against the same taken list, so the second "A" meets the first.
    // Slashes, backslashes and tabs become "_", an empty name becomes "Screen", and names of dots
    // just get ".png".
    const Case cases[] =
    {
        { "A", "A.png" },
        { "A", "A (2).png" },           // the same name twice: the later one gets a number
        { "a", "a.png" },               // exact bytes, as the file system compares
        { "A.png", "A.png.png" },
        { "../x", ".._x.png" },
        { "/abs/x", "_abs_x.png" },
        { "back\\slash", "back_slash.png" },
        { "", "Screen.png" },
        { "..", "...png" },
        { "tab\there", "tab_here.png" },
    };

    // Collects every name handed out; the long-name checks below share it.
    juce::StringArray taken;

    for (const auto& c : cases)
        EXPECT_EQ (makeOutputMapFileName (c.screenName, taken), c.fileName) << c.screenName;

    // Long names are cut to the 255 bytes a folder takes, between characters,
    // the number included.
    const auto e = juce::String::fromUTF8 ("\xc3\xa9");
    // 300 x's are cut to 251, plus ".png", 255 bytes. The next name cuts to the same stem, so it
    // takes " (2)" and shrinks to 247 + 4 + 4 = 255. Each é is 2 bytes, so 125 of them plus ".png"
    // make 254, as 126 would make 256. "x" plus 125 é makes 1 + 250 + 4 = 255.
    const auto x300 = juce::String::repeatedString ("x", 300);

    EXPECT_EQ (makeOutputMapFileName (x300, taken), juce::String::repeatedString ("x", 251) + ".png");
    EXPECT_EQ (makeOutputMapFileName (x300 + "y", taken), juce::String::repeatedString ("x", 247) + " (2).png");
    EXPECT_EQ (makeOutputMapFileName (juce::String::repeatedString (e, 300), taken),
               juce::String::repeatedString (e, 125) + ".png");
    EXPECT_EQ (makeOutputMapFileName ("x" + juce::String::repeatedString (e, 300), taken),
               "x" + juce::String::repeatedString (e, 125) + ".png");
}

TEST_F (MapExport, MapsLandInTheChosenFolderWhateverTheirNameIsLinkedTo)
{
    const juce::Array<Screen> screens { makeScreen (1, "Stage", 100, 100), makeScreen (2, "Gone", 100, 100) };
    const auto important = home.getHome().getChildFile ("important.png");
    important.replaceWithText ("important");
    // Links already stand at the names the export will write. Stage.png and input.png point to an
    // existing file outside the folder, and Gone.png points to a file that does not exist.
    ASSERT_EQ (::symlink ("../important.png", folder.getChildFile ("Stage.png").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (::symlink ("../created.png", folder.getChildFile ("Gone.png").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (::symlink ("../important.png", folder.getChildFile ("input.png").getFullPathName().toRawUTF8()), 0);

    chooser.answer = folder;
    juce::File lastFolder;
    exportOutputMaps (lastFolder, screens, chooser);
    chooser.answer = folder.getChildFile ("input.png");
    exportInputMap (lastFolder, "setup", screens, { 100, 100 }, chooser);

    for (auto name : { "Stage.png", "Gone.png", "input.png" })
    {
        // Each link is replaced by a regular file holding the map, instead of being written
        // through.
        EXPECT_FALSE (folder.getChildFile (name).isSymbolicLink()) << name;
        EXPECT_TRUE (readPng (folder.getChildFile (name)).isValid()) << name;
    }

    // The file the links pointed at keeps its content, and the dangling link's target is never
    // created.
    EXPECT_EQ (important.loadFileAsString(), "important");
    EXPECT_FALSE (home.getHome().getChildFile ("created.png").exists());
}

TEST_F (MapExport, LongNamesAreWrittenInFull)
{
    const juce::Array<Screen> screens { makeScreen (1, juce::String::repeatedString ("s", 300), 100, 100) };
    chooser.answer = folder;
    juce::File lastFolder;
    exportOutputMaps (lastFolder, screens, chooser);

    // 251 + 4 = 255 bytes, the longest name a folder entry takes.
    const auto inputName = juce::String::repeatedString ("i", 251) + ".png";
    chooser.answer = folder.getChildFile (inputName);
    exportInputMap (lastFolder, "setup", screens, { 100, 100 }, chooser);

    // The 300-letter screen name is cut the same way, to 251 s's plus ".png".
    EXPECT_EQ (childNames (folder), juce::StringArray (inputName, juce::String::repeatedString ("s", 251) + ".png"));
    EXPECT_TRUE (readPng (folder.getChildFile (inputName)).isValid());
}

TEST_F (MapExport, HostileAndDuplicateScreenNamesStayInTheChosenFolder)
{
    const auto inner = folder.getChildFile ("inner");
    inner.createDirectory();
    // x.png in the parent is where "../x" would land if its slash were kept.
    folder.getChildFile ("x.png").replaceWithText ("outside");

    const juce::Array<Screen> screens
    {
        makeScreen (1, "../x", 100, 100),
        makeScreen (2, "/tmp/x", 100, 100),
        makeScreen (3, "Same", 100, 100),
        makeScreen (4, "Same", 100, 100),
        makeScreen (5, "", 100, 100),
    };

    chooser.answer = inner;
    juce::File lastFolder;
    exportOutputMaps (lastFolder, screens, chooser);

    // The second "Same" gets " (2)", and the empty name becomes "Screen".
    EXPECT_EQ (childNames (inner), juce::StringArray ({ ".._x.png", "Same (2).png", "Same.png", "Screen.png", "_tmp_x.png" }));
    EXPECT_EQ (folder.getChildFile ("x.png").loadFileAsString(), "outside");
    EXPECT_EQ (childNames (folder), juce::StringArray ({ "inner", "x.png" }));
}

TEST_F (MapExport, AFailedWriteLeavesThePreviousMapAndNoTemporaryFile)
{
    const auto target = folder.getChildFile ("map.png");
    target.replaceWithText ("previous map");

    juce::Image image (juce::Image::ARGB, 300, 300, true);
    // Seeded random opaque pixels keep the PNG far above 4 KB, however it is compressed.
    juce::Random random (1);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x)
            image.setPixelAt (x, y, juce::Colour ((juce::uint32) random.nextInt() | 0xff000000));

    // A disk that fills up: writes past 4 KB fail, as root or not.
    const auto previousHandler = std::signal (SIGXFSZ, SIG_IGN);
    // SIGXFSZ is ignored, so exceeding the limit makes the write fail rather than ending the
    // process. The soft RLIMIT_FSIZE of 4096 bytes applies whatever the user.
    rlimit previousLimit {};
    getrlimit (RLIMIT_FSIZE, &previousLimit);
    rlimit small = previousLimit;
    small.rlim_cur = 4096;
    setrlimit (RLIMIT_FSIZE, &small);

    const auto written = writeMapImage (image, target);

    // Restored right after the write, so the file operations that follow are unaffected.
    setrlimit (RLIMIT_FSIZE, &previousLimit);
    std::signal (SIGXFSZ, previousHandler);

    EXPECT_FALSE (written);
    EXPECT_EQ (target.loadFileAsString(), "previous map");
    // map.png is the only entry, so no temporary file is left beside it.
    EXPECT_EQ (childNames (folder), juce::StringArray ({ "map.png" }));

    // A folder where the map should go is neither replaced nor emptied.
    const auto inTheWay = folder.getChildFile ("folder.png");
    inTheWay.createDirectory();
    inTheWay.getChildFile ("keep").replaceWithText ("kept");
    // A folder at the target path makes the write fail without touching its content.
    EXPECT_FALSE (writeMapImage (image, inTheWay));
    EXPECT_EQ (inTheWay.getChildFile ("keep").loadFileAsString(), "kept");
    EXPECT_EQ (childNames (folder), juce::StringArray ({ "folder.png", "map.png" }));

    // Without the limit the same write succeeds and round-trips a pixel.
    EXPECT_TRUE (writeMapImage (image, target));
    EXPECT_EQ (readPng (target).getPixelAt (7, 7), image.getPixelAt (7, 7));
}

TEST_F (MapExport, NamesStartingWithATildeStayInTheChosenFolder)
{
    ScriptedDialogs dialogs;
    // A snapshot of the home folder, to show that no name starting with "~" was written there.
    const auto homeBefore = childNames (home.getHome());
    const auto screens = makeNamedScreens ({ "~", "~Stage", "~/x", ".", "..", "..." });

    chooser.answer = folder;
    juce::File lastFolder;
    exportOutputMaps (lastFolder, screens, chooser);

    // "~/x" becomes "~_x"; ".", ".." and "..." keep their dots and get ".png".
    EXPECT_EQ (childNames (folder), juce::StringArray ({ "....png", "...png", "..png", "~.png", "~Stage.png", "~_x.png" }));

    for (auto chosen : { "~map", "~map.jpg" })
    {
        // inFolder keeps "~map.png" a plain child name of folder.
        inFolder (folder, "~map.png").deleteFile();
        chooser.answer = inFolder (folder, chosen);
        exportInputMap (lastFolder, "~setup", screens, { 100, 100 }, chooser);

        EXPECT_TRUE (readPng (inFolder (folder, "~map.png")).isValid()) << chosen;
        // The proposed name comes from the base name "~setup".
        EXPECT_EQ (chooser.asked.getLast(), inFolder (folder, "~setup.png"));
    }

    EXPECT_EQ (childNames (home.getHome()), homeBefore);
    // Names starting with "~" raise no error message.
    EXPECT_TRUE (dialogs.messages.isEmpty()) << dialogs.messages.joinIntoString ("\n");
}

TEST_F (MapExport, ALogoThatIsNoReadableImageIsLeftOutAndTheExportGoesOn)
{
    // One slice large enough for a logo, on the input map.
    const juce::Array<Screen> screens { makeScreen (1, "S", 500, 500, { makeOutputSlice (1, 49.5f, 49.5f, 450.5f, 450.5f) }) };
    // The logo folder under the temporary home that the export reads its logo from.
    const auto logoFolder = getMapLogoFolder();

    // Exports the input map under the given name and returns the file's bytes, so each map can be
    // compared byte for byte with the one drawn without a logo.
    const auto exportMap = [&] (const juce::String& name)
    {
        chooser.answer = folder.getChildFile (name);
        juce::File lastFolder;
        exportInputMap (lastFolder, "setup", screens, { 500, 500 }, chooser);
        juce::MemoryBlock bytes;
        chooser.answer.loadFileAsData (bytes);
        return bytes;
    };

    const auto withoutLogo = exportMap ("none.png");
    ASSERT_TRUE (readPng (folder.getChildFile ("none.png")).isValid());

    const auto validJpeg = [] (const juce::File& file)
    {
        juce::Image image (juce::Image::RGB, 20, 20, false);
        image.clear (image.getBounds(), juce::Colours::green);
        juce::FileOutputStream out (file);
        return out.openedOk() && juce::JPEGImageFormat().writeImageToStream (image, out);
    };

    logoFolder.createDirectory();
    ASSERT_TRUE (validJpeg (logoFolder.getChildFile ("logo.jpg")));
    // A logo changes the bytes of the map.
    EXPECT_TRUE (exportMap ("logo.png") != withoutLogo) << "a readable logo shows";

    // Told by its content, not its name.
    const auto logo = logoFolder.getChildFile ("logo.jpg");
    juce::MemoryOutputStream pngLogo;
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (juce::Image (juce::Image::RGB, 20, 20, true), pngLogo));
    // PNG bytes under the name logo.jpg must still be drawn.
    ASSERT_TRUE (logo.replaceWithData (pngLogo.getData(), pngLogo.getDataSize()));
    EXPECT_TRUE (exportMap ("png.png") != withoutLogo) << "a PNG named .jpg shows";

    const auto writeGif = [] (const juce::File& file, int width)
    {
        const auto gif = ImageBuilders::makeGif (width, 1);
        return file.replaceWithData (gif.getData(), gif.getSize());
    };

    struct Case
    {
        const char* what;
        std::function<bool()> make;
    };

    // Each case makes the logo something that cannot be read as an image, or must not be read. The
    // map must then equal withoutLogo byte for byte.
    const Case cases[] =
    {
        { "FIFO", [&] { return ::mkfifo (logo.getFullPathName().toRawUTF8(), 0600) == 0; } },
        { "link to /dev/zero", [&] { return ::symlink ("/dev/zero", logo.getFullPathName().toRawUTF8()) == 0; } },
        { "folder", [&] { return logo.createDirectory().wasOk(); } },
        { "undecodable", [&] { return logo.replaceWithText ("not an image"); } },
        // Neither PNG nor JPEG: JUCE's GIF reader overran its buffer on this one.
        { "GIF named .png, its image 0 pixels wide", [&] { return writeGif (logoFolder.getChildFile ("logo.png"), 0); } },
        { "readable GIF", [&] { return writeGif (logo, 1); } },
        // Damaged images that a reader returning from the libraries' error handlers crashed on.
        { "PNG cut off after its header", [&]
            {
                // 33 bytes keep the 8-byte signature and the 25-byte IHDR chunk and nothing after
                // them.
                juce::MemoryOutputStream png;
                return juce::PNGImageFormat().writeImageToStream (juce::Image (juce::Image::ARGB, 20, 20, true), png)
                    && logo.replaceWithData (png.getData(), 33);
            } },
        { "JPEG cut off in a Huffman table", [&]
            {
                juce::MemoryBlock jpeg;

                // A valid JPEG is written first and then cut at its first 0xFF 0xC4 marker
                // segment.
                if (! validJpeg (logo) || ! logo.loadFileAsData (jpeg))
                    return false;

                const auto* bytes = static_cast<const juce::uint8*> (jpeg.getData());

                // i + 4 < size keeps bytes[i + 3] inside the buffer.
                for (size_t i = 0; i + 4 < jpeg.getSize(); ++i)
                    if (bytes[i] == 0xff && bytes[i + 1] == 0xc4)
                        return logo.replaceWithData (bytes, i + 1 + (size_t) ((bytes[i + 2] << 8) | bytes[i + 3]));

                return false;
            } },
        // A readable image, but past the 64 MiB that any file but the document may take.
        { "oversized", [&]
            {
                if (! validJpeg (logo))
                    return false;

                const auto fd = ::open (logo.getFullPathName().toRawUTF8(), O_WRONLY | O_CLOEXEC);
                // ftruncate pads the readable JPEG with zeros to 64 MiB + 1 byte, one byte past
                // the limit.
                const auto grown = fd >= 0 && ::ftruncate (fd, (off_t) 64 * 1024 * 1024 + 1) == 0;

                if (fd >= 0)
                    ::close (fd);

                return grown;
            } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A fresh logo folder for each case, so the logo.png of the GIF case does not carry over
        // into later cases.
        logoFolder.deleteRecursively();
        logoFolder.createDirectory();
        ASSERT_TRUE (c.make());

        // A FIFO logo has no writer, so opening it for reading would block the export. After 20 s
        // the watchdog releases that open, and the check below reports that it had to.
        const FifoWatchdog watchdog (logo, 20000);
        const auto map = exportMap ("map.png");

        EXPECT_FALSE (watchdog.hasFired()) << "the export waited for the logo";
        EXPECT_TRUE (map == withoutLogo) << "the logo was drawn";
    }
}

TEST_F (MapExport, AnExportThatWritesNothingSaysSoOnceNamingTheMapsAndTheFolder)
{
    ScriptedDialogs dialogs;
    const auto screens = makeNamedScreens ({ "A", "B", "~C" });

    // The folder removed after it was chosen.
    const auto gone = folder.getChildFile ("gone");
    // gone was never created, so every write into it fails.
    chooser.answer = gone;
    juce::File lastFolder;
    exportOutputMaps (lastFolder, screens, chooser);
    // One message names all three maps and the folder.
    expectOneExportError (dialogs, gone, { "A.png", "B.png", "~C.png" });

    // Cleared so that the next expectOneExportError counts only the new message.
    dialogs.clearMessages();
    chooser.answer = gone.getChildFile ("map.png");
    exportInputMap (lastFolder, "setup", screens, { 100, 100 }, chooser);
    expectOneExportError (dialogs, gone, { "map.png" });

    // JUCE's own chooser makes a typed "~name" a path without a folder.
    const auto workingFolder = juce::File::getCurrentWorkingDirectory();
    const auto workingBefore = childNames (workingFolder);
    dialogs.clearMessages();
    // The export must report a failure that names the typed path and create nothing in the working
    // folder.
    chooser.answer = juce::File ("~trevix-no-such-user");
    exportInputMap (lastFolder, "setup", screens, { 100, 100 }, chooser);
    ASSERT_EQ (dialogs.messages.size(), 1);
    EXPECT_TRUE (dialogs.messages[0].contains ("~trevix-no-such-user")) << dialogs.messages[0];
    EXPECT_EQ (childNames (workingFolder), workingBefore);

    // Success says nothing.
    dialogs.clearMessages();
    chooser.answer = folder;
    exportOutputMaps (lastFolder, screens, chooser);
    chooser.answer = folder.getChildFile ("map.png");
    exportInputMap (lastFolder, "setup", screens, { 100, 100 }, chooser);
    EXPECT_TRUE (dialogs.messages.isEmpty()) << dialogs.messages.joinIntoString ("\n");
    EXPECT_EQ (childNames (folder), juce::StringArray ({ "A.png", "B.png", "map.png", "~C.png" }));
}

TEST_F (MapExport, AFullDiskIsToldOnce)
{
    // Mounts a small tmpfs under the temporary home; the test is skipped when mounting is not
    // permitted.
    ScopedSmallFileSystem disk (home.getHome().getChildFile ("small"));

    if (! disk.isMounted())
        GTEST_SKIP() << "no permission to mount a tmpfs";

    // No free space is left; afterwards "filler" is the only entry, so no partial map remains.
    disk.fillLeaving (0);
    ScriptedDialogs dialogs;
    const auto screens = makeNamedScreens ({ "A", "B" });

    chooser.answer = disk.getFolder();
    juce::File lastFolder;
    exportOutputMaps (lastFolder, screens, chooser);
    expectOneExportError (dialogs, disk.getFolder(), { "A.png", "B.png" });
    EXPECT_EQ (childNames (disk.getFolder()), juce::StringArray ("filler"));
}

TEST_F (MapExport, AReadOnlyFolderIsToldOnce)
{
    // Root may write anywhere: this is a case for an ordinary user.
    if (! continuesUnprivileged())
        return;

    ScriptedDialogs dialogs;
    // 0555 removes write permission from the folder for an ordinary user.
    ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), 0555), 0);

    chooser.answer = folder.getChildFile ("map");
    juce::File lastFolder;
    // The chosen name "map" appears in the message as map.png.
    exportInputMap (lastFolder, "setup", makeNamedScreens ({ "A" }), { 100, 100 }, chooser);
    expectOneExportError (dialogs, folder, { "map.png" });

    dialogs.clearMessages();
    chooser.answer = folder;
    exportOutputMaps (lastFolder, makeNamedScreens ({ "A", "B" }), chooser);
    expectOneExportError (dialogs, folder, { "A.png", "B.png" });
    EXPECT_TRUE (childNames (folder).isEmpty());

    ::chmod (folder.getFullPathName().toRawUTF8(), 0755);
}

TEST_F (MapExport, ManyFailedMapsAreCountedRatherThanAllListed)
{
    ScriptedDialogs dialogs;
    juce::StringArray names;

    // "Screen 01" to "Screen 12", zero-padded to two digits.
    for (int i = 1; i <= 12; ++i)
        names.add ("Screen " + juce::String (i).paddedLeft ('0', 2));

    chooser.answer = folder.getChildFile ("gone");
    juce::File lastFolder;
    exportOutputMaps (lastFolder, makeNamedScreens (names), chooser);

    // Of twelve failures, five are named and the other seven are counted as "7 more", so the sixth
    // name must not appear.
    expectOneExportError (dialogs, chooser.answer, { "Screen 01.png", "Screen 05.png", "7 more" });
    EXPECT_FALSE (dialogs.messages[0].contains ("Screen 06.png")) << dialogs.messages[0];
}

} // namespace trevix::test
