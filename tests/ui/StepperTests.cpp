#include "GuiTestSupport.h"
#include "support/TestSupport.h"
#include "ui/CopyGuideComponent.h"
#include "ui/Palette.h"
#include "ui/Stepper.h"
#include "ui/UiTestHelpers.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace trevix::test
{

using Point = juce::Point<float>;

namespace
{
    // 16 steps of 48 px in an 80 px row, wired to a copy guide as the sequencer
    // wires them; step i holds the one slice id 100 + i.
    class StepperTest : public ::testing::Test
    {
    protected:
        StepperTest()
        {
            stepper.onShowGuide = [this] (const juce::Array<int>& centres, int from, int to) { guide.showGuide (centres, from, to); };
            stepper.onRepeatMode = [this] { guide.setRepeatMode(); };
            stepper.onHideGuide = [this] { guide.hideGuide(); };
            guide.setSize (768, 100);
            setStepCount (16);
        }

        void setStepCount (int count)
        {
            model.setLastStep (count - 1);

            for (int i = 0; i < juce::jmin (count, 16); ++i)
                model.setStepSlicesInCurrentSequence (i, { 100 + i });

            stepper.rebuild();
            stepper.setStepSize (48);
            stepper.setSize (count * 48, 80);
        }

        StepperButton& button (int index)       { return *stepper.getButtons()[index]; }
        Point centreOf (int index)              { return button (index).getBounds().getCentre().toFloat(); }

        /** The steps that hold what step `index` held at the start. */
        std::vector<int> holdersOf (int index)
        {
            std::vector<int> steps;

            for (int i = 0; i <= model.getLastStep(); ++i)
                if (model.getStepSlices (0, i).contains (100 + index))
                    steps.push_back (i);

            return steps;
        }

        void press (int source, std::optional<Point> at = {})
        {
            pressed = &button (source);
            down = at.value_or (pressed->getLocalBounds().getCentre().toFloat());
            dragged = false;
            pressed->mouseDown (makeMouseEvent (*pressed, down));
        }

        // As JUCE does: a press becomes a drag once the pointer has gone 4 px
        // from where it was pressed, and stays one.
        juce::MouseEvent eventAt (Point inStepper)
        {
            const auto position = pressed->getLocalPoint (&stepper, inStepper);
            dragged = dragged || position.getDistanceFrom (down) >= 4.0f;
            return makeMouseEvent (*pressed, position, down, juce::ModifierKeys::leftButtonModifier, dragged);
        }

        void dragTo (Point inStepper)
        {
            pressed->mouseDrag (eventAt (inStepper));
        }

        void release (Point inStepper)
        {
            pressed->mouseUp (eventAt (inStepper));
            drainMessages();
        }

        trevix::test::ScopedTempHome home;
        SequenceModel model;
        SequenceModel* modelPointer = &model;
        Stepper stepper { modelPointer };
        CopyGuideComponent guide;
        StepperButton* pressed = nullptr;
        Point down;
        bool dragged = false;
    };
}

TEST_F (StepperTest, RowHasOneRadioButtonPerStepNumberedFromOneAndCentred)
{
    ASSERT_EQ (stepper.getButtons().size(), 16);
    EXPECT_EQ (button (0).getName(), "1");
    EXPECT_EQ (button (15).getButtonText(), "16");
    EXPECT_EQ (button (2).getBounds(), juce::Rectangle<int> (96, 16, 48, 48));
    EXPECT_TRUE (button (0).getToggleState());

    // A click selects the step and switches the others off.
    button (6).triggerClick();
    drainMessages();
    EXPECT_EQ (model.getCurrentStep(), 6);

    for (auto* b : stepper.getButtons())
        EXPECT_EQ (b->getToggleState(), b->getIndex() == 6) << b->getIndex();

    // A change of the current step elsewhere is shown at the next rebuild.
    model.setCurrentStep (9);
    stepper.rebuild();
    EXPECT_TRUE (button (9).getToggleState());
    EXPECT_FALSE (button (6).getToggleState());

    // Return on a step that kept the keys (playback has moved on since it was
    // clicked) selects it before any input that came with the key.
    juce::Component& focused = button (6);
    EXPECT_TRUE (focused.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (model.getCurrentStep(), 6);
    EXPECT_TRUE (button (6).getToggleState());
    EXPECT_FALSE (button (9).getToggleState());
}

TEST_F (StepperTest, DragCopyTable)
{
    // A rest is the 500 ms timer firing, driven directly.
    using Move = std::optional<Point>;
    const std::optional<Point> rest;

    struct Case
    {
        const char* name;
        int source;
        std::vector<Move> moves;
        Point releaseAt;
        std::vector<int> holders;     // steps holding the source's content afterwards
        int current;
    };

    auto c = [this] (int i) { return centreOf (i); };

    const Case cases[] = {
        { "immediate release 3 -> 7", 3, { c (7) }, c (7), { 3, 7 }, 7 },
        { "rest on 7: every 4th step", 3, { c (7), rest }, c (7), { 3, 7, 11, 15 }, 7 },
        { "rest, then one more move", 3, { c (7), rest, c (7) + Point (3, 0) }, c (7) + Point (3, 0), { 3, 7 }, 7 },
        { "back onto the source", 3, { c (7), c (3) + Point (2, 2) }, c (3) + Point (2, 2), { 3 }, 3 },
        { "out of the row", 3, { c (7), Point (c (7).x, -10) }, Point (c (7).x, -10), { 3 }, 3 },
        { "right of the row", 3, { c (7), Point (800, 40) }, Point (800, 40), { 3 }, 3 },
        { "above the buttons", 3, { c (7), Point (c (12).x, 5) }, Point (c (12).x, 5), { 3, 7 }, 7 },
        { "below the buttons", 3, { c (9), Point (c (1).x, 75) }, Point (c (1).x, 75), { 3, 9 }, 9 },
        { "rest on 7, then up into the gap", 3, { c (7), rest, Point (c (7).x, 8) }, Point (c (7).x, 8), { 3, 7, 11, 15 }, 7 },
        { "rest in the gap, then a move there", 3, { c (7), Point (c (7).x, 8), rest, Point (c (7).x + 2, 6) },
          Point (c (7).x + 2, 6), { 3, 7, 11, 15 }, 7 },
        { "0 -> 1 with a rest", 0, { c (1), rest }, c (1), { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 }, 1 },
    };

    for (auto& tc : cases)
    {
        SCOPED_TRACE (tc.name);

        for (int i = 0; i < 16; ++i)
            model.setStepSlicesInCurrentSequence (i, { 100 + i });

        model.setCurrentStep (0);
        stepper.rebuild();

        press (tc.source);

        for (auto& move : tc.moves)
        {
            if (move.has_value())
                dragTo (*move);
            else
                stepper.timerCallback();
        }

        // What the guide shows as the button goes up is what the drop must copy.
        std::vector<int> shown { tc.source };

        if (guide.isVisible())
            for (auto& arrow : guide.getArrows())
                shown.push_back (arrow.to);

        std::sort (shown.begin(), shown.end());

        release (tc.releaseAt);

        EXPECT_EQ (holdersOf (tc.source), tc.holders);
        EXPECT_EQ (holdersOf (tc.source), shown);
        EXPECT_EQ (model.getCurrentStep(), tc.current);
        EXPECT_FALSE (guide.isVisible());
        EXPECT_FALSE (stepper.isTimerRunning());

        for (auto* b : stepper.getButtons())
            EXPECT_FALSE (b->isDropTarget()) << b->getIndex();
    }
}

TEST_F (StepperTest, AMoveTooSmallToBeADragShowsNoGuide)
{
    // A release before the press became a drag is a click that copies
    // nothing: no arrow may point at a drop.
    press (3, Point (47.0f, 24.0f));
    const auto over = centreOf (4) - Point (22.0f, 0.0f);     // 3 px on, 2 px into step 5
    dragTo (over);
    EXPECT_FALSE (guide.isVisible());
    release (over);

    EXPECT_FALSE (guide.isVisible());
    EXPECT_FALSE (button (4).isDropTarget());
    EXPECT_FALSE (stepper.isTimerRunning());
    EXPECT_EQ (holdersOf (3), std::vector<int> ({ 3 }));
    EXPECT_EQ (model.getCurrentStep(), 3);
}

TEST_F (StepperTest, GuideFollowsTheDrag)
{
    press (3);
    dragTo (centreOf (7));
    ASSERT_TRUE (guide.isVisible());
    EXPECT_EQ (stepper.getDropTarget(), 7);
    EXPECT_TRUE (button (7).isDropTarget());
    EXPECT_TRUE (stepper.isTimerRunning());
    EXPECT_EQ (stepper.getTimerInterval(), 500);
    ASSERT_EQ (guide.getArrows().size(), 1);
    EXPECT_EQ (guide.getArrows()[0].to, 7);

    // Resting: three opaque arrows, nearest first.
    stepper.timerCallback();
    EXPECT_TRUE (guide.isRepeatMode());
    auto arrows = guide.getArrows();
    ASSERT_EQ (arrows.size(), 3);

    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (arrows[i].to, 7 + 4 * i);
        EXPECT_FLOAT_EQ (arrows[i].alpha, 1.0f);
    }

    // Moving again goes back to a single arrow; onto the source hides the guide.
    dragTo (centreOf (7) + Point (1, 0));
    EXPECT_FALSE (guide.isRepeatMode());
    dragTo (centreOf (3));
    EXPECT_FALSE (guide.isVisible());
    release (centreOf (3) + Point (1, 1));
}

TEST_F (StepperTest, RepeatFanFadesFromOpaqueToThirtyPercent)
{
    press (0);
    dragTo (centreOf (1));
    stepper.timerCallback();

    auto arrows = guide.getArrows();
    ASSERT_EQ (arrows.size(), 15);

    for (int i = 0; i < 15; ++i)
    {
        EXPECT_EQ (arrows[i].to, i + 1);
        EXPECT_NEAR (arrows[i].alpha, 1.0f - 0.05f * (float) i, 1.0e-5f) << i;
    }

    EXPECT_NEAR (arrows.getLast().alpha, 0.30f, 1.0e-5f);
    release (centreOf (1));
}

TEST_F (StepperTest, ATargetScrolledOutOfViewIsOutsideTheRow)
{
    // Only 300 px of the row can be seen; step 8 lies beyond.
    juce::Viewport viewport;
    viewport.setViewedComponent (&stepper, false);
    viewport.setBounds (0, 0, 300, 100);

    press (2);
    dragTo (centreOf (4));
    EXPECT_EQ (stepper.getDropTarget(), 4);

    dragTo (centreOf (8));
    EXPECT_EQ (stepper.getDropTarget(), -1);
    EXPECT_FALSE (guide.isVisible());
    release (centreOf (8));
    EXPECT_EQ (holdersOf (2), std::vector<int> ({ 2 }));

    // Scrolled to the end, step 8 is in view.
    viewport.setViewPosition (300, 0);
    press (8);
    dragTo (centreOf (10));
    EXPECT_EQ (stepper.getDropTarget(), 10);
    release (centreOf (10));
    EXPECT_EQ (holdersOf (8), std::vector<int> ({ 8, 10 }));

    viewport.setViewedComponent (nullptr, false);
}

TEST_F (StepperTest, StaleTargetOfAnEarlierDragNeverReceivesACopy)
{
    // A drag that ends on its source keeps nothing.
    press (3);
    dragTo (centreOf (7));
    dragTo (centreOf (3) + Point (2, 0));
    release (centreOf (3) + Point (2, 0));

    press (5);
    dragTo (Point (centreOf (9).x, 4));   // inside the row, over no button
    release (Point (centreOf (9).x, 4));
    EXPECT_EQ (holdersOf (5), std::vector<int> ({ 5 }));
    EXPECT_EQ (holdersOf (3), std::vector<int> ({ 3 }));

    // Nor does one that never saw its release.
    press (2);
    dragTo (centreOf (9));
    press (4);
    dragTo (Point (centreOf (12).x, 76));
    release (Point (centreOf (12).x, 76));
    EXPECT_EQ (holdersOf (4), std::vector<int> ({ 4 }));
    EXPECT_EQ (holdersOf (2), std::vector<int> ({ 2 }));
    EXPECT_FALSE (button (9).isDropTarget());
}

TEST_F (StepperTest, RebuildDuringADragEndsIt)
{
    press (3);
    dragTo (centreOf (7));
    stepper.timerCallback();
    ASSERT_TRUE (guide.isVisible());

    // New, Load or a re-import changes the step count under the mouse.
    model.setLastStep (7);
    stepper.rebuild();
    EXPECT_EQ (stepper.getButtons().size(), 8);
    EXPECT_FALSE (guide.isVisible());
    EXPECT_FALSE (stepper.isTimerRunning());
    EXPECT_EQ (stepper.getDragSource(), -1);
    EXPECT_EQ (stepper.getDropTarget(), -1);

    // A release that still arrives copies nothing.
    stepper.finishDrag();
    drainMessages();
    EXPECT_EQ (holdersOf (3), std::vector<int> ({ 3 }));
    EXPECT_EQ (holdersOf (7), std::vector<int> ({ 7 }));
}

TEST_F (StepperTest, StepsFrom1000OnAreShownButTheRowKeepsTheModelsCurrentStep)
{
    setStepCount (1024);
    ASSERT_EQ (stepper.getButtons().size(), 1024);
    model.setCurrentStep (5);
    stepper.rebuild();

    button (1000).triggerClick();
    drainMessages();
    EXPECT_EQ (model.getCurrentStep(), 5);
    EXPECT_TRUE (button (5).getToggleState());
    EXPECT_FALSE (button (1000).getToggleState());

    // A drop there copies, and the row still shows the step a slice click edits.
    press (5);
    dragTo (centreOf (1001));
    release (centreOf (1001));
    EXPECT_EQ (holdersOf (5), std::vector<int> ({ 5, 1001 }));
    EXPECT_EQ (model.getCurrentStep(), 5);
    EXPECT_TRUE (button (5).getToggleState());
}

//==============================================================================
namespace
{
    bool near (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) < 8 && std::abs (a.getGreen() - b.getGreen()) < 8
            && std::abs (a.getBlue() - b.getBlue()) < 8 && a.getAlpha() > 0xf0;
    }

    // Pixels of the number's ink in the middle of a 48 px button: every fill
    // is far brighter than its dark blue.
    int numberPixels (const juce::Image& image)
    {
        int count = 0;

        for (int y = 14; y < 34; ++y)
            for (int x = 12; x < 36; ++x)
                if (image.getPixelAt (x, y).getBrightness() < 0.35f)
                    ++count;

        return count;
    }
}

