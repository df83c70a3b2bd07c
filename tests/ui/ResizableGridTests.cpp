/*
 * Tests of the grid overlay in the main editor. A fixture stores one screen of four slices in a
 * temporary home, turns on grid mode and records what the model reports. Each test sets lines with
 * `rebuildBorders`, then drives borders by direct mouse or key calls. It checks border positions,
 * the overlay's bounds and the sorted lists the model receives. Counts start from zero after each
 * `setLines`, so only the action under test is counted.
 */
#include "GuiTestSupport.h"
#include "support/RecordingView.h"
#include "support/TestSupport.h"
#include "support/SliceBuilders.h"
#include "ui/MainContentComponent.h"
#include "ui/Palette.h"
#include "ui/UiTestHelpers.h"

namespace trevix::test
{

namespace
{
    // Presses a line at a point of the overlay and drags it to other points of the overlay.
    struct LineDrag
    {
        // `down` is the press point in the line's own coordinates, found by subtracting the line's
        // position from a point given in overlay coordinates.
        LineDrag (GridBorderComponent& l, juce::Point<int> at, juce::ModifierKeys modifiers = {})
            : line (l), down ((at - l.getPosition()).toFloat())
        {
            line.mouseDown (makeMouseEvent (line, down, down, withButton (modifiers)));
        }

        // Every drag event carries the original press point as its mouse-down position, so the
        // border sees one continuous drag from `down`.
        void to (juce::Point<int> at, juce::ModifierKeys modifiers = {})
        {
            auto local = (at - line.getPosition()).toFloat();
            line.mouseDrag (makeMouseEvent (line, local, down, withButton (modifiers)));
        }

        // Adds the left-button flag to whatever modifiers are given, so Alt and others still
        // arrive as a left-button press or drag.
        static juce::ModifierKeys withButton (juce::ModifierKeys m)   { return m.withFlags (juce::ModifierKeys::leftButtonModifier); }

        GridBorderComponent& line;
        juce::Point<float> down;
    };

    class GridOverlayTest : public ::testing::Test
    {
    protected:
        GridOverlayTest()
        {
            Screen screen;
            screen.uniqueId = 100;
            screen.enabled = true;

            // Four 100 x 100 slices in a 2 x 2 layout: i = 0 gives (50, 50), i = 1 gives (250,
            // 50), i = 2 gives (50, 200) and i = 3 gives (250, 200).
            for (int i = 0; i < 4; ++i)
            {
                const float x = (float) (i % 2) * 200.0f + 50.0f, y = (float) (i / 2) * 150.0f + 50.0f;
                screen.slices.add (trevix::test::makeSlice (i + 1, x, y, x + 100, y + 100));
            }

            trevix::test::storeScreens (model, { screen }, 600, 400);
            editor.getPreview().setupChanged();
            editor.setGridMode (true);
            // The listener is added after setup, so building the editor and entering grid mode are
            // not counted.
            model.addListener (&counter);
        }

        // `counter` is destroyed before `editor`, which owns the model, so it must leave the
        // model's listeners first.
        ~GridOverlayTest() override
        {
            model.removeListener (&counter);
        }

        void setLines (juce::Array<int> xs, juce::Array<int> ys)
        {
            GridLines lines;
            lines.x = xs;
            lines.y = ys;
            // Rebuilds the borders directly without going through the model; the clear then drops
            // anything that reported.
            grid.rebuildBorders (lines);
            counter.calls.clear();
        }

        // Centres on the canvas, in list order.
        juce::Array<int> centres (const juce::OwnedArray<GridBorderComponent>& borders)
        {
            juce::Array<int> result;

            // A border's centre is relative to the overlay, so the overlay's x or y is added to
            // give a canvas position.
            for (auto* b : borders)
                result.add ((b->isVertical() ? grid.getX() : grid.getY()) + b->getCentre());

            return result;
        }

        bool anyHighlighted()
        {
            for (auto* borders : { &grid.getXBorders(), &grid.getYBorders() })
                for (auto* b : *borders)
                    if (b->isHighlighted())
                        return true;

            return false;
        }

