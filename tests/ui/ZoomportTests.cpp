/*
 * Tests ZoomportComponent, which zooms and pans one owned content component by changing that
 * content's transform. Scale changes are checked: about an anchor, limited at 1000, refusing
 * factors with no inverse, by wheel and keys, and fitted by width on resize. Panning is checked by
 * drag and by a fling that decays on the timer, and a drag outside pan mode must send one
 * selection rectangle to the content and to each follower. The fixture uses a 400 × 300 zoomport
 * with 300 × 200 content and records every scale reported through onZoomChanged. Tests call the
 * mouse handlers and timerCallback directly, so each step is deterministic.
 */
#include "ui/ZoomportComponent.h"
#include "ui/UiTestHelpers.h"
#include <gtest/gtest.h>
#include <cmath>

namespace trevix::test
{

namespace
{
    // Records each selection it receives with its modifier flags, and counts zoomChanged calls
    // separately from the zoomport's onZoomChanged reports. The fit tests show the two can differ.
    struct RecordingContent : public ZoomableComponent
    {
        void selectionFinished (juce::Rectangle<int> area, int mods) override
        {
            areas.add (area);
            modifierFlags.add (mods);
        }

        void zoomChanged() override     { ++zoomChanges; }

        juce::Array<juce::Rectangle<int>> areas;
        juce::Array<int> modifierFlags;
        int zoomChanges = 0;
    };

    // Records the source, area and flags of each mouse action the zoomport reports to its
    // followers.
    struct RecordingFollower : public ZoomportComponent::MouseActionFollower
    {
        void mouseActionPerformed (juce::Component* s, juce::Rectangle<int> area, int flags) override
        {
            sources.add (s);
            areas.add (area);
            modifierFlags.add (flags);
        }

        juce::Array<juce::Component*> sources;
        juce::Array<juce::Rectangle<int>> areas;
        juce::Array<int> modifierFlags;
    };

    class ZoomportTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // 400 / 300 × 0.75: the first fit lands on scale 1.
            zoomport.setSize (400, 300);
            auto owned = std::make_unique<RecordingContent>();
            owned->setSize (300, 200);
            // A raw pointer stays usable because the zoomport now owns the content.
            content = owned.get();
            zoomport.setContent (std::move (owned));

            zoomport.onZoomChanged = [this] (float s) { reportedScales.add (s); };
        }

        // Stops any fling timer a pan test left running.
        void TearDown() override     { zoomport.stopTimer(); }

        float scale() const          { return ZoomportComponent::getScale (content->getTransform()); }

        juce::Point<float> onScreen (juce::Point<float> canvasPoint) const
        {
            // Maps a content-space point into zoomport coordinates through the content's
            // transform.
            return canvasPoint.transformedBy (content->getTransform());
        }

        void drag (juce::Point<float> from, juce::Point<float> to, juce::ModifierKeys upMods = juce::ModifierKeys::leftButtonModifier)
        {
            // The drag and up events carry the start as their down position, so they count as
            // dragged. Only the release uses upMods, because a selection takes its modifiers at
            // release.
            zoomport.mouseDown (makeMouseEvent (zoomport, from));
            zoomport.mouseDrag (makeMouseEvent (zoomport, to, from));
            zoomport.mouseUp (makeMouseEvent (zoomport, to, from, upMods));
        }

        ZoomportComponent zoomport;
        RecordingContent* content = nullptr;
        juce::Array<float> reportedScales;
    };
}

TEST_F (ZoomportTest, ZoomAboutKeepsTheAnchorInPlace)
{
    ASSERT_FLOAT_EQ (scale(), 1.0f);
    juce::Point<float> anchor (120.0f, 80.0f);
    auto before = onScreen (anchor);

    // Scale goes from 1 to 2.5, and the translation is adjusted so the anchor's screen position
    // moves by less than 1e-3.
    zoomport.zoomAbout (2.5f, anchor);

    EXPECT_FLOAT_EQ (scale(), 2.5f);
    EXPECT_NEAR (onScreen (anchor).x, before.x, 1.0e-3);
    EXPECT_NEAR (onScreen (anchor).y, before.y, 1.0e-3);
    EXPECT_EQ (content->zoomChanges, 1);
    ASSERT_EQ (reportedScales.size(), 1);
    EXPECT_FLOAT_EQ (reportedScales[0], 2.5f);
}

