/*
 * Tests for the show-file reader, which parses an XML show file into a single screen whose slices
 * come from the controllable assets, and for normaliseShowScreens, which shifts input rectangles
 * to the origin and returns their overall size. Each test sets up a ScopedTempHome first and then
 * writes or copies a show file to the blank-free path that getOpenedShowFile builds. The
 * expectations show that an asset x of 2 gives a corner at -225. So x is scaled by -100 into a
 * slice centre, and each slice is a 50-by-50 square around it.
 */
#include "support/TestSupport.h"
#include "setup/ShowFileReader.h"
#include "setup/WindowsPaths.h"

#include <sys/stat.h>

namespace trevix::test
{

namespace
{
    using P = juce::Point<float>;

    // Where Windows finds the show file: without the trailing blank.
    juce::File getOpenedShowFile()
    {
        return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("Tovrane/show.xml");
    }

    // Overwrites any earlier show file, so a test can call this several times in a row. create()
    // also makes the missing Tovrane folder.
    void writeShowFile (const juce::String& text)
    {
        auto file = getOpenedShowFile();
        ASSERT_TRUE (file.create().wasOk());
        ASSERT_TRUE (file.replaceWithText (text));
    }

    juce::String assetXml (const char* x, const char* z)
    {
        return juce::String ("<ControllableAsset><position><x>") + x + "</x><z>" + z + "</z></position></ControllableAsset>";
    }

