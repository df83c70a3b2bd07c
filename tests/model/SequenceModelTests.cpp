/*
 * Exercises SequenceModel's steps, sequences, copies, names, undo and screen switches against the
 * document tree it keeps. A RecordingView logs each notification by name, such as "step",
 * "sequence" or "enabled", so tests can check both the order of notifications and their absence.
 * stepIndices lists the step nodes actually stored, which shows what an edit wrote or pruned. The
 * last test loads a document whose stored last step is far beyond 1023 and checks that every edit
 * stays bounded.
 */
#include "support/TestSupport.h"
#include "model/DocumentTree.h"
#include "base/Identifiers.h"
#include "model/SequenceModel.h"
#include "support/RecordingView.h"
#include "support/SliceBuilders.h"

namespace trevix::test
{

namespace ids = ModelIdentifiers;

namespace
{
    struct ModelTest : public ::testing::Test
    {
        trevix::test::ScopedTempHome home;
        SequenceModel model;
        RecordingView view;

        // The view is registered in the constructor, so every test starts with it attached.
        ModelTest()     { model.addListener (&view); }

        juce::ValueTree sequences()     { return model.getDocument().getOrCreateChild (ids::sequences); }

        // Lists the index property of each stored step node of the current sequence, in document
        // order. Steps never given slices are expected to have no node, as the shortening test
        // relies on.
        juce::Array<int> stepIndices()
        {
            juce::Array<int> result;
            for (auto step : DocumentTree::getSequenceTree (model.getDocument(), model.getCurrentSequence())
                                 .getChildWithName (ids::steps))
                result.add ((int) step[ids::index]);
            return result;
        }