TEST_F (ZoomportTest, ScaleStopsAtOneThousand)
{
    // 1000 is reached exactly and reported once.
    zoomport.setZoom (1000.0f);
    EXPECT_FLOAT_EQ (scale(), 1000.0f);
    EXPECT_EQ (reportedScales.size(), 1);

    auto atLimit = content->getTransform();
    // At the limit, a further ×1.01 and a request for 1200 both leave the transform untouched and
    // report nothing.
    zoomport.zoomAbout (1.01f, { 10.0f, 10.0f });
    zoomport.setZoom (1200.0f);

    EXPECT_EQ (content->getTransform(), atLimit);
    EXPECT_EQ (reportedScales.size(), 1);
    EXPECT_EQ (content->zoomChanges, 1);
}

TEST_F (ZoomportTest, StepsWithoutAnInverseAreIgnored)
{
    // None of these factors can be undone (zero, negative, NaN, infinity). Every zoom entry point
    // must ignore them without changing the transform or reporting.
    const float badFactors[] = { 0.0f, -1.0f, -0.5f, std::nanf (""), INFINITY };
    auto start = content->getTransform();

    for (auto f : badFactors)
    {
        zoomport.zoomAbout (f, { 10.0f, 10.0f });
        zoomport.mouseMagnify (makeMouseEvent (zoomport, { 10.0f, 10.0f }), f);
        zoomport.setZoom (f);
        zoomport.zoomToFit (f);
    }

    zoomport.setZoom (0.0f);

    EXPECT_EQ (content->getTransform(), start);
    EXPECT_TRUE (reportedScales.isEmpty());
    EXPECT_EQ (content->zoomChanges, 0);
}

TEST_F (ZoomportTest, EndlessZoomingOutNeverLosesTheTransform)
{
    // Halving 2000 times would underflow a float. Every step must leave a transform that can be
    // inverted with a finite result.
    for (int i = 0; i < 2000; ++i)
    {
        zoomport.zoomAbout (0.5f, { 123.4f, 56.7f });
        auto t = content->getTransform();
        ASSERT_FALSE (t.isSingularity()) << "after step " << i;
        ASSERT_TRUE (std::isfinite (t.inverted().mat00)) << "after step " << i;
    }

    // Far fewer than 2000 halvings fit into a float; the rest were ignored.
    EXPECT_LT (reportedScales.size(), 100);
    EXPECT_GT (scale(), 0.0f);

    auto smallest = scale();
    // From the smallest scale reached, a ×4 step still applies exactly.
    zoomport.zoomAbout (4.0f, { 0.0f, 0.0f });
    EXPECT_FLOAT_EQ (scale(), smallest * 4.0f);

    auto centre = content->getLocalPoint (&zoomport, juce::Point<float> (200.0f, 150.0f));
    EXPECT_TRUE (std::isfinite (centre.x) && std::isfinite (centre.y));
}

TEST_F (ZoomportTest, WheelZoomsByOnePlusDeltaClamped)
{
    struct WheelCase { float deltaY, factor; };
    // The factor is 1 + deltaY kept within 0.5..1.5: 0.8 would give 1.8 and is cut to 1.5, −0.9
    // would give 0.1 and is raised to 0.5, and 0 leaves the scale as it was.
    const WheelCase cases[] = { { 0.1f, 1.1f }, { 0.8f, 1.5f }, { -0.9f, 0.5f }, { -0.2f, 0.8f }, { 0.0f, 1.0f } };

    for (auto& c : cases)
    {
        auto before = scale();
        juce::MouseWheelDetails wheel { 0.0f, c.deltaY, false, false, false };
        zoomport.mouseWheelMove (makeMouseEvent (zoomport, { 50.0f, 50.0f }), wheel);
        EXPECT_NEAR (scale() / before, c.factor, 1.0e-5) << "deltaY " << c.deltaY;
    }
}

