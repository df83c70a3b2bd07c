/*
 * Tests how SequenceModel imports an output setup: choosing between host setups of two versions
 * and a show file, re-importing when the host changes, following presets, and generating steps in
 * grid mode. Helpers write setup text into the documents folder with screens and 10 by 10 slices
 * at given positions. ScriptedDialogs answers the chooser, records the flag of each call and can
 * run code while it is open. A RecordingView checks which notifications an import sends.
 * GridModeTest imports a three-by-two block of slices before each of its tests.
 */
#include "support/TestSupport.h"
#include "model/DocumentTree.h"
#include "base/Identifiers.h"
#include "base/SafeXml.h"
#include "model/SequenceModel.h"
#include "support/RecordingPresenter.h"
#include "support/RecordingView.h"
#include "support/ScriptedDialogs.h"

namespace trevix::test
{

namespace ids = ModelIdentifiers;

namespace
{
    juce::File documents()      { return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory); }
    // Version 6 has a folder of its own; every other version shares the other folder name.
    juce::File hostFolder (int version)
    {
        return documents().getChildFile (version == 6 ? "Vellura Studio 6" : "Vellura Studio");
    }

    // enabled defaults to true, so a spec with three values is switched on.
    struct SliceSpec { juce::int64 id; float x, y; bool enabled = true; };
    struct ScreenSpec { juce::int64 id; std::vector<SliceSpec> slices; };

    // Builds host setup text with a fixed 800 by 600 texture size, screens named "S" plus the id,
    // and each slice a square of side 10. For example, a slice at {1, 0, 0} gets the points (0,0),
    // (10,0), (10,10), (0,10) and an Enabled value of "1".
    juce::String setupXml (const std::vector<ScreenSpec>& screens)
    {
        juce::MemoryOutputStream xml;
        xml << "<XmlState><ScreenSetup><CurrentCompositionTextureSize width=\"800\" height=\"600\"/><screens>";

        for (auto& screen : screens)
        {
            xml << "<Screen name=\"S" << screen.id << "\" uniqueId=\"" << screen.id << "\"><layers>";

            for (auto& s : screen.slices)
                xml << "<Slice uniqueId=\"" << s.id << "\"><Params name=\"Common\"><Param name=\"Enabled\" value=\""
                    << (s.enabled ? "1" : "0") << "\"/></Params><InputRect>"
                    << "<v x=\"" << s.x << "\" y=\"" << s.y << "\"/><v x=\"" << s.x + 10 << "\" y=\"" << s.y << "\"/>"
                    << "<v x=\"" << s.x + 10 << "\" y=\"" << s.y + 10 << "\"/><v x=\"" << s.x << "\" y=\"" << s.y + 10 << "\"/>"
                    << "</InputRect></Slice>";

            xml << "</layers></Screen>";
        }

        xml << "</screens></ScreenSetup></XmlState>";
        return xml.toString();
    }

    // Creates the version's Preferences folder before writing, so a fresh home works.
    juce::File writeHostSetup (int version, const std::vector<ScreenSpec>& screens)
    {
        auto file = hostFolder (version).getChildFile ("Preferences/AdvancedOutput.xml");
        file.getParentDirectory().createDirectory();
        file.replaceWithText (setupXml (screens));
        return file;
    }

    juce::File writeShowFile()
    {
        auto file = documents().getChildFile ("Tovrane/show.xml");
        file.getParentDirectory().createDirectory();
        file.replaceWithText ("<Show><assets><ControllableAsset><displayName>Lamp</displayName><uid>5</uid>"
                              "<position><x>3</x><y>4</y></position></ControllableAsset></assets></Show>");
        return file;
    }

    juce::Array<juce::int64> screenIds (SequenceModel& model)
    {
        juce::Array<juce::int64> result;
        for (auto& screen : model.getScreens())
            result.add (screen.uniqueId);
        return result;
    }