TEST_F (StepperTest, StepButtonColoursShapesAndNumbers)
{
    model.setCurrentStep (4);
    stepper.rebuild();
    button (2).setDropTarget (true);
    button (13).setState (juce::Button::buttonOver);
    button (8).setState (juce::Button::buttonOver);

    struct Case { int index; juce::Colour fill; bool fullSize, number; };
    const Case cases[] = {
        { 0, Palette::lightBlue, true, false },     // steps 1, 5, 9 ... start a bar
        { 1, Palette::midBlue, false, false },
        { 4, Palette::orange, true, true },         // current
        { 2, Palette::midBlue, false, true },       // drop target
        { 8, Palette::skyBlue, true, false },       // highlighted bar step
        { 13, Palette::lightBlue, false, false },   // highlighted step
    };

    for (auto& tc : cases)
    {
        auto image = button (tc.index).createComponentSnapshot (button (tc.index).getLocalBounds());
        SCOPED_TRACE (tc.index);
        EXPECT_TRUE (near (image.getPixelAt (24, 11), tc.fill)) << image.getPixelAt (24, 11).toDisplayString (true);
        EXPECT_EQ (near (image.getPixelAt (4, 24), tc.fill), tc.fullSize);
        EXPECT_EQ (numberPixels (image) > 4, tc.number) << numberPixels (image);
    }

    button (4).setState (juce::Button::buttonOver);
    auto current = button (4).createComponentSnapshot (button (4).getLocalBounds());
    EXPECT_TRUE (near (current.getPixelAt (24, 11), Palette::highlight));
}