TEST_F (ZoomportTest, CtrlPlusAndMinusZoomOtherKeysPassOn)
{
    struct KeyCase { int code; int mods; bool consumed; float factor; };
    // Only Ctrl with '=' (×1.1) or '-' (×0.9) and no other modifier is consumed. Adding Shift,
    // using Alt or no modifier, or any other key passes on with the scale unchanged.
    const KeyCase cases[] = {
        { '=', juce::ModifierKeys::ctrlModifier, true, 1.1f },
        { '-', juce::ModifierKeys::ctrlModifier, true, 0.9f },
        { '=', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, false, 1.0f },
        { '=', 0, false, 1.0f },
        { '-', juce::ModifierKeys::altModifier, false, 1.0f },
        { 'a', juce::ModifierKeys::ctrlModifier, false, 1.0f },
    };

    for (auto& c : cases)
    {
        auto before = scale();
        EXPECT_EQ (zoomport.keyPressed (juce::KeyPress (c.code, c.mods, 0), &zoomport), c.consumed);
        EXPECT_NEAR (scale() / before, c.factor, 1.0e-5);
    }
}

TEST_F (ZoomportTest, FitComparesWidthsOnlyAndCentres)
{
    struct FitCase { int viewW, viewH, contentW, contentH; float expected; };
    // The scale is view width / content width × 0.75, whatever the heights are: 1200 / 1600 × 0.75
    // = 0.5625 for both content heights, and 400 / 300 × 0.75 = 1.
    const FitCase cases[] = {
        { 1200, 800, 1600,  400, 0.5625f },
        { 1200, 800, 1600, 5000, 0.5625f },
        {  400, 300,  300,  200, 1.0f },
    };

    for (auto& c : cases)
    {
        zoomport.setSize (c.viewW, c.viewH);
        content->setSize (c.contentW, c.contentH);
        zoomport.zoomToFit (1.0f);

        EXPECT_FLOAT_EQ (scale(), c.expected);
        // After fitting, the content's centre must lie within a pixel of the view's centre.
        auto shown = content->getBoundsInParent().toFloat().getCentre();
        EXPECT_NEAR (shown.x, c.viewW / 2, 1.0);
        EXPECT_NEAR (shown.y, c.viewH / 2, 1.0);
        EXPECT_FLOAT_EQ (reportedScales.getLast(), c.expected);
    }

    // Fitting reports through onZoomChanged but never calls the content's zoomChanged.
    EXPECT_EQ (content->zoomChanges, 0);

    zoomport.zoomAbout (3.0f, {});
    auto zoomed = content->getTransform();
    // With zero-width content there is no ratio to fit to, so the earlier 3× transform must stay.
    content->setSize (0, 200);
    zoomport.zoomToFit (1.0f);
    EXPECT_EQ (content->getTransform(), zoomed);
}

TEST_F (ZoomportTest, ResizingRefits)
{
    zoomport.zoomAbout (3.0f, {});
    // Resizing discards the 3× zoom and refits: 800 / 300 × 0.75 = 2.
    zoomport.setSize (800, 600);
    EXPECT_FLOAT_EQ (scale(), 2.0f);
}

TEST_F (ZoomportTest, PanFollowsThePointerAndFlingDecays)
{
    zoomport.setPanMode (true);

    auto start = content->getTransform();
    drag ({ 100.0f, 100.0f }, { 120.0f, 100.0f });

    // In pan mode the content follows the pointer one to one, and a release after movement starts
    // the fling timer.
    EXPECT_FLOAT_EQ (content->getTransform().getTranslationX() - start.getTranslationX(), 20.0f);
    ASSERT_TRUE (zoomport.isTimerRunning());

    juce::Array<float> steps;

    // The cap of 1000 ticks keeps the loop finite if the fling never stopped.
    while (zoomport.isTimerRunning() && steps.size() < 1000)
    {
        auto x = content->getTransform().getTranslationX();
        zoomport.timerCallback();
        steps.add (content->getTransform().getTranslationX() - x);
    }

    // Each tick moves by the release speed, which then shrinks to 0.95 of itself: 20, 19, 18.05.
    EXPECT_NEAR (steps[0], 20.0f, 1.0e-4);
    EXPECT_NEAR (steps[1], 19.0f, 1.0e-4);
    EXPECT_NEAR (steps[2], 18.05f, 1.0e-3);
    EXPECT_EQ (steps.size(), 59);                    // 20 × 0.95^59 < 1 <= 20 × 0.95^58
    EXPECT_GE (steps.getLast(), 1.0f);
}

