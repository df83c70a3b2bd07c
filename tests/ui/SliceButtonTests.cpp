/*
 * Tests for SliceButton: a click toggles it once, and a drag that starts on one button also flips
 * each sibling slice the pointer enters. The tests also cover how the lit, switched-off and dot
 * states paint, slices with no area, the hover label size limit, and repaints confined to the
 * slice. MultiDragTest stacks two buttons over the same parent area, and `press` sends every mouse
 * event to the pressed button alone. Which button a point hits is therefore decided only by the
 * slice shapes.
 */
#include "ui/SliceButton.h"
#include "ui/Palette.h"
#include "ui/UiTestHelpers.h"
#include "support/SliceBuilders.h"
#include <gtest/gtest.h>

namespace trevix::test
{

namespace
{
    // Records every button whose click reaches the listener, in order, so a test can check that
    // exactly one click happened and on which button.
    struct ClickCounter : public juce::Button::Listener
    {
        void buttonClicked (juce::Button* b) override     { clicked.add (b); }
        juce::Array<juce::Button*> clicked;
    };

    // Two slices side by side, both buttons covering the whole parent as in the preview.
    class MultiDragTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Both buttons get the full parent bounds, so every point lies inside both components.
            // Slice a covers x 0–100 and slice b covers x 100–200, so only the slice shape decides
            // which one is hit.
            parent.setBounds (0, 0, 200, 100);
            parent.setVisible (true);

            for (auto* button : { &a, &b })
            {
                parent.addAndMakeVisible (*button);
                button->setBounds (parent.getLocalBounds());
                button->addListener (&counter);
            }
        }

        // The press always starts at (50, 50), inside slice a. Each drag and release event carries
        // that same down position as its origin, as a real drag would.
        void press (SliceButton& target, std::initializer_list<juce::Point<float>> dragPath, juce::Point<float> release)
        {
            juce::Point<float> down (50.0f, 50.0f);
            target.mouseDown (makeMouseEvent (target, down));

            for (auto p : dragPath)
                target.mouseDrag (makeMouseEvent (target, p, down));

            target.mouseUp (makeMouseEvent (target, release, down));
        }

        juce::Component parent;
        SliceButton a { makeSlice (1, makeRectangle (0, 0, 100, 100)) };
        SliceButton b { makeSlice (2, makeRectangle (100, 0, 200, 100)) };
        ClickCounter counter;
    };
}

// A plain click leaves a on, leaves b untouched, and reports one click, for a.
TEST_F (MultiDragTest, APlainClickFlipsOnceAtRelease)
{
    press (a, {}, { 50.0f, 50.0f });

    EXPECT_TRUE (a.getToggleState());
    EXPECT_FALSE (b.getToggleState());
    EXPECT_EQ (counter.clicked, juce::Array<juce::Button*> ({ &a }));
}

TEST_F (MultiDragTest, DraggingFlipsEveryButtonEnteredAndClicksOnce)
{
    // A, B, back to A: A flips twice, B once; the release anywhere clicks A.
    press (a, { { 60.0f, 50.0f }, { 70.0f, 50.0f }, { 150.0f, 50.0f }, { 40.0f, 50.0f } }, { 500.0f, 500.0f });

    // The moves to 60 and 70 stay inside a and add no flips. Only crossing into b and then back
    // into a counts, so a ends off and b ends on.
    EXPECT_FALSE (a.getToggleState());
    EXPECT_TRUE (b.getToggleState());
    EXPECT_EQ (counter.clicked, juce::Array<juce::Button*> ({ &a }));
}

TEST_F (MultiDragTest, DragStepsOutsideEveryButtonLeaveTheClickFlip)
{
    // The drag goes to y 150, below both 100 px tall slices, so no sibling is entered and only the
    // click flips a on.
    press (a, { { 50.0f, 150.0f } }, { 50.0f, 150.0f });
    EXPECT_TRUE (a.getToggleState());

    // Hidden buttons are never hit.
    b.setVisible (false);
    // With b hidden, (150, 50) hits nothing, so the click flips a back off and b stays off.
    press (a, { { 150.0f, 50.0f } }, { 150.0f, 50.0f });
    EXPECT_FALSE (a.getToggleState());
    EXPECT_FALSE (b.getToggleState());
}