    struct SetupTest : public ::testing::Test
    {
        trevix::test::ScopedTempHome home;
        trevix::test::ScriptedDialogs dialogs;
    };
}

// answer is what the scripted chooser returns. The expected screens pair 0 with the version-6
// setup, 1 with version 7 and 2 with the show file. -1 with two host setups, and 5 with the show
// file, import nothing.
TEST_F (SetupTest, SourceChoiceTable)
{
    struct Case
    {
        const char* name;
        bool six, seven, show;
        SetupSource answer;
        bool asks, asksWithShow;
        juce::Array<juce::int64> screens;
    };

    const Case cases[] = {
        { "nothing",             false, false, false, -1, false, false, {} },
        { "only 6",              true,  false, false, -1, false, false, { 6000 } },
        { "only 7",              false, true,  false, -1, false, false, { 7000 } },
        { "both, answer 6",      true,  true,  false,  0, true,  false, { 6000 } },
        { "both, answer 7",      true,  true,  false,  1, true,  false, { 7000 } },
        { "both, cancelled",     true,  true,  false, -1, true,  false, {} },
        { "show only",           false, false, true,  -1, false, false, { -1 } },
        { "show and 6, show",    true,  false, true,   2, true,  true,  { -1 } },
        { "show and 6, answer 6",true,  false, true,   0, true,  true,  { 6000 } },
        { "show and 7, answer 7",false, true,  true,   1, true,  true,  { 7000 } },
        { "show and 7, cancel",  false, true,  true,   5, true,  true,  {} },
    };

    // The chooser is used only when at least two sources exist; the flag it gets is true when the
    // show file is one of them.
    for (auto& c : cases)
    {
        // Each case has its own home, so files written for one case are gone before the next.
        trevix::test::ScopedTempHome caseHome;

        if (c.six)   writeHostSetup (6, { { 6000, { { 1, 0, 0 } } } });
        if (c.seven) writeHostSetup (7, { { 7000, { { 2, 0, 0 } } } });
        if (c.show)  writeShowFile();

        // dialogs is shared by all the cases, so earlier calls are cleared.
        dialogs.chooserCalls.clear();
        dialogs.chooserAnswer = c.answer;

        SequenceModel model;
        RecordingView view;
        model.addListener (&view);
        model.loadOutputSetup();

        EXPECT_EQ (screenIds (model), c.screens) << c.name;
        EXPECT_EQ (dialogs.chooserCalls.size(), c.asks ? 1 : 0) << c.name;

        if (c.asks && ! dialogs.chooserCalls.isEmpty())
        {
            EXPECT_EQ (dialogs.chooserCalls[0], c.asksWithShow) << c.name;
        }

        // An import that ends with screens announces step, sequence and setup in that order;
        // otherwise nothing is announced.
        const auto expectedCalls = c.screens.isEmpty() ? juce::StringArray()
                                                       : juce::StringArray ({ "step", "sequence", "setup" });
        EXPECT_EQ (view.calls, expectedCalls) << c.name;
    }
}