        // Declared first so the temporary home exists before the editor is built and is removed
        // only after it is gone.
        trevix::test::ScopedTempHome home;
        MainContentComponent editor;
        SequenceModel& model = editor.getModel();
        ResizableGridComponent& grid = editor.getGridOverlay();
        trevix::test::RecordingView counter;
    };
}

TEST_F (GridOverlayTest, FollowsTheSequencesGridAndSpansItsOuterLines)
{
    const auto lines = model.getGrid();
    ASSERT_FALSE (lines.x.isEmpty());
    ASSERT_FALSE (lines.y.isEmpty());
    EXPECT_EQ (centres (grid.getXBorders()), lines.x);
    EXPECT_EQ (centres (grid.getYBorders()), lines.y);

    setLines ({ 100, 300, 500 }, { 40, 360 });
    // Outer lines at x 100..500 and y 40..360 give 84 = 100 - 16 and 432 = 400 + 32, so the
    // overlay reaches 16 px past each outer line.
    EXPECT_EQ (grid.getBounds(), juce::Rectangle<int> (84, 24, 432, 352));

    for (auto* b : grid.getXBorders())
        EXPECT_EQ (b->getHeight(), grid.getHeight());

    for (auto* b : grid.getYBorders())
        EXPECT_EQ (b->getWidth(), grid.getWidth());

    // An empty grid leaves the lines as they are.
    setLines ({}, {});
    EXPECT_EQ (centres (grid.getXBorders()), juce::Array<int> ({ 100, 300, 500 }));
}

TEST_F (GridOverlayTest, DeleteRemovesTheSelectedLineDownToTwoPerAxis)
{
    struct Case
    {
        const char* name;
        int vertical;             // lines on the x axis
        int keyCode;
        juce::ModifierKeys mods;
        bool select;
        int verticalAfter;
        bool reported;
    };

    const Case cases[] = {
        { "Delete with three",      3, juce::KeyPress::deleteKey, {}, true, 2, true },
        { "Backspace with three",   3, 8, {}, true, 2, true },
        { "Delete with two",        2, juce::KeyPress::deleteKey, {}, true, 2, true },
        { "Ctrl+Delete",            3, juce::KeyPress::deleteKey, juce::ModifierKeys::ctrlModifier, true, 3, false },
        { "Shift+Delete",           3, juce::KeyPress::deleteKey, juce::ModifierKeys::shiftModifier, true, 3, false },
        { "Alt+Backspace",          3, 8, juce::ModifierKeys::altModifier, true, 3, false },
        { "nothing selected",       3, juce::KeyPress::deleteKey, {}, false, 3, false },
        { "another key",            3, 'x', {}, true, 3, false },
    };

    for (auto& c : cases)
    {
        setLines (c.vertical == 3 ? juce::Array<int> { 300, 100, 500 } : juce::Array<int> { 100, 500 }, { 40, 360 });

        if (c.select)
            grid.getXBorders()[0]->setHighlighted (true);    // as the mouse entering it

        EXPECT_EQ (grid.getSelectedBorder() != nullptr, c.select) << c.name;
        // In every case the key is reported as unused, whether or not a line was deleted.
        EXPECT_FALSE (grid.keyPressed (juce::KeyPress (c.keyCode, c.mods, 0), &editor)) << c.name;

        EXPECT_EQ (grid.getXBorders().size(), c.verticalAfter) << c.name;
        EXPECT_EQ (counter.count ("sequence"), c.reported ? 1 : 0) << c.name;

        if (c.reported)
        {
            EXPECT_EQ (grid.getSelectedBorder(), nullptr) << c.name;
            EXPECT_FALSE (anyHighlighted()) << c.name;    // a refused Delete leaves nothing looking selected
            EXPECT_EQ (model.getGrid().x, juce::Array<int> ({ 100, 500 })) << c.name;
        }
    }
}

TEST_F (GridOverlayTest, DragMovesALineAcrossItsAxisOnlyAndReportsSortedPositions)
{
    setLines ({ 300, 100, 500 }, { 40, 360 });
    auto* line = grid.getXBorders()[0];    // at 300
    const int y = line->getY();
    const auto origin = grid.getPosition();

    // The press is at canvas x 300; the drag to 340 also moves 80 px down, and only the x part may
    // take effect.
    LineDrag drag (*line, { 300 - origin.x, 100 });
    drag.to ({ 340 - origin.x, 180 });    // diagonally

    EXPECT_EQ (line->getY(), y);
    EXPECT_EQ (grid.getX() + line->getCentre(), 340);
    EXPECT_EQ (counter.count ("sequence"), 1);
    EXPECT_EQ (model.getGrid().x, juce::Array<int> ({ 100, 340, 500 }));

    // Its own report did not rebuild the lines.
    EXPECT_EQ (grid.getXBorders()[0], line);

    // Past the other lines: the report is still sorted.
    drag.to ({ 560 - origin.x, 100 });
    // At 560 the line has passed the outer line at 500, yet the model still gets the list in
    // ascending order.
    EXPECT_EQ (model.getGrid().x, juce::Array<int> ({ 100, 500, 560 }));
}

TEST_F (GridOverlayTest, DraggingTheOuterLineOutWidensTheOverlayAndKeepsTheOthersInPlace)
{
    setLines ({ 100, 300, 500 }, { 40, 360 });
    auto* leftmost = grid.getXBorders()[0];
    const auto before = grid.getBounds();

    LineDrag drag (*leftmost, { 100 - grid.getX(), 200 - grid.getY() });
    // Drag points stay in overlay coordinates as they were at the press, because the overlay moves
    // during the drag. Moving from 100 to 30 shifts the overlay 70 px left and widens it by 70.
    drag.to ({ 30 - before.getX(), 200 - before.getY() });

    EXPECT_EQ (grid.getX(), before.getX() - 70);
    EXPECT_EQ (grid.getWidth(), before.getWidth() + 70);
    EXPECT_EQ (centres (grid.getXBorders()), juce::Array<int> ({ 30, 300, 500 }));
    EXPECT_EQ (centres (grid.getYBorders()), juce::Array<int> ({ 40, 360 }));

    for (auto* b : grid.getYBorders())
        EXPECT_EQ (b->getWidth(), grid.getWidth());
}

TEST_F (GridOverlayTest, AltDragLeavesOneCopyPerPress)
{
    setLines ({ 100, 500 }, { 40, 360 });
    auto* line = grid.getXBorders()[0];
    const auto origin = grid.getPosition();
    const juce::ModifierKeys alt (juce::ModifierKeys::altModifier);

    {
        // Each drag ends when its scope ends, with no release sent; the press alone decides
        // whether a copy is made.
        LineDrag drag (*line, { 100 - origin.x, 200 }, alt);
        drag.to ({ 130 - origin.x, 200 }, alt);
        drag.to ({ 160 - origin.x, 200 }, alt);
    }

    EXPECT_EQ (grid.getXBorders().size(), 3);
    EXPECT_EQ (model.getGrid().x, juce::Array<int> ({ 100, 160, 500 }));

    {
        // `line` now sits at 160. The copy stayed at 100 and the pressed border moved, so this
        // press makes a copy at 160.
        LineDrag drag (*line, { 160 - grid.getX(), 200 }, alt);
        drag.to ({ 220 - grid.getX(), 200 }, alt);
    }

    EXPECT_EQ (model.getGrid().x, juce::Array<int> ({ 100, 160, 220, 500 }));

    // Without Alt, no copy.
    {
        LineDrag drag (*line, { 220 - grid.getX(), 200 });
        drag.to ({ 250 - grid.getX(), 200 });
    }

    EXPECT_EQ (model.getGrid().x, juce::Array<int> ({ 100, 160, 250, 500 }));
}

TEST_F (GridOverlayTest, LinesOnOneAxisOnlyAreNeitherLaidOutNorReported)
{
    setLines ({ 100, 300 }, { 40, 360 });
    const auto before = grid.getBounds();
    const auto stored = model.getGrid();

    GridLines oneAxis;
    oneAxis.x = { 150, 250 };
    grid.rebuildBorders (oneAxis);
    // Only x lines were given, so neither the layout nor a report may happen.
    grid.bordersChanged (true);

    EXPECT_EQ (grid.getBounds(), before);
    EXPECT_EQ (counter.count ("sequence"), 0);
    EXPECT_EQ (model.getGrid().x, stored.x);

    for (auto* b : grid.getXBorders())
        EXPECT_EQ (b->getHeight(), 1);    // never given a length: nothing drawn
}

TEST_F (GridOverlayTest, HoverSelectsAndHighlightsOneLineAtATime)
{
    setLines ({ 100, 300 }, { 40, 360 });
    auto* a = grid.getXBorders()[0];
    auto* b = grid.getYBorders()[1];

    // Entering a border selects it, highlights it and moves it to the overlay's front.
    a->mouseEnter (makeMouseEvent (*a, { 16.0f, 50.0f }));
    EXPECT_EQ (grid.getSelectedBorder(), a);
    EXPECT_EQ (a->getLineColour(), Palette::highlight);
    EXPECT_EQ (grid.getChildren().getLast(), a);

    b->mouseEnter (makeMouseEvent (*b, { 50.0f, 16.0f }));
    EXPECT_EQ (grid.getSelectedBorder(), b);
    EXPECT_FALSE (a->isHighlighted());
    // Entering another border clears the first one's highlight and restores its usual colour.
    EXPECT_EQ (a->getLineColour(), Palette::lightBlue);
}

TEST (ResizableGridComponent, MouseOutsideAZoomportGoesNowhere)
{
    // The overlay stands alone, not inside an editor. Press, drag and release must return without
    // effect, and reaching `SUCCEED` is the whole check.
    ResizableGridComponent grid;
    auto e = makeMouseEvent (grid, { 5.0f, 5.0f });
    grid.mouseDown (e);
    grid.mouseDrag (e);
    grid.mouseUp (e);
    SUCCEED();
}

} // namespace trevix::test