TEST_F (ZoomportTest, ShortStepsDoNotCoast)
{
    zoomport.setPanMode (true);
    // The horizontal part of 5 pixels is too short to coast, while the vertical part of 30 coasts.
    drag ({ 100.0f, 100.0f }, { 105.0f, 130.0f });

    auto before = content->getTransform();
    zoomport.timerCallback();
    EXPECT_FLOAT_EQ (content->getTransform().getTranslationX(), before.getTranslationX());
    EXPECT_FLOAT_EQ (content->getTransform().getTranslationY() - before.getTranslationY(), 30.0f);

    // At scale 2 a 6-pixel content step is 12 screen pixels: it coasts.
    zoomport.setZoom (2.0f);
    zoomport.mouseDown (makeMouseEvent (zoomport, { 100.0f, 100.0f }));
    zoomport.mouseDrag (makeMouseEvent (zoomport, { 112.0f, 100.0f }, { 100.0f, 100.0f }));
    zoomport.mouseUp (makeMouseEvent (zoomport, { 112.0f, 100.0f }, { 100.0f, 100.0f }));

    before = content->getTransform();
    zoomport.timerCallback();
    EXPECT_FLOAT_EQ (content->getTransform().getTranslationX() - before.getTranslationX(), 12.0f);
}

TEST_F (ZoomportTest, APanClickDoesNotCoastWithAnEarlierSpeed)
{
    zoomport.setPanMode (true);
    drag ({ 100.0f, 100.0f }, { 150.0f, 100.0f });

    // A press and release without movement must clear the speed of the earlier drag and stop the
    // timer.
    zoomport.mouseDown (makeMouseEvent (zoomport, { 150.0f, 100.0f }));
    zoomport.mouseUp (makeMouseEvent (zoomport, { 150.0f, 100.0f }));

    auto before = content->getTransform();
    zoomport.timerCallback();
    EXPECT_EQ (content->getTransform(), before);
    EXPECT_FALSE (zoomport.isTimerRunning());
}

TEST_F (ZoomportTest, ReleasedRectangleGoesToContentAndFollowersWithModifiers)
{
    RecordingFollower first, second;
    zoomport.addFollower (&first);
    zoomport.addFollower (&second);
    zoomport.zoomAbout (2.0f, {});

    juce::ModifierKeys mods (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier);
    zoomport.mouseDown (makeMouseEvent (zoomport, { 80.0f, 70.0f }));
    // The rectangle from (80, 70) to (30.4, 120.4) is normalised and its corners rounded to (30,
    // 70) and (80, 120). That gives the expected 30, 70, 50 × 50 in zoomport coordinates.
    zoomport.mouseDrag (makeMouseEvent (zoomport, { 30.4f, 120.4f }, { 80.0f, 70.0f }));
    zoomport.mouseUp (makeMouseEvent (zoomport, { 30.4f, 120.4f }, { 80.0f, 70.0f }, mods));

    juce::Rectangle<int> expected (30, 70, 50, 50);

    for (auto* follower : { &first, &second })
    {
        ASSERT_EQ (follower->areas.size(), 1);
        EXPECT_EQ (follower->sources[0], &zoomport);
        EXPECT_EQ (follower->areas[0], expected);
        // Each follower must receive the zoomport as source, the rectangle in zoomport coordinates
        // and the raw flags of the release modifiers.
        EXPECT_EQ (follower->modifierFlags[0], mods.getRawFlags());
    }

    ASSERT_EQ (content->areas.size(), 1);
    // The content receives the same rectangle mapped into its own space. At scale 2 this differs
    // from the zoomport-space rectangle.
    EXPECT_EQ (content->areas[0], content->getLocalArea (&zoomport, expected));
    EXPECT_EQ (content->modifierFlags[0], mods.getRawFlags());

    // The next plain release without a drag reports nothing.
    zoomport.mouseDown (makeMouseEvent (zoomport, { 10.0f, 10.0f }));
    zoomport.mouseUp (makeMouseEvent (zoomport, { 10.0f, 10.0f }));
    EXPECT_EQ (first.areas.size(), 1);
    EXPECT_EQ (content->areas.size(), 1);
}