// What the editor opens and saves it opens again: a document at the edge of
// the reader's limits, to which the import adds the setup's names and attributes.
TEST_F (SetupTest, ADocumentAtTheReadersLimitsOpensAgainOnceTheEditorSavedIt)
{
    writeHostSetup (7, { { 7000, { { 1, 0, 0 } } } });
    const auto file = home.getHome().getChildFile ("edge.xml");

    struct Case
    {
        const char* name;
        std::function<juce::String (int)> make;
        const char* foreign;
    };

    const Case cases[] = {
        { "attributes on screens", [] (int n)
          {
              juce::String text ("<Trevix version=\"3.2.2\"><screens");

              for (int i = 0; i < n; ++i)
                  text << " a" << i << "=\"\"";

              return text + "/></Trevix>";
          }, " a0=\"\"" },
        { "element names", [] (int n)
          {
              juce::String text ("<Trevix version=\"3.2.2\">");

              for (int i = 0; i < n; ++i)
                  text << "<e" << i << "/>";

              return text + "</Trevix>";
          }, "<e0/>" },
    };

    for (auto& c : cases)
    {
        // The most the reader accepts.
        int largest = 0;

        // Binary search for the largest accepted count below 8192, assuming every smaller count is
        // also accepted. If 300 were the limit: 4096 down to 512 are refused, 256 is taken, 32
        // brings it to 288, 8 to 296 and 4 to 300, while 2 and 1 are refused.
        for (int step = 4096; step > 0; step /= 2)
            if (SafeXml::isAcceptable (c.make (largest + step)))
                largest += step;

        ASSERT_GT (largest, 200) << c.name;

        // The largest count must open; one past it must not.
        for (int count : { largest, largest + 1 })
        {
            file.replaceWithText (c.make (count));
            // Records the file as the last one used, so the next model opens it when constructed.
            getPreferencesFile().replaceWithText ("<preferences><lastusedfile fullpathname=\"" + file.getFullPathName()
                                                  + "\"/></preferences>");
            {
                SequenceModel model;
                const bool opened = model.getDocument().getCurrentFile() == file;
                EXPECT_EQ (opened, count == largest) << c.name << ", " << count;

                // The refused file was never opened, so there is nothing to save or reopen.
                if (! opened)
                    continue;

                // The braces end the model's life before the saved bytes are read.
                EXPECT_TRUE (model.loadOutputSetup()) << c.name;
                model.getDocument().savePendingNow();
            }

            const auto saved = readBytes (file);
            // The save must hold both the imported screen and the first foreign attribute or
            // element from the original text.
            EXPECT_TRUE (saved.contains ("7000") && saved.contains (c.foreign)) << c.name;

            // The import grew the file past the reader's limit, yet a fresh reader must still open
            // it.
            DataManager again;
            EXPECT_EQ (again.getCurrentFile().getFullPathName(), file.getFullPathName()) << c.name << ": the editor refuses its own file";
        }
    }
}

TEST_F (SetupTest, ShowFileKeepsItsTrailingBlankInTheDocument)
{
    writeShowFile();
    SequenceModel model;
    model.loadOutputSetup();

    auto assFile = model.getDocument().getOrCreateChild (ids::screens)[ids::assFile].toString();
    // The stored path keeps its trailing blank, while the watched file is the path without it.
    EXPECT_TRUE (assFile.endsWith ("Tovrane/show.xml ")) << assFile;
    EXPECT_TRUE (model.getOutputSetupWatcher().getWatchedFiles().contains (documents().getChildFile ("Tovrane/show.xml")));
}

TEST_F (SetupTest, ADocumentWithScreensImportsNothingAndWatchesItsFile)
{
    auto file = writeHostSetup (7, { { 7000, { { 1, 0, 0 } } } });
    {
        SequenceModel first;
        first.loadOutputSetup();
        first.getDocument().savePendingNow();
    }

    // The host setup now holds a different screen, but the document already has screens, so the
    // next load must keep 7000.
    writeHostSetup (7, { { 7001, { { 1, 0, 0 } } } });   // the host changed while we were away
    SequenceModel model;
    model.loadOutputSetup();

    EXPECT_EQ (screenIds (model), juce::Array<juce::int64> ({ 7000 }));
    EXPECT_TRUE (model.getOutputSetupWatcher().getWatchedFiles().contains (file));
    EXPECT_TRUE (dialogs.chooserCalls.isEmpty());
}