// A button with no parent must still finish a press, drag and release with one toggle.
TEST (SliceButtonAlone, WorksWithoutAParent)
{
    SliceButton button (makeSlice (7, makeRectangle (0, 0, 50, 50)));
    button.setBounds (0, 0, 100, 100);
    button.setVisible (true);

    button.mouseDown (makeMouseEvent (button, { 10.0f, 10.0f }));
    button.mouseDrag (makeMouseEvent (button, { 20.0f, 20.0f }, { 10.0f, 10.0f }));
    button.mouseUp (makeMouseEvent (button, { 20.0f, 20.0f }, { 10.0f, 10.0f }));

    EXPECT_TRUE (button.getToggleState());
}

// The button takes its hit shape from the mask, not from the 0–50 input rectangle, and it starts
// invisible.
TEST (SliceButtonAlone, TakesTheInputShapeAndTheSlicesIdentity)
{
    auto mask = makeRectangle (5, 5, 15, 15);
    auto slice = makeSlice (42, makeRectangle (0, 0, 50, 50), mask);
    SliceButton button (slice);

    EXPECT_EQ (button.points, mask);
    EXPECT_EQ (button.getName(), "Slice 42");
    EXPECT_EQ (button.getUniqueId(), 42);
    EXPECT_EQ (button.getSlice().inputRect, slice.inputRect);
    EXPECT_FALSE (button.isVisible());
    // (5, 5) is the mask's corner and counts as inside; (20, 20) is inside the input rectangle but
    // outside the mask, so it misses.
    EXPECT_TRUE (button.hitTest (5, 5));
    EXPECT_FALSE (button.hitTest (20, 20));
}

TEST (SliceButtonPainting, ColoursFollowTheStates)
{
    struct PaintCase
    {
        bool lit, switchedOff, dot;
        juce::Point<int> pixel;
        juce::Colour expected;
    };

    // (30, 30) is inside the 20–80 square and (49, 49) is near its centre, where the dot is drawn.
    // The dot is dark orange on a lit slice and orange otherwise. A switched-off slice is never
    // filled: (24, 20) lies on a dash of its top edge and (32, 20) in a gap.
    const PaintCase cases[] = {
        { false, false, false, { 30, 30 }, Palette::midBlue },
        { true,  false, false, { 30, 30 }, Palette::orange },
        { true,  false, true,  { 49, 49 }, Palette::darkOrange },
        { false, false, true,  { 49, 49 }, Palette::orange },
        { false, false, true,  { 30, 30 }, Palette::midBlue },
        { true,  true,  false, { 30, 30 }, juce::Colours::transparentBlack },   // dashed, never filled
        { false, true,  false, { 30, 30 }, juce::Colours::transparentBlack },
        { true,  true,  false, { 24, 20 }, Palette::midBlue },                  // on a dash of the outline
        { true,  true,  false, { 32, 20 }, juce::Colours::transparentBlack },   // in a gap
    };

    for (auto& c : cases)
    {
        // Each case builds a fresh button, so no state carries over from the previous case.
        SliceButton button (makeSlice (1, makeRectangle (20, 20, 80, 80)));
        button.setBounds (0, 0, 100, 100);
        button.setVisible (true);
        button.setToggleState (c.lit, juce::dontSendNotification);
        button.setDisabled (c.switchedOff);
        button.setShowDot (c.dot);

        auto image = button.createComponentSnapshot (button.getLocalBounds());
        auto pixel = image.getPixelAt (c.pixel.x, c.pixel.y);

        // A transparent expectation checks alpha only. Otherwise alpha is forced to 255, so only
        // the RGB values must match.
        if (c.expected.isTransparent())
            EXPECT_EQ (pixel.getAlpha(), 0) << "case " << (&c - cases);
        else
            EXPECT_EQ (pixel.withAlpha ((juce::uint8) 255), c.expected) << "case " << (&c - cases);
    }
}