//==============================================================================
TEST (CopyGuideComponent, NoArrowWithoutATargetInTheRow)
{
    CopyGuideComponent guide;
    guide.setSize (400, 100);
    const juce::Array<int> centres { 20, 60, 100, 140, 180 };

    auto orangeAtPeak = [&guide]
    {
        auto image = guide.createComponentSnapshot (guide.getLocalBounds());
        int count = 0;

        for (int x = 0; x < 400; ++x)
            for (int y = 15; y < 30; ++y)
                if (image.getPixelAt (x, y).getAlpha() > 0)
                    ++count;

        return count;
    };

    guide.showGuide (centres, 1, 3);
    EXPECT_TRUE (guide.isVisible());
    EXPECT_GT (orangeAtPeak(), 0);

    for (int to : { -1, 5, 99 })
    {
        guide.showGuide (centres, 1, to);
        EXPECT_TRUE (guide.getArrows().isEmpty()) << to;
        EXPECT_EQ (orangeAtPeak(), 0) << to;
        guide.setRepeatMode();
        EXPECT_TRUE (guide.getArrows().isEmpty()) << to;
    }

    guide.hideGuide();
    EXPECT_FALSE (guide.isVisible());
    bool self = true, children = true;
    guide.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
}

} // namespace trevix::test