TEST_F (SetupTest, ReimportOfTheSameFileKeepsSwitchedOffScreensOff)
{
    writeHostSetup (7, { { 7000, { { 1, 0, 0 }, { 2, 20, 0 } } }, { 7001, { { 3, 40, 0 } } } });
    SequenceModel model;
    model.loadOutputSetup();
    model.setScreenEnabled (7001, false);
    model.setSliceEnabled (1, false, false);
    model.setCurrentStep (4);

    // The new file switches slice 2 off, leaves slice 1 on and adds an empty screen 7002.
    writeHostSetup (7, { { 7000, { { 1, 0, 0 }, { 2, 20, 0, false } } }, { 7001, { { 3, 40, 0 } } }, { 7002, {} } });
    RecordingView view;
    model.addListener (&view);
    model.reloadOutputSetup();

    auto screens = model.getScreens();
    ASSERT_EQ (screens.size(), 3);
    EXPECT_TRUE (screens[0].enabled);
    // Screen 7001 stays off as the user left it, whereas the slice flags follow the file.
    EXPECT_FALSE (screens[1].enabled);
    EXPECT_TRUE (screens[0].slices[0].enabled || screens[0].slices[1].enabled);
    for (auto& slice : screens[0].slices)
        EXPECT_EQ (slice.enabled, slice.uniqueId == 1) << slice.uniqueId;   // the file's flags
    // A re-import resets the selection to step 0 and announces step, sequence and setup.
    EXPECT_EQ (model.getCurrentStep(), 0);
    EXPECT_EQ (view.calls, juce::StringArray ({ "step", "sequence", "setup" }));
}

TEST_F (SetupTest, ReimportFollowsAPresetOnlyWhenItSharesAScreen)
{
    writeHostSetup (7, { { 7000, { { 1, 0, 0 } } } });
    SequenceModel model;
    model.loadOutputSetup();

    auto presets = hostFolder (7).getChildFile ("Presets/Advanced Output");
    presets.createDirectory();
    auto preferences = hostFolder (7).getChildFile ("Preferences/AdvancedOutput.xml");

    // A preset sharing no screen: nothing changes.
    presets.getChildFile ("Other.xml").replaceWithText (setupXml ({ { 8000, { { 9, 0, 0 } } } }));
    // The preferences name a preset by file name without its extension.
    preferences.replaceWithText ("<prefs presetFile=\"Other\"/>");
    model.reloadOutputSetup();
    EXPECT_EQ (screenIds (model), juce::Array<juce::int64> ({ 7000 }));

    // One sharing a screen id is taken over and becomes the imported file.
    presets.getChildFile ("Shared.xml").replaceWithText (setupXml ({ { 7000, { { 1, 0, 0 } } }, { 8001, {} } }));
    preferences.replaceWithText ("<prefs presetFile=\"Shared\"/>");
    model.reloadOutputSetup();
    EXPECT_EQ (screenIds (model), juce::Array<juce::int64> ({ 7000, 8001 }));
    EXPECT_EQ (model.getOutputSetupName(), "Shared");
}

TEST_F (SetupTest, AHalfWrittenSetupChangesNothing)
{
    auto file = writeHostSetup (7, { { 7000, { { 1, 0, 0 } } } });
    SequenceModel model;
    model.loadOutputSetup();
    model.setScreenEnabled (7000, false);
    auto before = model.getDocument().getOrCreateChild (ids::screens).createCopy();

    auto text = file.loadFileAsString();
    // Keeps only the first half of the text, as a host that has not finished writing would leave
    // it.
    file.replaceWithText (text.substring (0, text.length() / 2));
    model.reloadOutputSetup();

    EXPECT_TRUE (model.getDocument().getOrCreateChild (ids::screens).isEquivalentTo (before));

    // Once the host has finished writing, the screen the user switched off is still off.
    file.replaceWithText (text);
    model.reloadOutputSetup();
    ASSERT_EQ (model.getScreens().size(), 1);
    EXPECT_FALSE (model.getScreens()[0].enabled);
}