        // Adds one enabled screen holding the given slices to the document.
        void addScreen (juce::int64 screenId, juce::Array<Slice> slices, bool enabled = true)
        {
            Screen screen;
            screen.uniqueId = screenId;
            screen.enabled = enabled;
            screen.slices = slices;
            model.getDocument().getOrCreateChild (ids::screens).appendChild (screen.toValueTree(), nullptr);
        }

    };
}

TEST_F (ModelTest, RegistrationSetsTheModel)
{
    EXPECT_EQ (view.getModel(), &model);
}

TEST_F (ModelTest, SelectingAStepBeyondTheEndLengthensTheSequence)
{
    // 1000 is refused outright: the step stays 0 and nothing is announced.
    model.setCurrentStep (1000);
    EXPECT_EQ (model.getCurrentStep(), 0);
    EXPECT_TRUE (view.calls.isEmpty());

    // 40 is accepted and lengthens the sequence to a last step of 40, with one "step"
    // notification.
    model.setCurrentStep (40);
    EXPECT_EQ (model.getLastStep(), 40);
    EXPECT_EQ (view.calls, juce::StringArray ("step"));

    // Selecting the step that is already current announces nothing.
    model.setCurrentStep (40);
    EXPECT_EQ (view.calls.size(), 1);
}

TEST_F (ModelTest, NextAndPreviousStepWrap)
{
    // The default last step is 15, so next from 15 wraps to 0 and previous wraps back to 15.
    model.setCurrentStep (15);
    EXPECT_EQ (model.nextStep(), 0);
    EXPECT_EQ (model.previousStep(), 15);

    // With a single step, next stays at 0 and sends no notification.
    model.setLastStep (0);
    view.calls.clear();
    EXPECT_EQ (model.nextStep(), 0);
    EXPECT_TRUE (view.calls.isEmpty());
}

TEST_F (ModelTest, LastStepLimits)
{
    // Both values are refused silently, leaving the default of 15.
    model.setLastStep (1024);
    model.setLastStep (-1);
    EXPECT_TRUE (view.calls.isEmpty());
    EXPECT_EQ (model.getLastStep(), 15);

    model.setLastStep (1023);
    EXPECT_EQ (model.getLastStep(), 1023);
    EXPECT_EQ (model.previousStep(), 0);   // 1023 is beyond the selectable steps

    EXPECT_EQ (model.addStep(), 1023);     // refused, still counted
    model.setLastStep (0);
    // removeStep at a last step of 0 returns 0: the sequence does not shrink below one step.
    EXPECT_EQ (model.removeStep(), 0);
}

TEST_F (ModelTest, ShorteningMovesTheSelectionAndPrunesLaterSteps)
{
    for (int step : { 3, 6, 10 })
        model.setStepSlicesInCurrentSequence (step, { 1 });

    // After shortening to 5, the selection moves from 10 to the new last step, and the nodes for 6
    // and 10 are removed.
    model.setCurrentStep (10);
    model.setLastStep (5);
    EXPECT_EQ (model.getCurrentStep(), 5);
    EXPECT_EQ (stepIndices(), juce::Array<int> ({ 3 }));
}

TEST_F (ModelTest, RepeatedCopyWritesEveryDistanceAroundTheSequence)
{
    model.setStepSlicesInCurrentSequence (2, { 7, 8 });
    model.copyStep (2, 5, true);

    // Starting at 2 and stepping by 3 modulo 16 gives 2, 5, 8, 11, 14, 1: six positions, one lap
    // of the sixteen steps, so 4 is never written.
    for (int step = 0; step < 16; ++step)
    {
        const bool written = juce::Array<int> ({ 2, 5, 8, 11, 14, 1 }).contains (step);
        EXPECT_EQ (model.getStepSlices (0, step), written ? SliceIdList ({ 7, 8 }) : SliceIdList()) << step;
    }

    model.copyStep (3, 4, true);   // step 3 is empty: every step is cleared
    // Distance 4 from step 3 would land only on 3, 7, 11 and 15, yet the check covers all sixteen
    // steps, including the six written above.
    for (int step = 0; step < 16; ++step)
        EXPECT_TRUE (model.getStepSlices (0, step).isEmpty());
}

TEST_F (ModelTest, CopyToItselfOrOutsideTheSequenceChangesNothing)
{
    model.setStepSlicesInCurrentSequence (2, { 7 });
    model.documentChanged();
    auto before = sequences().createCopy();
    view.calls.clear();

    // Distance zero, a target past last step 15, a negative source and a negative target.
    model.copyStep (2, 2, true);
    model.copyStep (2, 16, false);
    model.copyStep (-1, 2, true);
    model.copyStep (2, -3, false);

    EXPECT_TRUE (sequences().isEquivalentTo (before));
    // Besides leaving the tree equal, the refused copies send no notification.
    EXPECT_TRUE (view.calls.isEmpty());
}

// Each edit is its own undo transaction, and they are undone newest first.
TEST_F (ModelTest, EditsAreNamedUndoableTransactions)
{
    model.setCurrentStepSlices ({ 1, 2 });
    model.setLastStep (7);
    model.setSequenceName ("Intro");

    auto& undo = model.getUndoManager();
    EXPECT_EQ (undo.getUndoDescription(), "Change Name");
    undo.undo();
    // The default name of sequence index 0 is "Sequence 1".
    EXPECT_EQ (model.getSequenceName(), "Sequence 1");
    EXPECT_EQ (undo.getUndoDescription(), "Set Steps");
    undo.undo();
    EXPECT_EQ (model.getLastStep(), 15);
    EXPECT_EQ (undo.getUndoDescription(), "Set Step");
    undo.undo();
    // After the first edit is undone, sequence 0 has no node left.
    EXPECT_FALSE (DocumentTree::getSequenceTree (model.getDocument(), 0).isValid());
}

TEST_F (ModelTest, SelectingASequenceWritesItsFirstStepBackAndAnnouncesInOrder)
{
    // "step" is announced before "sequence", and selecting index 16 does not create a node for it.
    model.setCurrentSequence (16);
    EXPECT_EQ (view.calls, juce::StringArray ({ "step", "sequence" }));
    EXPECT_EQ (model.getLastSequence(), 16);
    EXPECT_FALSE (DocumentTree::getSequenceTree (model.getDocument(), 16).isValid());

    view.calls.clear();
    // 513 is refused with no notification; the current sequence stays 16.
    model.setCurrentSequence (513);
    EXPECT_EQ (model.getCurrentSequence(), 16);
    EXPECT_TRUE (view.calls.isEmpty());

    model.setCurrentSequence (16);   // same sequence from step 0: only the grid refresh
    EXPECT_EQ (view.calls, juce::StringArray ("sequence"));

    model.setCurrentStep (3);
    view.calls.clear();
    // Last sequence is 16, so next wraps to 0, resets step 3 to 0 and announces both. Previous
    // wraps back to 16.
    EXPECT_EQ (model.nextSequence(), 0);
    EXPECT_EQ (model.getCurrentStep(), 0);
    EXPECT_EQ (view.calls, juce::StringArray ({ "step", "sequence" }));
    EXPECT_EQ (model.previousSequence(), 16);
}

TEST_F (ModelTest, NamesAndTheDefaultName)
{
    model.setCurrentSequence (4);
    // The default name is the index plus one.
    EXPECT_EQ (model.getSequenceName(), "Sequence 5");
    // An empty name is kept as given, not replaced by the default.
    model.setSequenceName ("");
    EXPECT_EQ (model.getSequenceName(), "");
    model.setSequenceName ("Sequence 5");   // back to the default: the prune drops it
    EXPECT_FALSE (DocumentTree::getSequenceTree (model.getDocument(), 4).isValid());
}

TEST_F (ModelTest, AViewMayCallBackIntoTheModelAndRegisterAnother)
{
    RecordingView late;
    juce::OwnedArray<RecordingView> extra;
    int nested = 0;
    // The view re-enters the model from inside a "step" notification, registers 64 listeners while
    // notifications are running, then selects step 5.
    view.onStep = [&]
    {
        // The inner setCurrentStep notifies this view again; the counter lets only the first entry
        // do the work.
        if (nested++ == 0)
        {
            for (int i = 0; i < 64; ++i)
                model.addListener (i == 0 ? &late : extra.add (std::make_unique<RecordingView>()));  // forces the array to grow
            model.setCurrentStep (5);
        }
    };

    model.setCurrentStep (2);
    EXPECT_EQ (model.getCurrentStep(), 5);
    // The listener added during the notification still hears the nested step change.
    EXPECT_TRUE (late.calls.contains ("step"));
}

TEST_F (ModelTest, EnablingSlicesAndScreensSearchesEveryScreen)
{
    addScreen (1, { makeSquare (10, 0, 0, 10), makeSquare (11, 20, 0, 10) });
    addScreen (2, { makeSquare (10, 40, 0, 10) }, false);

    // One call turns off slice 10 on both screens, including the switched-off screen, with a
    // single "enabled" notification.
    model.setSliceEnabled (10, false, true);
    EXPECT_EQ (view.calls, juce::StringArray ("enabled"));

    auto screens = model.getScreens();
    EXPECT_FALSE (screens[0].slices[0].enabled);
    EXPECT_FALSE (screens[1].slices[0].enabled);
    auto enabledIds = [this]
    {
        SliceIdList result;

        for (auto& slice : model.getEnabledSlices())
            result.add (slice.uniqueId);

        return result;
    };

    // Slice 10 is off and screen 2 is off, so only 11 remains.
    EXPECT_EQ (enabledIds(), SliceIdList ({ 11 }));

    model.setScreenEnabled (2, true);
    model.setSliceEnabled (10, true, false);
    EXPECT_EQ (enabledIds(), SliceIdList ({ 10, 11, 10 }));   // screen by screen, slices in order
}

TEST_F (ModelTest, ScreensFollowTheDocument)
{
    addScreen (1, { makeSquare (10, 0, 0, 10) });
    EXPECT_EQ (model.getScreens().size(), 1);

    addScreen (2, { makeSquare (11, 0, 0, 10) });
    EXPECT_EQ (model.getScreens().size(), 2);

    // A property written straight into the tree shows up in the next getScreens call with no model
    // call in between.
    model.getDocument().getOrCreateChild (ids::screens).getChild (1).getChild (0).setProperty (ids::name, "renamed", nullptr);
    EXPECT_EQ (model.getScreens()[1].slices[0].name, "renamed");

    // Switches are kept in step with the cached records, also for duplicate ids.
    addScreen (3, { makeSquare (10, 0, 0, 10), makeSquare (10, 5, 5, 10) });
    // Four enabled slices: 10 and 11 from screens 1 and 2, plus both id-10 slices on screen 3.
    EXPECT_EQ (model.getEnabledSlices().size(), 4);
    // Turns off all three slices with id 10, and turning screen 2 off then leaves none enabled.
    model.setSliceEnabled (10, false, false);
    model.setScreenEnabled (2, false);
    auto screens = model.getScreens();
    EXPECT_FALSE (screens[1].enabled);
    EXPECT_FALSE (screens[2].slices[0].enabled);
    EXPECT_FALSE (screens[2].slices[1].enabled);
    EXPECT_FALSE (screens[0].slices[0].enabled);
    EXPECT_EQ (model.getEnabledSlices().size(), 0);
    // The string "1" written straight into the tree counts as enabled.
    model.getDocument().getOrCreateChild (ids::screens).getChild (2).getChild (1).setProperty (ids::enabled, "1", nullptr);
    EXPECT_EQ (model.getEnabledSlices().size(), 1);

    // A new document empties the screens the model reports.
    model.getDocument().newDocument();
    EXPECT_TRUE (model.getScreens().isEmpty());
}

TEST_F (ModelTest, CanvasSizeAndSetupName)
{
    auto screens = model.getDocument().getOrCreateChild (ids::screens);
    // x is stored as text and y as a number; both read back as integers.
    screens.setProperty (ids::x, "640", nullptr);
    screens.setProperty (ids::y, 480, nullptr);
    screens.setProperty (ids::assFile, "/x/Presets/Advanced Output/Stage Left.xml", nullptr);

    EXPECT_EQ (model.getCanvasSize(), juce::Point<int> (640, 480));
    EXPECT_EQ (model.getOutputSetupName(), "Stage Left");

    // Documents made on Windows keep backslashes; the file name is cut from the text.
    screens.setProperty (ids::assFile, "C:\\Users\\me\\Documents\\Vellura Studio\\Preferences\\AdvancedOutput.xml", nullptr);
    EXPECT_EQ (model.getOutputSetupName(), "AdvancedOutput");
    // The trailing blank does not reach the name: "show.xml " gives "show".
    screens.setProperty (ids::assFile, "relative/show.xml ", nullptr);
    EXPECT_EQ (model.getOutputSetupName(), "show");
    screens.removeProperty (ids::assFile, nullptr);
    EXPECT_EQ (model.getOutputSetupName(), "");
}

namespace
{
    /** Counts every change below a tree: the work an edit did. */
    struct ChangeCounter : public juce::ValueTree::Listener
    {
        // JUCE calls a ValueTree listener for changes anywhere below the tree, so one counter on
        // the root sees every edit.
        explicit ChangeCounter (juce::ValueTree t) : tree (t)     { tree.addListener (this); }
        ~ChangeCounter() override                                   { tree.removeListener (this); }

        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override  { ++changes; }
        void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override              { ++changes; }
        void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override       { ++changes; }

