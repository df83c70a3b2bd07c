/*
 * Checks which SequenceModel actions unlock achievements or move their counters, reading unlocks
 * from a RecordingPresenter that records each banner shown. Many checks pair a value just short of
 * a threshold with the first value that fires, so a moved boundary shows up as a single failing
 * expectation. The fixture's helpers read a counter through the model's achievement list and write
 * screens straight into the document tree, bypassing the model's own edit methods.
 */
#include "support/TestSupport.h"
#include "base/Identifiers.h"
#include "model/SequenceModel.h"
#include "support/RecordingPresenter.h"
#include "support/SliceBuilders.h"

namespace trevix::test
{

namespace ids = ModelIdentifiers;

namespace
{
    struct ModelAchievementTest : public ::testing::Test
    {
        // Declared first, so it is built before the presenter and the model and destroyed after
        // both.
        trevix::test::ScopedTempHome home;
        trevix::test::RecordingPresenter banner;
        SequenceModel model;

        bool unlocked (const juce::String& title)   { return banner.wasShown (title); }

        // Reads an achievement's running counter; the count-based tests compare against this
        // number rather than against a banner.
        int count (Achievements::Index index)
        {
            return model.getAchievements().getOrAdd (Achievements::get (index))->getCount();
        }

        // Appends enabled screens with ids 0, 1, 2, and so on; slice ids run on from 100 across
        // all screens of one call. For example, addScreens (2, 5) gives 100–104 on screen 0 and
        // 105–109 on screen 1. A later call starts again at 100 and at screen 0, so ids repeat
        // between calls.
        void addScreens (int screens, int slicesEach)
        {
            auto node = model.getDocument().getOrCreateChild (ids::screens);
            juce::int64 id = 100;

            for (int s = 0; s < screens; ++s)
            {
                Screen screen;
                screen.uniqueId = s;
                screen.enabled = true;

                for (int i = 0; i < slicesEach; ++i)
                {
                    Slice slice;
                    slice.uniqueId = id++;
                    screen.slices.add (slice);
                }

                // With no undo manager the appended screens are not undoable edits.
                node.appendChild (screen.toValueTree(), nullptr);
            }
        }

    };
}

TEST_F (ModelAchievementTest, PixelHunterNeedsFourPointsAndAShortNonZeroEdgeAtPointZero)
{
    // Case 1 has points 0 and 1 only 1.5 apart. Case 4 reaches the short edge through the closing
    // edge, where point 3 lies 1.9 from point 0.
    struct Case { Slice slice; bool fires; };
    const Case cases[] = {
        { makeSlice (1, { { 0, 0 }, { 1.5f, 0 }, { 1.5f, 10 }, { 0, 10 } }), true },
        { makeSlice (2, { { 0, 0 }, { 0, 0 }, { 5, 5 }, { 5, 0 } }), false },     // identical points 0 and 1, point 3 five away
        { makeSlice (3, { { 0, 0 }, { 1, 0 }, { 1, 1 } }), false },               // three points never count
        { makeSlice (4, { { 0, 0 }, { 10, 0 }, { 10, 1 }, { 0, 1.9f } }), true }, // via point 3
    };

    for (auto& c : cases)
    {
        // The presenter is shared by every case, so earlier banners are dropped before each check.
        banner.shown.clear();
        SequenceModel fresh;   // a fresh list each time: a fired achievement stays fired
        fresh.sliceClicked (c.slice);
        EXPECT_EQ (banner.wasShown ("Pixel Hunter"), c.fires) << c.slice.uniqueId;
        // Removes the stored list so the next fresh model does not start with this case's unlock.
        getAchievementsFile().deleteFile();
    }
}

// Trace of the repeat counter: zero gives 0, zero again gives 1, a resets it to 0, two more clicks
// on a give 2, and b resets it to 0.
TEST_F (ModelAchievementTest, SameSliceTwiceCountsAnotherSliceResets)
{
    Slice a, b, zero;
    a.uniqueId = 5;
    b.uniqueId = 6;

    // Slice id 0 is a real id: the first click on it is not "the same slice again".
    model.sliceClicked (zero);
    EXPECT_EQ (count (Achievements::maybeYesMaybeNo), 0);
    model.sliceClicked (zero);
    EXPECT_EQ (count (Achievements::maybeYesMaybeNo), 1);

    model.sliceClicked (a);
    EXPECT_EQ (count (Achievements::maybeYesMaybeNo), 0);
    model.sliceClicked (a);
    model.sliceClicked (a);
    EXPECT_EQ (count (Achievements::maybeYesMaybeNo), 2);
    model.sliceClicked (b);
    EXPECT_EQ (count (Achievements::maybeYesMaybeNo), 0);
    // Every click counts here, whatever the slice: two on zero, three on a and one on b.
    EXPECT_EQ (count (Achievements::puttingInTheWork), 6);
}

// addScreens (2, 5) puts 100–104 on screen 0 and 105–109 on screen 1.
TEST_F (ModelAchievementTest, InYourFaceCountsEverySliceOfTheSetup)
{
    addScreens (2, 5);
    // Switching screen 1 off leaves only 100–104 as enabled slices.
    model.getDocument().getOrCreateChild (ids::screens).getChild (1).setProperty (ids::enabled, false, nullptr);

    SliceIdList visible;
    for (auto& slice : model.getEnabledSlices())
        visible.add (slice.uniqueId);

    model.setCurrentStepSlices (visible);
    // Each check follows a slice click, made after the step's slices have been set.
    model.sliceClicked (model.getEnabledSlices()[0]);
    EXPECT_FALSE (unlocked ("In Your Face"));

    // Adds the switched-off screen's ids, so the step now holds all ten slices of the setup,
    // enabled or not.
    for (juce::int64 id = 105; id < 110; ++id)
        visible.add (id);

    model.setCurrentStepSlices (visible);
    model.sliceClicked (model.getEnabledSlices()[0]);
    EXPECT_TRUE (unlocked ("In Your Face"));
}

TEST_F (ModelAchievementTest, SetupSizesFireTheirAchievements)
{
    addScreens (1, 1);
    // Each size check follows a read of the screens from the document.
    model.getScreens();
    EXPECT_TRUE (unlocked ("Minimalist"));
    EXPECT_FALSE (unlocked ("Screen Junkie"));

    // Brings the total to twenty screen nodes, although screen id 0 now appears twice.
    addScreens (19, 0);
    model.getScreens();
    EXPECT_TRUE (unlocked ("Screen Junkie"));
    EXPECT_FALSE (unlocked ("Slice Junkie"));

    // Slices now total 1 + 0 + 1999 = 2000 nodes; the slice ids restart at 100 and repeat.
    addScreens (1, 1999);
    model.getScreens();
    EXPECT_TRUE (unlocked ("Slice Junkie"));

    auto screens = model.getDocument().getOrCreateChild (ids::screens);
    // With x at 8192, a y of 4095 does not fire and a y of 4096 does.
    screens.setProperty (ids::x, 8192, nullptr);
    screens.setProperty (ids::y, 4095, nullptr);
    model.getCanvasSize();
    EXPECT_FALSE (unlocked ("It's not the size of the boat..."));
    screens.setProperty (ids::y, 4096, nullptr);
    model.getCanvasSize();
    EXPECT_TRUE (unlocked ("It's not the size of the boat..."));
}

TEST_F (ModelAchievementTest, EditsFireTheirAchievements)
{
    // The name check is case-sensitive: the all-lowercase spelling does not unlock it.
    model.setSequenceName ("blinkyblink");
    EXPECT_FALSE (unlocked ("BlinkyBlink"));
    model.setSequenceName ("BlinkyBlink");
    EXPECT_TRUE (unlocked ("BlinkyBlink"));

    // A last step of 62 does not unlock it; 63 does.
    model.setLastStep (62);
    EXPECT_FALSE (unlocked ("Okay, now you're just showing off"));
    model.setLastStep (63);
    EXPECT_TRUE (unlocked ("Okay, now you're just showing off"));

    model.setCurrentSequence (16);
    EXPECT_TRUE (unlocked ("Wait! There's more?"));

    // A repeated copy at distance 3 fires the first banner only. A repeated copy at distance 1
    // then fires the second.
    model.setStepSlicesInCurrentSequence (0, { 1 });
    model.copyStep (0, 3, true);
    EXPECT_TRUE (unlocked ("Waltzing Mathilda"));
    EXPECT_FALSE (unlocked ("Over and over and over again"));
    model.copyStep (0, 1, true);
    EXPECT_TRUE (unlocked ("Over and over and over again"));

    model.addStep();
    EXPECT_EQ (count (Achievements::repetitiveStrain), 1);

    // Only the call whose third argument is true moves the ghostbuster counter.
    model.setSliceEnabled (1, true, false);
    EXPECT_EQ (count (Achievements::ghostbuster), 0);
    model.setSliceEnabled (1, true, true);
    EXPECT_EQ (count (Achievements::ghostbuster), 1);
}

// Each loop sets a value other than the default (a last step of 3, then a name), so every sequence
// touched keeps a node. Four nodes fire the first achievement; sixteen nodes (0–15) fire the
// second.
TEST_F (ModelAchievementTest, FourToTheFloorAndFullHouseCountSequenceNodes)
{
    for (int s = 0; s < 4; ++s)
    {
        model.setCurrentSequence (s);
        model.setLastStep (3);
    }
    EXPECT_TRUE (unlocked ("Four to the Floor"));
    EXPECT_FALSE (unlocked ("Full House"));

    for (int s = 4; s < 16; ++s)
    {
        model.setCurrentSequence (s);
        model.setSequenceName ("named");
    }
    EXPECT_TRUE (unlocked ("Full House"));
}

} // namespace trevix::test