TEST_F (SetupTest, ReimportWhileTheChooserIsOpenIsIgnored)
{
    writeHostSetup (6, { { 6000, { { 1, 0, 0 } } } });
    writeHostSetup (7, { { 7000, { { 1, 0, 0 } } } });
    SequenceModel model;

    int nested = 0;
    dialogs.chooserAnswer = 1;
    // Re-enters the import while the chooser is open; that nested call is ignored, and the chooser
    // runs once.
    dialogs.whileChooserOpen = [&] { ++nested; model.reloadOutputSetup(); };
    model.loadOutputSetup();

    EXPECT_EQ (nested, 1);
    EXPECT_EQ (dialogs.chooserCalls.size(), 1);
    EXPECT_EQ (screenIds (model), juce::Array<juce::int64> ({ 7000 }));
}

TEST_F (SetupTest, TheWatcherReimportsAChangedHostSetup)
{
    // Version 6 keeps its files in a folder of its own, which the re-import must read.
    for (int version : { 6, 7 })
    {
        trevix::test::ScopedTempHome caseHome;
        auto file = writeHostSetup (version, { { 100, { { 1, 0, 0 } } } });
        SequenceModel model;
        model.loadOutputSetup();
        ASSERT_EQ (screenIds (model), juce::Array<juce::int64> ({ 100 })) << version;

        RecordingView view;
        model.addListener (&view);
        writeHostSetup (version, { { 100, { { 1, 0, 0 } } }, { 101, {} } });
        // Moves the modification time two seconds past now, so it differs from the time the first
        // import saw.
        ASSERT_TRUE (file.setLastModificationTime (juce::Time::getCurrentTime() + juce::RelativeTime::seconds (2)));

        // pumpUntil waits until the view hears "setup".
        EXPECT_TRUE (trevix::test::pumpUntil ([&] { return view.calls.contains ("setup"); })) << version;
        EXPECT_EQ (screenIds (model), juce::Array<juce::int64> ({ 100, 101 })) << version;
        // The view is destroyed before the model at the end of each loop pass, so it is
        // unregistered first.
        model.removeListener (&view);
    }
}

TEST_F (SetupTest, TheTenthReimportOfASessionUnlocksTweaker)
{
    trevix::test::RecordingPresenter banner;
    writeHostSetup (7, { { 7000, { { 1, 0, 0 } } } });
    SequenceModel model;
    model.loadOutputSetup();

    for (int i = 0; i < 9; ++i)
        model.reloadOutputSetup();

    auto* tweaker = model.getAchievements().getOrAdd (Achievements::get (Achievements::tweaker));
    // The initial load is not counted: nine re-imports give 9.
    EXPECT_EQ (tweaker->getCount(), 9);
    EXPECT_FALSE (tweaker->isTriggered());

    model.reloadOutputSetup();
    EXPECT_TRUE (tweaker->isTriggered());
    // The banner text is the title, a bar, then the description.
    EXPECT_EQ (banner.shown, juce::StringArray ("Tweaker | Update the output setup more than 10 times in a single session"));
}

//==============================================================================
namespace
{
    struct GridModeTest : public SetupTest
    {
        // Held by pointer so a test can destroy it and build a new model over the same files.
        std::unique_ptr<SequenceModel> model;

        // Ids 1–3 form the top row at x 0, 100 and 200; ids 4–6 form the row below at y 100.
        void SetUp() override
        {
            // A 3 x 2 block of slices.
            writeHostSetup (7, { { 7000, { { 1, 0, 0 }, { 2, 100, 0 }, { 3, 200, 0 },
                                           { 4, 0, 100 }, { 5, 100, 100 }, { 6, 200, 100 } } } });
            model = std::make_unique<SequenceModel>();
            model->loadOutputSetup();
        }

        juce::ValueTree sequenceNode (int index)    { return DocumentTree::getSequenceTree (model->getDocument(), index); }
    };
}