        // Kept so the destructor removes the listener from the same tree it was added to.
        juce::ValueTree tree;
        int changes = 0;
    };
}

TEST (ModelWithADocument, AStepCountFromAFileBeyondTheLimitBoundsEveryEdit)
{
    // Step 0 holds slice 1; the file says the sequence is far longer than a
    // sequence can be. No edit may go round more steps than the 1024 it holds.
    using Edit = std::function<void (SequenceModel&)>;
    struct Case { const char* name; Edit edit; juce::Array<int> holders; };

    juce::Array<int> everyStep, everyThird;
    for (int i = 0; i < 1024; ++i)
        everyStep.add (i);
    // 1023 is a multiple of 3, so the last step is among the every-third holders.
    for (int i = 0; i < 1024; i += 3)
        everyThird.add (i);

    const Case cases[] = {
        { "repeat copy, distance 1", [] (SequenceModel& m) { m.copyStep (0, 1, true); }, everyStep },
        { "repeat copy, distance 3", [] (SequenceModel& m) { m.copyStep (0, 3, true); }, everyThird },
        { "copy to step 1000", [] (SequenceModel& m) { m.copyStep (0, 1000, false); }, { 0, 1000 } },
        { "copy beyond what a sequence holds", [] (SequenceModel& m) { m.copyStep (0, 1024, false); }, { 0 } },
        { "add and remove a step", [] (SequenceModel& m) { m.addStep(); m.removeStep(); }, { 0 } },
        { "clear and refill the step", [] (SequenceModel& m) { m.setCurrentStepSlices ({}); m.setCurrentStepSlices ({ 1 }); }, { 0 } },
        { "step round as playback does", [] (SequenceModel& m) { for (int i = 0; i < 1100; ++i) m.nextStep(); m.previousStep(); }, { 0 } },
    };

    // Three stored values, the last being the largest int.
    for (const char* last : { "5000", "30000000", "2147483647" })
    {
        for (auto& c : cases)
        {
            SCOPED_TRACE (juce::String (last) + ": " + c.name);
            trevix::test::ScopedTempHome home;
            trevix::test::writeDocumentWithLastStep (home, last);
            SequenceModel model;
            // The value loads unchanged even though it is out of range.
            ASSERT_EQ (juce::String (model.getLastStep()), last);

            ChangeCounter counter (model.getDocument().getTree());
            c.edit (model);

            // At most 4 changes per step of 1024, whatever the stored value.
            EXPECT_LE (counter.changes, 4 * 1024);
            juce::Array<int> holders;
            // Collects, in sorted order, every step node that holds children.
            for (auto step : DocumentTree::getSequenceTree (model.getDocument(), 0).getChildWithName (ids::steps))
                if (step.getNumChildren() > 0)
                    holders.addUsingDefaultSort ((int) step[ids::index]);
            EXPECT_EQ (holders, c.holders);

            // The file's count stays as the file gave it.
            EXPECT_EQ (juce::String (model.getLastStep()), last);
        }
    }
}

} // namespace trevix::test