TEST_F (ZoomportTest, PanModeTurnsTheContentClickTransparentAndBack)
{
    // The first content is replaced with one that already lets clicks through itself but not its
    // children, to check that pan mode restores that setting rather than a default.
    content->setInterceptsMouseClicks (false, true);
    zoomport.setContent (nullptr);

    auto owned = std::make_unique<RecordingContent>();
    owned->setSize (300, 200);
    owned->setInterceptsMouseClicks (false, true);
    content = owned.get();
    zoomport.setContent (std::move (owned));

    juce::Array<bool> modes;
    zoomport.onPanModeChanged = [&modes] (bool on) { modes.add (on); };

    bool self = true, children = true;
    zoomport.setPanMode (true);
    // In pan mode neither the content nor its children take clicks, so every press reaches the
    // zoomport.
    content->getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);

    // A drag in pan mode pans and never turns into a selection.
    RecordingFollower follower;
    zoomport.addFollower (&follower);
    drag ({ 10.0f, 10.0f }, { 60.0f, 60.0f });
    EXPECT_TRUE (follower.areas.isEmpty());

    zoomport.setPanMode (false);
    content->getInterceptsMouseClicks (self, children);
    // Leaving pan mode restores the content's own setting, not turning itself into a click target.
    EXPECT_FALSE (self);
    EXPECT_TRUE (children);
    // onPanModeChanged reports each change once, in order.
    EXPECT_EQ (modes, juce::Array<bool> ({ true, false }));
}

TEST_F (ZoomportTest, KeyStateFollowsTheSpaceBar)
{
    zoomport.setPanMode (true);

    // The space bar is up here, so any key change ends a pan mode set by hand.
    EXPECT_FALSE (zoomport.keyStateChanged (true, &zoomport));
    EXPECT_FALSE (zoomport.isPanMode());
}

// With no content, every zoom, pan, mouse, timer and resize call must do nothing and report no
// selection. Ctrl '=' is still consumed.
TEST (ZoomportWithoutContent, EveryRequestIsIgnored)
{
    ZoomportComponent zoomport;
    zoomport.setSize (400, 300);
    RecordingFollower follower;
    zoomport.addFollower (&follower);

    zoomport.zoomAbout (2.0f, {});
    zoomport.zoomAroundMouse (2.0f);
    zoomport.setZoom (3.0f);
    zoomport.zoomToFit (1.0f);
    zoomport.panBy ({ 5.0f, 5.0f });
    zoomport.mouseWheelMove (makeMouseEvent (zoomport, {}), { 0.0f, 0.3f, false, false, false });
    zoomport.mouseMagnify (makeMouseEvent (zoomport, {}), 2.0f);
    EXPECT_TRUE (zoomport.keyPressed (juce::KeyPress ('=', juce::ModifierKeys::ctrlModifier, 0), &zoomport));

    for (auto pan : { false, true })
    {
        zoomport.setPanMode (pan);
        zoomport.mouseDown (makeMouseEvent (zoomport, { 10.0f, 10.0f }));
        zoomport.mouseDrag (makeMouseEvent (zoomport, { 50.0f, 50.0f }, { 10.0f, 10.0f }));
        zoomport.mouseUp (makeMouseEvent (zoomport, { 50.0f, 50.0f }, { 10.0f, 10.0f }));
    }

    zoomport.timerCallback();
    zoomport.setSize (300, 200);
    EXPECT_TRUE (follower.areas.isEmpty());
}

} // namespace trevix::test