TEST_F (GridModeTest, ASequenceWithoutANodeIsFilledWithTheDefaultPattern)
{
    model->setGridEnabled (true);
    model->setCurrentSequence (3);

    auto node = sequenceNode (3);
    ASSERT_TRUE (node.isValid());
    EXPECT_TRUE (node.getChildWithName (ids::grid).isValid());
    EXPECT_TRUE (node.getChildWithName (ids::Pattern).isValid());
    // With no node, selecting the sequence in grid mode creates grid and pattern nodes holding the
    // default settings.
    EXPECT_EQ (model->getPattern(), PatternSettings());

    // The default pattern lights the six slices one by one, row by row: not
    // the sixteen empty steps a sequence starts with.
    ASSERT_EQ (model->getLastStep(), 5);

    for (int step = 0; step < 6; ++step)
        EXPECT_EQ (model->getStepSlices (3, step), SliceIdList ({ step + 1 })) << step;
}

TEST_F (GridModeTest, ASequenceWithStepsButNoGridKeepsItsSteps)
{
    model->setCurrentSequence (2);
    model->setCurrentStepSlices ({ 42 });
    model->setCurrentSequence (0);

    model->setGridEnabled (true);
    model->setCurrentSequence (2);

    // A sequence that already has steps keeps them and gets no grid node.
    EXPECT_EQ (model->getStepSlices (2, 0), SliceIdList ({ 42 }));
    EXPECT_FALSE (sequenceNode (2).getChildWithName (ids::grid).isValid());
}

TEST_F (GridModeTest, ResetGridDetectsLinesAgainAndKeepsThePattern)
{
    model->setGridEnabled (true);
    PatternSettings pattern;
    pattern.grain = 2;
    model->applyPattern (pattern);
    const auto detected = model->getGrid();

    model->setGrid ({ 0, 1000 }, { 0, 1000 });
    EXPECT_EQ (model->getGrid().x, juce::Array<int> ({ 0, 1000 }));

    // Empty lines make the model detect lines again; the result must match what applyPattern
    // produced, and the pattern must be kept.
    model->setGrid ({}, {});
    EXPECT_EQ (model->getGrid().x, detected.x);
    EXPECT_EQ (model->getGrid().y, detected.y);
    EXPECT_EQ (model->getPattern(), pattern);
}

TEST_F (GridModeTest, NoGeneratedStepKeepsTheStepsButSavesTheGrid)
{
    model->setCurrentStepSlices ({ 9 });
    model->setLastStep (20);
    model->getDocument().savePendingNow();

    for (juce::int64 screenId : { (juce::int64) 7000 })
        model->setScreenEnabled (screenId, false);
    model->getDocument().savePendingNow();

    RecordingView view;
    model->addListener (&view);
    model->setGridEnabled (true);
    view.calls.clear();
    // Steps, the last step and the selection stay as they were, but the pattern node is still
    // written and a save is pending.
    model->resetGrid();   // no enabled slice: the generator yields nothing

    EXPECT_EQ (model->getLastStep(), 20);
    EXPECT_EQ (model->getStepSlices (0, 0), SliceIdList ({ 9 }));
    EXPECT_FALSE (view.calls.contains ("step"));
    EXPECT_TRUE (sequenceNode (0).getChildWithName (ids::Pattern).isValid());
    EXPECT_TRUE (model->getDocument().isSavePending());
}

TEST_F (GridModeTest, LinesPlacedWhileEverySliceIsOffStayWithTheSequence)
{
    model->setGridEnabled (true);
    model->setGrid ({ 0, 50, 150, 250 }, { 0, 50, 150 });
    ASSERT_EQ (model->getLastStep(), 5);

    // Every screen off: a line is moved and a pattern control changed.
    model->setScreenEnabled (7000, false);
    // With every slice off, the moved line and the pattern are still stored.
    model->setGrid ({ 0, 50, 150, 250 }, { 0, 60, 150 });
    PatternSettings vertical;
    vertical.grain = 2;
    model->applyPattern (vertical);

    EXPECT_EQ (model->getGrid().x, juce::Array<int> ({ 0, 50, 150, 250 }));
    EXPECT_EQ (model->getGrid().y, juce::Array<int> ({ 0, 60, 150 }));

    // Back on and the panel opened again: the pattern runs over those lines,
    // one slice per step, column after column.
    model->setScreenEnabled (7000, true);
    model->setGridEnabled (true);
    model->applyPattern (vertical);
    EXPECT_EQ (model->getLastStep(), 5);
    // Column after column gives 1, 4, 2, 5, 3, 6, so step 1 holds slice 4.
    EXPECT_EQ (model->getStepSlices (0, 1), SliceIdList ({ 4 }));
}