TEST (SliceButtonPainting, ShapelessSlicesPaintSafely)
{
    PointList line;
    // A two-point line encloses no area, like the empty list, so neither shape may be hit or
    // filled.
    line.add (juce::Point<float> (10.0f, 50.0f), juce::Point<float> (90.0f, 50.0f));

    for (auto& shape : { PointList(), line })
    {
        for (auto switchedOff : { false, true })
        {
            SliceButton button (makeSlice (3, shape));
            button.setBounds (0, 0, 100, 100);
            button.setVisible (true);
            button.setDisabled (switchedOff);
            button.setToggleState (true, juce::dontSendNotification);

            auto image = button.createComponentSnapshot (button.getLocalBounds());
            // Even the line's own midpoint must not count as a hit.
            EXPECT_FALSE (button.hitTest (50, 50));
            EXPECT_FALSE (button.hitTest (0, 0));
            EXPECT_EQ (image.getPixelAt (20, 20).getAlpha(), 0);
        }
    }

    // An empty slice's dot sits on the origin.
    SliceButton empty (makeSlice (4, {}));
    empty.setBounds (0, 0, 20, 20);
    empty.setShowDot (true);
    auto image = empty.createComponentSnapshot (empty.getLocalBounds());
    // A dot with no slice points is drawn at (0, 0) and must be fully opaque orange there.
    EXPECT_EQ (image.getPixelAt (0, 0), Palette::orange);
}

TEST (SliceButtonPainting, HoverShowsTheNameOnlyOnSlicesWiderAndTallerThan33)
{
    auto countPixels = [] (const juce::Image& image, juce::Colour colour)
    {
        int count = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                count += image.getPixelAt (x, y) == colour ? 1 : 0;

        return count;
    };

    // The limit is strict: 34 px gets the name label, 33 px does not.
    for (auto size : { 34.0f, 33.0f })
    {
        auto slice = makeSlice (1, makeRectangle (10, 10, 10 + size, 10 + size));
        slice.name = "W";
        SliceButton button (slice);
        button.setBounds (0, 0, 60, 60);
        button.setShowDot (true);

        juce::Image image (juce::Image::ARGB, 60, 60, true);
        juce::Graphics g (image);
        // The hover flag is true and the down flag is false, so only size decides between label
        // and dot.
        button.paintButton (g, true, false);

        // Dark blue pixels stand for the label and orange pixels for the dot, so exactly one of
        // the two colours must appear.
        auto labelled = size > 33.0f;
        EXPECT_EQ (countPixels (image, Palette::darkBlue) > 0, labelled) << size;
        EXPECT_EQ (countPixels (image, Palette::orange) > 0, ! labelled) << size;   // the dot instead
    }
}

TEST (SliceButtonPainting, RepaintsOnlyAroundItsSlice)
{
    // The button spans its parent, as in the preview; what it changes does not.
    juce::Component parent;
    parent.setBounds (0, 0, 400, 400);
    parent.setVisible (true);
    // The parent owns the recorder once it is set as the cached image, hence the release. The test
    // keeps a reference to `dirty` to read the repainted areas.
    auto recorder = std::make_unique<trevix::test::RepaintRecorder>();
    auto& dirty = recorder->dirty;
    parent.setCachedComponentImage (recorder.release());

    SliceButton button (makeSlice (1, makeRectangle (100.5f, 100.0f, 150.5f, 120.0f)));
    parent.addAndMakeVisible (button);
    button.setBounds (parent.getLocalBounds());
    // Cleared so that repaints from adding the button and sizing it are not counted.
    dirty.clear();

    // This equals the slice bounds grown by 6 px and rounded outward: 100.5 − 6 = 94.5 becomes 94
    // and 150.5 + 6 = 156.5 becomes 157, giving width 63; 100 − 6 = 94 to 120 + 6 = 126 gives
    // height 32.
    const juce::Rectangle<int> around (94, 94, 63, 32);
    EXPECT_EQ (button.getPaintedArea(), around);

    std::function<void()> changes[] = {
        [&] { button.setToggleState (true, juce::dontSendNotification); },
        [&] { button.setDisabled (true); },
        [&] { button.setShowDot (true); },
        [&] { button.repaint(); },
    };

    for (auto& change : changes)
    {
        change();
        // Every change must dirty only this area, never the button's full 400 × 400 bounds.
        EXPECT_EQ (dirty.getBounds(), around);
        dirty.clear();
    }

    // Painted through its parent it looks as before.
    button.setDisabled (false);
    // The button is still lit from the first change, so the slice paints orange through the parent
    // and a point far outside it stays clear.
    auto image = parent.createComponentSnapshot (parent.getLocalBounds());
    EXPECT_EQ (image.getPixelAt (120, 110), Palette::orange);
    EXPECT_EQ (image.getPixelAt (300, 300).getAlpha(), 0);

    // Setting nullptr deletes the recorder, so `dirty` must not be used after this line.
    parent.setCachedComponentImage (nullptr);
}

} // namespace trevix::test