    // Wraps the asset elements in a minimal Show document and returns whatever the reader makes of
    // it.
    juce::Array<Screen> readShow (const juce::String& assets)
    {
        writeShowFile ("<Show><assets>" + assets + "</assets></Show>");
        return readTovraneShowFile();
    }
}

TEST (ShowFileReader, PathKeepsItsTrailingBlankButOpensWithout)
{
    ScopedTempHome home;
    auto path = getTovraneShowFile();

    // The path keeps the trailing blank, while the file Windows would open drops it.
    EXPECT_TRUE (path.getFullPathName().endsWith ("/Tovrane/show.xml "));
    EXPECT_EQ (WindowsPaths::getFileWindowsWouldOpen (path), getOpenedShowFile());

    // On Windows "show.xml " can't exist beside "show.xml"; a file so named here is not the show file.
    ASSERT_TRUE (path.create().wasOk());
    // No createDirectory is needed here because path.create() above already made the Tovrane
    // folder.
    ASSERT_TRUE (path.replaceWithText ("<Show><assets/></Show>"));
    EXPECT_TRUE (readTovraneShowFile().isEmpty());

    // Only once the blank-free file exists does the reader find the one screen in the fixture.
    ASSERT_TRUE (trevix::test::getFixture ("setup/show.xml").copyFileTo (getOpenedShowFile()));
    EXPECT_EQ (readTovraneShowFile().size(), 1);
}

TEST (ShowFileReader, ReadsAssetsInFileOrderIgnoringCase)
{
    ScopedTempHome home;
    ASSERT_TRUE (getOpenedShowFile().getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (trevix::test::getFixture ("setup/show.xml").copyFileTo (getOpenedShowFile()));

    auto screens = readTovraneShowFile();
    ASSERT_EQ (screens.size(), 1);

    // The screen's id, name, size and enabled flag are fixed values, not read from the file.
    auto& screen = screens.getReference (0);
    EXPECT_EQ (screen.uniqueId, -1);
    EXPECT_EQ (screen.name, "Unity");
    EXPECT_TRUE (screen.enabled);
    EXPECT_EQ (screen.width, 0);
    EXPECT_EQ (screen.height, 0);

    ASSERT_EQ (screen.slices.size(), 2);
    auto& a = screen.slices.getReference (0);
    EXPECT_EQ (a.name, "Lamp A");
    EXPECT_EQ (a.uniqueId, 42);
    EXPECT_EQ (a.inputRect, PointList ({ P (-125, 175), P (-75, 175), P (-75, 225), P (-125, 225) }));

    auto& b = screen.slices.getReference (1);
    EXPECT_EQ (b.name, "Lamp B");       // the first "displayName"
    // An asset with no id reads as 0.
    EXPECT_EQ (b.uniqueId, 0);
    EXPECT_EQ (b.inputRect, PointList ({ P (-25, -25), P (25, -25), P (25, 25), P (-25, 25) }));

    // The reader sets no output geometry, mask or flip on any slice.
    for (auto& slice : screen.slices)
    {
        EXPECT_TRUE (slice.enabled);
        EXPECT_EQ (slice.flip, 0);
        EXPECT_TRUE (slice.mask.isEmpty());
        EXPECT_TRUE (slice.outputRect.isEmpty());
        EXPECT_TRUE (slice.outputContour.isEmpty());
    }
}

TEST (ShowFileReader, MissingPartsGiveEmptyValues)
{
    ScopedTempHome home;
    // A missing file and unparseable text both give no screens at all. Any parseable Show, even
    // one without assets, still gives one empty "Unity" screen.
    EXPECT_TRUE (readTovraneShowFile().isEmpty());   // no file

    writeShowFile ("not xml");
    EXPECT_TRUE (readTovraneShowFile().isEmpty());

    for (auto* text : { "<Show/>", "<Show><assets/></Show>", "<Show><assets><Light/></assets></Show>" })
    {
        writeShowFile (text);
        auto screens = readTovraneShowFile();
        ASSERT_EQ (screens.size(), 1) << text;
        EXPECT_EQ (screens[0].name, "Unity");
        EXPECT_EQ (screens[0].uniqueId, -1);
        EXPECT_TRUE (screens[0].slices.isEmpty());
        // With no slices to measure, the size is (0, 0).
        EXPECT_EQ (normaliseShowScreens (screens), juce::Point<int>());
    }

    // An empty asset gives a nameless slice centred at the origin. An asset with only x defaults z
    // to 0, so x=2 puts the centre at (-200, 0) and the first corner at (-225, -25).
    auto screens = readShow ("<ControllableAsset/><ControllableAsset><position><x>2</x></position></ControllableAsset>");
    ASSERT_EQ (screens.size(), 1);
    ASSERT_EQ (screens[0].slices.size(), 2);
    EXPECT_EQ (screens[0].slices[0].name, "");
    EXPECT_EQ (screens[0].slices[0].uniqueId, 0);
    EXPECT_EQ (screens[0].slices[0].inputRect[0], P (-25, -25));
    EXPECT_EQ (screens[0].slices[1].inputRect[0], P (-225, -25));
}

TEST (ShowFileReader, NormalisesToTheOrigin)
{
    ScopedTempHome home;

    // A single 50-unit square, wherever it sits, normalises to a size of 50 by 50 with its corner
    // at (0, 0).
    auto one = readShow (assetXml ("1", "2"));
    EXPECT_EQ (normaliseShowScreens (one), juce::Point<int> (50, 50));
    EXPECT_EQ (one[0].slices[0].inputRect, PointList ({ P (0, 0), P (50, 0), P (50, 50), P (0, 50) }));

    // An x of 0 and an x of 1 give centres 0 and -100. The span runs from -125 to 25, which is 150
    // wide. The first slice ends up to the right because its centre is the larger.
    auto two = readShow (assetXml ("0", "0") + assetXml ("1", "0"));
    EXPECT_EQ (normaliseShowScreens (two), juce::Point<int> (150, 50));
    EXPECT_EQ (two[0].slices[0].inputRect, PointList ({ P (100, 0), P (150, 0), P (150, 50), P (100, 50) }));
    EXPECT_EQ (two[0].slices[1].inputRect, PointList ({ P (0, 0), P (50, 0), P (50, 50), P (0, 50) }));

    // Truncated toward zero; only the input rectangles move.
    juce::Array<Screen> screens { Screen() };
    Slice slice;
    slice.inputRect = { P (1.5f, 2), P (4.9f, 2), P (1.5f, 9.99f) };
    slice.outputRect = { P (1, 1) };
    screens.getReference (0).slices.add (slice);
    screens.add (Screen());

    // The bounds run from (1.5, 2) to (4.9, 9.99), a size of (3.4, 7.99) truncated to (3, 7). Each
    // point is then shifted by the minimum, so (4.9, 2) becomes (3.4, 0). The empty second screen
    // adds nothing.
    EXPECT_EQ (normaliseShowScreens (screens), juce::Point<int> (3, 7));
    EXPECT_EQ (screens[0].slices[0].inputRect[1], P (3.4f, 0));
    EXPECT_EQ (screens[0].slices[0].outputRect[0], P (1, 1));

    juce::Array<Screen> none;
    // An empty screen list gives a size of (0, 0).
    EXPECT_EQ (normaliseShowScreens (none), juce::Point<int>());
}

TEST (ShowFileReader, PositionsThatAreNotFiniteReadAsZero)
{
    ScopedTempHome home;

    // "1e37" is finite, but a hundred times it is not: the centre reads as 0.
    for (auto* x : { "inf", "-inf", "nan", "1e39", "1e37" })
    {
        // The second asset at (1, 1) fixes a span of 150 on both axes, from -125 to 25. This holds
        // because the bad x collapses its square to the origin.
        auto screens = readShow (assetXml (x, "0") + assetXml ("1", "1"));
        ASSERT_EQ (screens[0].slices.size(), 2);
        EXPECT_EQ (screens[0].slices[0].inputRect[0], P (-25, -25)) << x;
        EXPECT_EQ (normaliseShowScreens (screens), juce::Point<int> (150, 150)) << x;
    }

    // Finite centres whose span is beyond int (or float) range give a bounded size.
    auto wide = readShow (assetXml ("1e36", "0") + assetXml ("-1e36", "0"));
    EXPECT_EQ (normaliseShowScreens (wide), juce::Point<int> (std::numeric_limits<int>::max(), 50));

    for (auto& p : wide[0].slices[1].inputRect)
        EXPECT_TRUE (std::isfinite (p.x));

    // Here the centres stay small enough for floats, but their 6e9 span still exceeds int range
    // and is clamped the same way.
    auto far = readShow (assetXml ("3e7", "0") + assetXml ("-3e7", "0"));
    EXPECT_EQ (normaliseShowScreens (far), juce::Point<int> (std::numeric_limits<int>::max(), 50));
}

TEST (ShowFileReader, HostileFilesGiveNoScreens)
{
    ScopedTempHome home;
    ASSERT_TRUE (getOpenedShowFile().getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (trevix::test::getFixture ("setup/entity-loop.xml").copyFileTo (getOpenedShowFile()));
    EXPECT_TRUE (readTovraneShowFile().isEmpty());

    // A hundred thousand unclosed asset elements make malformed, deeply nested XML that yields no
    // screens rather than a partial read.
    writeShowFile ("<Show><assets>" + juce::String::repeatedString ("<ControllableAsset>", 100000) + "</assets></Show>");
    EXPECT_TRUE (readTovraneShowFile().isEmpty());

    // A FIFO would hang the start, a device would fill the memory.
    ASSERT_TRUE (getOpenedShowFile().deleteFile());
    // The FIFO has no writer, so a plain blocking read would never return. The reader must give up
    // and return nothing.
    ASSERT_EQ (::mkfifo (getOpenedShowFile().getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_TRUE (readTovraneShowFile().isEmpty());

    ASSERT_TRUE (getOpenedShowFile().deleteFile());
    // A symbolic link to /dev/zero makes the show file an endless stream of zero bytes.
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (getOpenedShowFile(), false));
    EXPECT_TRUE (readTovraneShowFile().isEmpty());
}

} // namespace trevix::test