TEST_F (GridModeTest, GeneratedStepsNeverPassTheSequenceLimit)
{
    std::vector<SliceSpec> row;
    // 1100 slices, 20 apart in one row: one step per column would need 1100 steps.
    for (int i = 0; i < 1100; ++i)
        row.push_back ({ 100 + i, (float) i * 20.0f, 0 });

    trevix::test::ScopedTempHome wide;
    writeHostSetup (7, { { 7000, row } });
    SequenceModel big;
    big.loadOutputSetup();

    PatternSettings vertical;
    vertical.grain = 2;   // one step per column
    big.setGridEnabled (true);
    big.applyPattern (vertical);

    // Generation stops at last step 1023, and no node exists for step 1024.
    EXPECT_EQ (big.getLastStep(), 1023);
    EXPECT_TRUE (DocumentTree::getStepTree (DocumentTree::getSequenceTree (big.getDocument(), 0), 1024).isValid() == false);
}

TEST_F (GridModeTest, StepsGridAndPatternComeBackAfterARestart)
{
    PatternSettings pattern;
    pattern.grain = 2;
    pattern.flipX = true;

    model->setGridEnabled (true);
    model->applyPattern (pattern);
    model->setGrid ({ 50, 150 }, { 50 });
    const auto generatedLast = model->getLastStep();
    StepList generated;

    for (int step = 0; step <= generatedLast; ++step)
        generated.add (model->getStepSlices (0, step));

    ASSERT_EQ (generatedLast, 5);   // one slice per step: not the sixteen empty steps of a new sequence

    model->setGridEnabled (false);
    model->setCurrentSequence (1);
    model->setSequenceName ("Chase");
    model->setLastStep (9);
    model->setCurrentStepSlices ({ 4, 5 });
    model->setCurrentStep (7);
    model->setCurrentStepSlices ({ 6 });

    // Saves first, then destroys the model, so the restarted model reads only what was written.
    model->savePendingChanges();
    model.reset();
    SequenceModel restarted;

    EXPECT_EQ (restarted.getGrid().x, juce::Array<int> ({ 50, 150 }));
    EXPECT_EQ (restarted.getGrid().y, juce::Array<int> ({ 50 }));
    EXPECT_EQ (restarted.getPattern(), pattern);
    EXPECT_EQ (restarted.getLastStep(), generatedLast);

    for (int step = 0; step <= generatedLast; ++step)
        EXPECT_EQ (restarted.getStepSlices (0, step), generated[step]) << step;

    restarted.setCurrentSequence (1);
    EXPECT_EQ (restarted.getSequenceName(), "Chase");
    EXPECT_EQ (restarted.getLastStep(), 9);
    EXPECT_EQ (restarted.getStepSlices (1, 0), SliceIdList ({ 4, 5 }));
    EXPECT_EQ (restarted.getStepSlices (1, 7), SliceIdList ({ 6 }));
    EXPECT_TRUE (restarted.getStepSlices (1, 3).isEmpty());
}

TEST_F (GridModeTest, GridModeOffOnlyAnnouncesTheSequence)
{
    RecordingView view;
    model->addListener (&view);
    auto before = model->getDocument().getOrCreateChild (ids::sequences).createCopy();

    // With grid mode off, refreshing only announces "sequence" and leaves the sequences unchanged.
    model->refreshGrid();
    EXPECT_EQ (view.calls, juce::StringArray ("sequence"));
    EXPECT_TRUE (model->getDocument().getOrCreateChild (ids::sequences).isEquivalentTo (before));
}

} // namespace trevix::test
