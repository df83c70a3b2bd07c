/*
 * Tests the reader that turns a host's screen-setup XML into Screen and Slice values, and the
 * separate reader of its composition texture size. Most tests read one shared fixture. Others
 * write a small document to a temporary file, so that each rule is pinned on its own: the order of
 * screens and slices, defaults for missing values, case rules for names, how numbers are parsed,
 * and where the setup element is found. Missing, malformed, empty or hostile files must give an
 * empty screen list or the 1920 by 1080 default size. addPointFromXml and findScreenSetupElement
 * are also called directly.
 */
#include "support/TestSupport.h"
#include "setup/AdvancedOutputReader.h"

namespace trevix::test
{

namespace
{
    using P = juce::Point<float>;

    juce::Array<Screen> readFixtureScreens()
    {
        // Every test built on this fixture first asserts that it yields two screens, so a broken
        // reader stops the test before any indexing.
        return readHostScreens (getFixture ("setup/host-setup.xml"));
    }

    // The one slice of the one screen of a setup whose slice element holds the given XML.
    Slice readSingleSlice (const juce::String& sliceXml)
    {
        // The TemporaryFile deletes its file when it goes out of scope, so each call leaves
        // nothing behind.
        juce::TemporaryFile temp (".xml");
        // The slice is wrapped in the smallest ScreenSetup/screens/Screen/layers chain that the
        // reader accepts as a single screen.
        temp.getFile().replaceWithText ("<ScreenSetup><screens><Screen><layers>" + sliceXml
                                        + "</layers></Screen></screens></ScreenSetup>");
        auto screens = readHostScreens (temp.getFile());
        // Any other count returns a default Slice, so a dropped or duplicated slice shows up as
        // failed field checks.
        return screens.size() == 1 && screens[0].slices.size() == 1 ? screens[0].slices[0] : Slice();
    }
}

TEST (AdvancedOutputReader, ReadsScreensInOrderAndSkipsForeignChildren)
{
    auto screens = readFixtureScreens();
    ASSERT_EQ (screens.size(), 2);

    EXPECT_EQ (screens[0].name, "Front");
    EXPECT_EQ (screens[0].uniqueId, 1001);
    EXPECT_EQ (screens[0].width, 1280);
    EXPECT_EQ (screens[0].height, 720);

    // A "DMXSCREEN" in capitals is read; its device has no width.
    EXPECT_EQ (screens[1].name, "Dmx");
    // The DMX screen has no uniqueId attribute, so the test expects a missing id to read as 0.
    EXPECT_EQ (screens[1].uniqueId, 0);
    EXPECT_EQ (screens[1].width, 0);
    EXPECT_EQ (screens[1].height, 300);
}

TEST (AdvancedOutputReader, SlicesComeInReverseDocumentOrder)
{
    auto screens = readFixtureScreens();
    ASSERT_EQ (screens.size(), 2);
    auto& slices = screens.getReference (0).slices;

    // Slice, a foreign element, Polygon, DmxSlice in the file.
    ASSERT_EQ (slices.size(), 3);
    // The reader reverses document order and drops the foreign element, so the DmxSlice that comes
    // last in the file comes first here.
    EXPECT_EQ (slices[0].uniqueId, -42);
    EXPECT_EQ (slices[1].uniqueId, 12);
    EXPECT_EQ (slices[2].uniqueId, 11);
}

TEST (AdvancedOutputReader, HiddenIsReadFromTheFirstParamsOnlyAndTheLastWins)
{
    auto screens = readFixtureScreens();
    ASSERT_EQ (screens.size(), 2);

    EXPECT_TRUE (screens[0].enabled);   // Hidden 1 then 0; a second Params says 1
    EXPECT_TRUE (screens[1].enabled);   // no Params: enabled, unlike a default Screen

    // One Screen with one Params per case. A Hidden value that starts with a non-zero integer ("
    // 7x") hides the screen. A missing or non-numeric value ("no") leaves it enabled. The
    // lower-case "hidden" is ignored, so Param names are matched with case.
    for (auto [params, enabled] : { std::pair ("", true),
                                    std::pair (R"(<Param name="Hidden" value="1"/>)", false),
                                    std::pair (R"(<Param name="Hidden" value=" 7x"/>)", false),
                                    std::pair (R"(<Param name="Hidden"/>)", true),
                                    std::pair (R"(<Param name="Hidden" value="no"/>)", true),
                                    std::pair (R"(<Param name="hidden" value="1"/>)", true) })
    {
        juce::TemporaryFile temp (".xml");
        temp.getFile().replaceWithText (juce::String ("<ScreenSetup><screens><Screen><Params>")
                                        + params + "</Params></Screen></screens></ScreenSetup>");
        auto read = readHostScreens (temp.getFile());
        ASSERT_EQ (read.size(), 1);
        // Streaming params into the failure message shows which case failed.
        EXPECT_EQ (read[0].enabled, enabled) << params;
    }
}

TEST (AdvancedOutputReader, ReadsEveryPartOfAFullSlice)
{
    auto screens = readFixtureScreens();
    ASSERT_EQ (screens.size(), 2);
    // Index 2 is the first Slice in the file, because slices come back reversed.
    auto slice = screens[0].slices[2];

    EXPECT_EQ (slice.name, "Left");     // the last "Name" wins
    EXPECT_FALSE (slice.enabled);
    EXPECT_EQ (slice.flip, 2);
    EXPECT_EQ (slice.fixture, "");      // "Input" params count for DmxSlice only

    EXPECT_FLOAT_EQ (slice.inputOrientation, 0.5f);
    // Each rect is compared as its four corners in stored order, with no reordering.
    EXPECT_EQ (slice.inputRect, PointList ({ P (0, 0), P (100, 0), P (100, 50), P (0, 50) }));
    EXPECT_FLOAT_EQ (slice.outputOrientation, 1.25f);
    EXPECT_EQ (slice.outputRect, PointList ({ P (10, 20), P (110, 20), P (110, 70), P (10, 70) }));

    // Mask contour first, then the input contour.
    EXPECT_EQ (slice.mask, PointList ({ P (1, 1), P (2, 1), P (2, 2), P (1, 2), P (5, 5), P (6, 5), P (6, 6) }));
    EXPECT_EQ (slice.outputContour, PointList ({ P (30, 40), P (0, 0) }));
}

TEST (AdvancedOutputReader, MissingValuesGiveTheirDefaults)
{
    auto screens = readFixtureScreens();
    ASSERT_EQ (screens.size(), 2);

    // Defaults depend on the element kind: a Polygon with no Name reads "Slice", while the
    // DmxSlice below reads an empty name.
    auto polygon = screens[0].slices[1];
    EXPECT_EQ (polygon.name, "Slice");
    EXPECT_TRUE (polygon.enabled);
    EXPECT_TRUE (polygon.inputRect.isEmpty());
    EXPECT_EQ (polygon.inputOrientation, 0.0f);

    auto dmx = screens[0].slices[0];
    EXPECT_EQ (dmx.name, "");
    EXPECT_EQ (dmx.fixture, "Par 64");  // any child element of "Input" counts
}

TEST (AdvancedOutputReader, ElementNamesIgnoreCaseButAttributeValuesDoNot)
{
    auto screens = readFixtureScreens();
    ASSERT_EQ (screens.size(), 2);
    ASSERT_EQ (screens[1].slices.size(), 1);

    // A lower-case "slice" in "LAYERS"; its params named "common" are skipped.
    EXPECT_EQ (screens[1].slices[0].uniqueId, 21);
    EXPECT_EQ (screens[1].slices[0].name, "Upper");
}

TEST (AdvancedOutputReader, NumbersAreReadAsTheirLeadingDecimal)
{
    struct Case { const char* attributes; P expected; };

    // Each case becomes attributes on a bare <v> element. Parsing keeps the leading decimal and
    // drops trailing text ("12.5abc" gives 12.5). Non-numeric text gives 0. 1e39 overflows float
    // and so gives 0, while 3e38 still fits in a float and is kept.
    const Case cases[] = {
        { "",                         { 0.0f, 0.0f } },
        { R"(x="12.5abc" y="-3")",    { 12.5f, -3.0f } },
        { R"(x="  7" y="abc")",       { 7.0f, 0.0f } },
        { R"(x="1e3" y="-2.5e-1")",   { 1000.0f, -0.25f } },
        // Not finite as a float: read as 0.
        { R"(x="inf" y="-Infinity")", { 0.0f, 0.0f } },
        { R"(x="nan" y="NaN")",       { 0.0f, 0.0f } },
        { R"(x="1e39" y="-1e39")",    { 0.0f, 0.0f } },
        { R"(x="1e309" y="3e38")",    { 0.0f, 3e38f } },
    };

    for (auto& c : cases)
    {
        auto v = juce::parseXML (juce::String ("<v ") + c.attributes + "/>");
        ASSERT_NE (v, nullptr);

        // Seeding the list with (9, 9) checks that the function appends a point and does not
        // replace the list.
        PointList points { P (9, 9) };
        addPointFromXml (*v, points);
        EXPECT_EQ (points, PointList ({ P (9, 9), c.expected })) << c.attributes;
    }

    // Orientations follow the same rule: a value that is not finite as a float reads as 0.
    auto slice = readSingleSlice (R"(<Slice><InputRect orientation="inf"/><OutputRect orientation="1e39"/></Slice>)");
    EXPECT_EQ (slice.inputOrientation, 0.0f);
    EXPECT_EQ (slice.outputOrientation, 0.0f);
}

TEST (AdvancedOutputReader, IdsAndFlagsAreReadAsLeadingIntegers)
{
    struct Case { const char* id; juce::int64 expected; };

    // Ids keep their leading integer ("0042x" gives 42). The int64 maximum reads back exactly, so
    // ids are not narrowed to 32 bits.
    for (auto& c : { Case { R"(uniqueId="-42")", -42 },
                     Case { R"(uniqueId="abc")", 0 },
                     Case { R"(uniqueId="0042x")", 42 },
                     Case { "", 0 },
                     Case { R"(uniqueId="9223372036854775807")", std::numeric_limits<juce::int64>::max() } })
    {
        EXPECT_EQ (readSingleSlice (juce::String ("<Slice ") + c.id + "/>").uniqueId, c.expected) << c.id;
    }

    // An Enabled value of 2 counts as true and "x" counts as false: the flag is its leading
    // integer, tested against zero. A Flip Param with no value gives 0.
    EXPECT_TRUE (readSingleSlice (R"(<Slice><Params name="Common"><Param name="Enabled" value="2"/></Params></Slice>)").enabled);
    EXPECT_FALSE (readSingleSlice (R"(<Slice><Params name="Common"><Param name="Enabled" value="x"/></Params></Slice>)").enabled);
    EXPECT_EQ (readSingleSlice (R"(<Slice><Params name="Output"><Param name="Flip"/></Params></Slice>)").flip, 0);
}

TEST (AdvancedOutputReader, FindsTheSetupElement)
{
    // This fixture nests a second setup inside the root one; the root's screens are the ones read.
    auto screens = readHostScreens (getFixture ("setup/nested-setup.xml"));
    ASSERT_EQ (screens.size(), 1);
    EXPECT_EQ (screens[0].name, "Outer");   // the root wins over a child

    EXPECT_TRUE (readHostScreens (getFixture ("setup/no-setup.xml")).isEmpty());

    // When the root is not a ScreenSetup, the search returns the first matching child in document
    // order. When the root is one, the root itself is returned. With no match the result is
    // nullptr.
    auto root = juce::parseXML ("<Other><ScreenSetup id='1'/><ScreenSetup id='2'/></Other>");
    ASSERT_NE (findScreenSetupElement (*root), nullptr);
    EXPECT_EQ (findScreenSetupElement (*root)->getStringAttribute ("id"), "1");
    EXPECT_EQ (findScreenSetupElement (*root->getChildElement (0)), root->getChildElement (0));
    EXPECT_EQ (findScreenSetupElement (*juce::parseXML ("<Other><screens/></Other>")), nullptr);
}

TEST (AdvancedOutputReader, CompositionSizeRule)
{
    struct Case { const char* text; juce::Point<int> expected; };

    // Each dimension falls back to 1920 or 1080 on its own. The element name matches without case.
    // The first size element wins. A size element outside any ScreenSetup is ignored.
    const Case cases[] = {
        { "<ScreenSetup/>",                                                                   { 1920, 1080 } },
        { R"(<ScreenSetup><CurrentCompositionTextureSize width="4096"/></ScreenSetup>)",       { 4096, 1080 } },
        { R"(<ScreenSetup><currentcompositiontexturesize height="720"/></ScreenSetup>)",       { 1920, 720 } },
        { R"(<ScreenSetup><CurrentCompositionTextureSize width="640" height="480"/>
             <CurrentCompositionTextureSize width="1" height="1"/></ScreenSetup>)",           { 640, 480 } },
        { R"(<Other><ScreenSetup><CurrentCompositionTextureSize width="10" height="20"/>
             </ScreenSetup></Other>)",                                                        { 10, 20 } },
        { R"(<Other><CurrentCompositionTextureSize width="10" height="20"/></Other>)",        { 1920, 1080 } },
        { "not xml",                                                                          { 1920, 1080 } },
    };

    for (auto& c : cases)
    {
        juce::TemporaryFile temp (".xml");
        temp.getFile().replaceWithText (c.text);
        EXPECT_EQ (readHostCompositionSize (temp.getFile()), c.expected) << c.text;
    }

    EXPECT_EQ (readHostCompositionSize (getFixture ("setup/host-setup.xml")), juce::Point<int> (4096, 1080));
    EXPECT_EQ (readHostCompositionSize (getFixture ("setup/nested-setup.xml")), juce::Point<int> (1024, 768));
    EXPECT_EQ (readHostCompositionSize (getFixture ("setup/no-setup.xml")), juce::Point<int> (1920, 1080));
    EXPECT_EQ (readHostCompositionSize (getFixture ("setup/missing.xml")), juce::Point<int> (1920, 1080));
}

TEST (AdvancedOutputReader, EmptyResultsForFilesWithoutScreens)
{
    // Each text yields no screens: empty, not XML, no screens element, an empty screens element,
    // or screens holding only a non-Screen child.
    for (auto* text : { "", "not xml", "<ScreenSetup/>", "<ScreenSetup><screens/></ScreenSetup>",
                        "<ScreenSetup><screens><Output/></screens></ScreenSetup>" })
    {
        juce::TemporaryFile temp (".xml");
        temp.getFile().replaceWithText (text);
        EXPECT_TRUE (readHostScreens (temp.getFile()).isEmpty()) << text;
    }

    EXPECT_TRUE (readHostScreens (getFixture ("setup/missing.xml")).isEmpty());
    // A default-constructed juce::File has no path; the reader must give an empty list rather than
    // fail.
    EXPECT_TRUE (readHostScreens (juce::File()).isEmpty());

    // A screen without layers, and a slice without any points, are kept.
    auto slice = readSingleSlice (R"(<Slice uniqueId="5"/>)");
    EXPECT_EQ (slice.uniqueId, 5);
    EXPECT_TRUE (slice.getInputShape().isEmpty());
}

TEST (AdvancedOutputReader, HostileFilesGiveEmptyResults)
{
    // For this fixture both readers must fall back: no screens, and the default size.
    auto entityLoop = getFixture ("setup/entity-loop.xml");
    EXPECT_TRUE (readHostScreens (entityLoop).isEmpty());
    EXPECT_EQ (readHostCompositionSize (entityLoop), juce::Point<int> (1920, 1080));

    // Nesting 100000 layers elements makes a file the reader rejects as a whole. Even the 1 by 1
    // texture size, which comes before the nesting, is not used, and the default size is returned.
    juce::String deep;
    deep << "<ScreenSetup><CurrentCompositionTextureSize width='1' height='1'/><screens><Screen>";
    deep << juce::String::repeatedString ("<layers>", 100000) << juce::String::repeatedString ("</layers>", 100000);
    deep << "</Screen></screens></ScreenSetup>";

    juce::TemporaryFile temp (".xml");
    ASSERT_TRUE (temp.getFile().replaceWithText (deep));
    EXPECT_TRUE (readHostScreens (temp.getFile()).isEmpty());
    EXPECT_EQ (readHostCompositionSize (temp.getFile()), juce::Point<int> (1920, 1080));
}

TEST (AdvancedOutputReader, ASetupThatStartsWithAPlainDoctypeImports)
{
    // The fixture's root element is assumed to be XmlState. The check below confirms the doctype
    // was really inserted, since the test would otherwise pass on the unchanged file.
    auto text = getFixture ("setup/host-setup.xml").loadFileAsString()
                    .replace ("<XmlState", "<!DOCTYPE XmlState>\n<XmlState");
    ASSERT_TRUE (text.contains ("<!DOCTYPE XmlState>"));

    juce::TemporaryFile temp (".xml");
    ASSERT_TRUE (temp.getFile().replaceWithText (text));
    EXPECT_EQ (readHostScreens (temp.getFile()).size(), 2);
}

} // namespace trevix::test
