/*
 * Tests the Preview, which builds one SliceButton per slice of the screens stored in the model and
 * stacks the buttons on the editor's canvas inside the zoomport. Clicks and dragged rectangles
 * toggle slices in the current step. Rectangle modifiers choose whether slices are added, removed
 * or switched on and off, and invertStep flips the step. The PreviewTest fixture owns a full
 * editor, and a RecordingView listening on the model counts notifications. load writes the screens
 * and then calls setupChanged, because the buttons are rebuilt only when the preview is told. The
 * last test compares every painted pixel against a stored reference picture.
 */
#include "GuiTestSupport.h"
#include "support/RecordingView.h"
#include "support/SliceBuilders.h"
#include "support/TestSupport.h"
#include "ui/MainContentComponent.h"
#include "ui/Palette.h"
#include "ui/UiTestHelpers.h"

#include <functional>

namespace trevix::test
{

namespace
{
    // Slices 1 and 2 side by side, 3 switched off, 4 on a hidden screen.
    juce::Array<Screen> standardSetup()
    {
        // Clicks at x 150 land on slice 2 and at x 250 on slice 3. Slice 4 lies on screen 200,
        // which is not shown.
        return { makeScreen (100, true, { makeSquare (1, 0, 0), makeSquare (2, 100, 0), makeSquare (3, 200, 0, 100, false) }),
                 makeScreen (200, false, { makeSquare (4, 300, 0) }) };
    }

    // The preview on the canvas of the editor's main component, over a model of a temporary home.
    class PreviewTest : public ::testing::Test
    {
    protected:
        PreviewTest()
        {
            // The view records every model notification from here on. The destructor removes it
            // before the members are destroyed.
            model.addListener (&view);
        }

        ~PreviewTest() override
        {
            model.removeListener (&view);
        }

        void load (const juce::Array<Screen>& screens, int width = 400, int height = 200)
        {
            // Stores the screens along with the canvas size, which becomes the preview's bounds.
            trevix::test::storeScreens (model, screens, width, height);
            preview->setupChanged();
        }

        void showOnDesktop()
        {
            editor.setVisible (true);
            // clickAt needs the editor on the desktop.
            editor.addToDesktop (0);
        }

        // The canvas is the preview plus its margin, fitted to three quarters of the view's width.
        float fittedScale() const
        {
            // For example, if the zoomport is W wide and the preview 400 wide, the scale is W /
            // (400 + 2 * margin) * 0.75.
            return (float) zoomport.getWidth() / (float) (preview->getWidth() + 2 * CanvasContainer::margin) * 0.75f;
        }

        // Returns nullptr when no button carries the id. The tests dereference the result
        // directly.
        SliceButton* button (juce::int64 id)
        {
            for (auto* b : preview->getButtons())
                if (b->getUniqueId() == id)
                    return b;

            return nullptr;
        }

        juce::Array<juce::int64> buttonIds()
        {
            juce::Array<juce::int64> result;

            for (auto* b : preview->getButtons())
                result.add (b->getUniqueId());

            return result;
        }

        bool isSliceEnabled (juce::int64 id)                { return trevix::test::isSliceEnabled (model, id); }
        int countOf (Achievements::Index achievement)       { return trevix::test::achievementCount (model, achievement); }

        // Drags a selection rectangle on the zoomport over an area given in preview pixels.
        void dragRectangle (juce::Rectangle<float> area, int modifierFlags)
        {
            // Preview points are mapped into zoomport coordinates, so the drag goes through the
            // canvas's zoom transform.
            auto from = zoomport.getLocalPoint (preview, area.getTopLeft());
            auto to = zoomport.getLocalPoint (preview, area.getBottomRight());
            juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);

            zoomport.mouseDown (makeMouseEvent (zoomport, from, from, left));
            zoomport.mouseDrag (makeMouseEvent (zoomport, to, from, left));
            // Only the release carries modifierFlags, and the tests show that this alone chooses
            // the rectangle's action.
            zoomport.mouseUp (makeMouseEvent (zoomport, to, from, left.withFlags (modifierFlags)));
        }

        trevix::test::ScopedTempHome home;
        MainContentComponent editor;
        // These references are initialised from editor, so editor has to be declared above them.
        SequenceModel& model = editor.getModel();
        ZoomportComponent& zoomport = editor.getZoomport();
        Preview* preview = &editor.getPreview();
        juce::Component* canvas = preview->getParentComponent();
        RecordingView view;
    };
}

//==============================================================================
TEST_F (PreviewTest, BuildsOneButtonPerSliceWithTheFirstOnTop)
{
    // 1, 2 and 3 overlap around (55, 55); only 2 and 3 around (80, 80).
    load ({ makeScreen (100, true, { makeSquare (1, 0, 0, 60), makeSquare (2, 50, 0) }),
            makeScreen (200, true, { makeSquare (3, 0, 50) }),
            makeScreen (300, false, { makeSquare (4, 200, 0) }) });

    // Buttons follow slice order, but the children are in reverse. The first slice is therefore
    // the last child, which is frontmost.
    EXPECT_EQ (buttonIds(), juce::Array<juce::int64> ({ 1, 2, 3, 4 }));
    EXPECT_EQ (preview->getChildren(), juce::Array<juce::Component*> ({ button (4), button (3), button (2), button (1) }));
    EXPECT_FALSE (button (4)->isVisible());
    EXPECT_TRUE (button (3)->isVisible());

    EXPECT_EQ (preview->getBounds(), juce::Rectangle<int> (0, 0, 400, 200));

    // Every button spans the whole preview, so the slice's shape, not the button's bounds, decides
    // which button is hit.
    for (auto* b : preview->getButtons())
        EXPECT_EQ (b->getBounds(), preview->getLocalBounds());

    EXPECT_FLOAT_EQ (ZoomportComponent::getScale (canvas->getTransform()), fittedScale());

    // All of slices 1, 2 and 3 contain (55, 55), and the first slice, 1, wins.
    EXPECT_EQ (preview->getComponentAt (55, 55), button (1));
    EXPECT_EQ (preview->getComponentAt (80, 80), button (2));
    EXPECT_EQ (preview->getComponentAt (250, 50), nullptr);    // hidden screen

    showOnDesktop();
    clickAt (*preview, { 55, 55 });
    clickAt (*preview, { 80, 80 });
    clickAt (*preview, { 250, 50 });
    // The click on the hidden screen added nothing.
    EXPECT_EQ (model.getCurrentStepSlices(), SliceIdList ({ 1, 2 }));

    // A new setup replaces every button.
    load ({ makeScreen (100, true, { makeSquare (9, 0, 0) }) });
    EXPECT_EQ (buttonIds(), juce::Array<juce::int64> ({ 9 }));
    // The child count of one shows that the old buttons were removed, not just hidden.
    EXPECT_EQ (preview->getNumChildComponents(), 1);
}

TEST_F (PreviewTest, AClickTogglesTheSliceInTheCurrentStepAndIsCounted)
{
    load (standardSetup());
    model.setCurrentStep (2);
    model.setCurrentStepSlices ({ 77 });    // no button carries it
    showOnDesktop();

    clickAt (*preview, { 150, 50 });
    EXPECT_EQ (model.getCurrentStepSlices(), SliceIdList ({ 2 }));
    EXPECT_TRUE (button (2)->getToggleState());
    // Only the current step, 2, was changed; step 0 is untouched.
    EXPECT_TRUE (model.getStepSlices (0, 0).isEmpty());

    clickAt (*preview, { 150, 50 });
    EXPECT_TRUE (model.getCurrentStepSlices().isEmpty());
    EXPECT_FALSE (button (2)->getToggleState());

    EXPECT_EQ (countOf (Achievements::puttingInTheWork), 2);
    EXPECT_EQ (countOf (Achievements::maybeYesMaybeNo), 1);    // the same slice twice
}

TEST_F (PreviewTest, ClickingASwitchedOffSliceDropsEverySwitchedOffSlice)
{
    load (standardSetup());
    model.setCurrentStepSlices ({ 3, 1 });
    showOnDesktop();

    // Slice 3 is switched off. Clicking it removes it, and the click counts once.
    clickAt (*preview, { 250, 50 });
    EXPECT_EQ (model.getCurrentStepSlices(), SliceIdList ({ 1 }));
    EXPECT_FALSE (button (3)->getToggleState());
    EXPECT_EQ (countOf (Achievements::puttingInTheWork), 1);
}

TEST_F (PreviewTest, TheClickedSliceOutlivesAViewThatRebuildsTheButtons)
{
    load (standardSetup());
    // Rebuilding on every step notification destroys the clicked button during its own click. The
    // second click must still toggle the slice back and be counted as the same slice.
    view.onStep = [this] { preview->setupChanged(); };
    showOnDesktop();

    clickAt (*preview, { 150, 50 });
    clickAt (*preview, { 150, 50 });

    EXPECT_TRUE (model.getCurrentStepSlices().isEmpty());
    EXPECT_EQ (countOf (Achievements::maybeYesMaybeNo), 1);
}

// The step starts as {1, 2, 77, 2}. Plain removes both copies of 2 and adds 4, but not the
// switched-off 3: {1, 77, 4}. Ctrl only removes and Shift only adds, and 2 is not added again. Alt
// leaves the step alone and switches each hit slice.
TEST_F (PreviewTest, RectangleModifiers)
{
    using MK = juce::ModifierKeys;

    struct Case
    {
        const char* name;
        int modifiers;
        SliceIdList step;
        bool switches;
    };

    // The rectangle covers 2 (lit twice), 3 (switched off) and 4 (hidden screen).
    const Case cases[] = {
        { "plain",      0,                                         { 1, 77, 4 },       false },
        { "ctrl",       MK::ctrlModifier,                          { 1, 77 },          false },
        { "shift",      MK::shiftModifier,                         { 1, 2, 77, 2, 4 }, false },
        { "ctrl+shift", MK::ctrlModifier | MK::shiftModifier,      { 1, 77 },          false },
        { "alt",        MK::altModifier,                           { 1, 2, 77, 2 },    true },
        { "alt+ctrl",   MK::altModifier | MK::ctrlModifier,        { 1, 2, 77, 2 },    true },
        { "alt+shift",  MK::altModifier | MK::shiftModifier,       { 1, 2, 77, 2 },    true },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        load (standardSetup());
        model.setCurrentStepSlices ({ 1, 2, 77, 2 });
        view.calls.clear();

        // In preview pixels this spans x 150 to 350 and y 20 to 80.
        dragRectangle ({ 150.0f, 20.0f, 200.0f, 60.0f }, c.modifiers);

        EXPECT_EQ (model.getCurrentStepSlices(), c.step);
        EXPECT_EQ (view.count ("step"), 1);    // the step is written even when unchanged
        // Alt sends one enabled notification for each of 2, 3 and 4, turning 2 and 4 off and 3 on.
        EXPECT_EQ (view.count ("enabled"), c.switches ? 3 : 0);
        EXPECT_TRUE (isSliceEnabled (1));
        EXPECT_EQ (isSliceEnabled (2), ! c.switches);
        EXPECT_EQ (isSliceEnabled (3), c.switches);
        EXPECT_EQ (isSliceEnabled (4), ! c.switches);
        // Button 3 shows as disabled exactly when slice 3 is switched off.
        EXPECT_EQ (button (3)->isDisabled(), ! c.switches);
    }
}

// Only the triangle's bounding box counts, and touching an edge is not enough. For the cell at
// (199, 199), x + y = 398 is past the hypotenuse at 300, so it lies outside the triangle, yet the
// slice is taken.
TEST_F (PreviewTest, RectanglesTakeSlicesWhoseBoxesTheyCross)
{
    // A triangle filling the upper-left half of the box (100, 100) - (200, 200).
    Slice triangle;
    triangle.uniqueId = 10;
    using P = juce::Point<float>;
    triangle.inputRect.add (P (100.0f, 100.0f), P (200.0f, 100.0f), P (100.0f, 200.0f));
    load ({ makeScreen (100, true, { triangle }) }, 400, 300);

    const std::pair<juce::Rectangle<int>, bool> cases[] = {
        { { 200, 100, 50, 50 }, false },    // touches the right edge
        { {  50, 100, 50, 50 }, false },    // the left edge
        { { 100,  50, 50, 50 }, false },    // the top edge
        { { 100, 200, 50, 50 }, false },    // the bottom edge
        { { 180, 180, 40, 40 }, true },     // crosses the box, misses the triangle
        { { 199, 199,  1,  1 }, true },
    };

    for (auto& [area, taken] : cases)
    {
        model.setCurrentStepSlices ({});
        // Called directly with the preview as source and no modifiers, so each case acts as a
        // plain rectangle on an emptied step.
        preview->mouseActionPerformed (preview, area, 0);
        EXPECT_EQ (model.getCurrentStepSlices(), taken ? SliceIdList ({ 10 }) : SliceIdList()) << area.toString();
    }
}

TEST_F (PreviewTest, AltRectangleWorksFromWhatItHit)
{
    // Every switch rebuilds the buttons under the rectangle's feet.
    load (standardSetup());
    view.onEnabled = [this] { preview->setupChanged(); };
    model.setCurrentStepSlices ({ 2 });

    // This covers x 20 to 280, so 1 and 2 are switched off and 3 on. Each switch rebuilds the
    // buttons, but every hit is still handled.
    dragRectangle ({ 20.0f, 20.0f, 260.0f, 60.0f }, juce::ModifierKeys::altModifier);

    EXPECT_FALSE (isSliceEnabled (1));
    EXPECT_FALSE (isSliceEnabled (2));
    EXPECT_TRUE (isSliceEnabled (3));
    EXPECT_EQ (model.getCurrentStepSlices(), SliceIdList ({ 2 }));
    EXPECT_EQ (buttonIds(), juce::Array<juce::int64> ({ 1, 2, 3, 4 }));
    EXPECT_TRUE (button (1)->isDisabled());
    EXPECT_FALSE (button (3)->isDisabled());
}

TEST_F (PreviewTest, AltRectangleReadsEachSwitchAfterTheLastOne)
{
    // The same id on two screens: the second hit sees the first one's switch and undoes it.
    load ({ makeScreen (100, true, { makeSquare (5, 0, 0) }),
            makeScreen (200, true, { makeSquare (5, 200, 0), makeSquare (6, 300, 0) }) });

    // Slice 5 on screen 100 is switched off, then 5 on screen 200 reads that and switches it back
    // on, then 6 is switched off. That makes three notifications.
    dragRectangle ({ 20.0f, 20.0f, 360.0f, 60.0f }, juce::ModifierKeys::altModifier);

    EXPECT_TRUE (isSliceEnabled (5));
    EXPECT_FALSE (isSliceEnabled (6));
    EXPECT_EQ (view.count ("enabled"), 3);
}

TEST_F (PreviewTest, APlainRectangleTogglesAnIdOnceForEverySliceCarryingIt)
{
    // The same id on two screens: the first hit drops every occurrence, the second adds it at the end.
    load ({ makeScreen (100, true, { makeSquare (5, 0, 0) }),
            makeScreen (200, true, { makeSquare (5, 200, 0), makeSquare (6, 300, 0) }) });
    model.setCurrentStepSlices ({ 5, 9, 5, 6 });

    // Starting from {5, 9, 5, 6}, the first 5 removes both copies, giving {9, 6}. The second 5
    // appends, giving {9, 6, 5}, and then 6 is removed.
    dragRectangle ({ 20.0f, 20.0f, 360.0f, 60.0f }, 0);

    EXPECT_EQ (model.getCurrentStepSlices(), SliceIdList ({ 9, 5 }));
}

TEST_F (PreviewTest, InvertStepLeavesHiddenAndSwitchedOffSlices)
{
    load (standardSetup());

    model.setCurrentStepSlices ({ 1, 3, 4, 77 });
    // Slice 1 is removed and 2 appended. The switched-off 3, the hidden 4 and 77, which has no
    // button, stay where they are.
    preview->invertStep();
    EXPECT_EQ (model.getCurrentStepSlices(), SliceIdList ({ 3, 4, 77, 2 }));

    model.setCurrentStepSlices ({ 1, 2 });
    preview->invertStep();
    // Slices 3 and 4 are not added by inverting, which leaves the step empty.
    EXPECT_TRUE (model.getCurrentStepSlices().isEmpty());
}

TEST_F (PreviewTest, ASetupWithoutSlicesStillSizesAndFits)
{
    load (standardSetup());
    load ({ makeScreen (100, true, {}) }, 640, 480);

    EXPECT_TRUE (preview->getButtons().isEmpty());
    EXPECT_EQ (preview->getNumChildComponents(), 0);
    EXPECT_EQ (preview->getBounds(), juce::Rectangle<int> (0, 0, 640, 480));
    EXPECT_FLOAT_EQ (ZoomportComponent::getScale (canvas->getTransform()), fittedScale());

    // With no screens and a 0 by 0 size, both invertStep and a rectangle leave the step empty.
    load ({}, 0, 0);
    EXPECT_TRUE (preview->getBounds().isEmpty());
    preview->invertStep();
    preview->mouseActionPerformed (preview, { 0, 0, 10, 10 }, 0);
    EXPECT_TRUE (model.getCurrentStepSlices().isEmpty());
}

TEST_F (PreviewTest, WorksWithoutAnEnclosingZoomport)
{
    // A Preview built on the model alone, with no zoomport above it.
    Preview lonely (&model);
    load (standardSetup());
    lonely.setupChanged();

    EXPECT_EQ (lonely.getButtons().size(), 4);
    EXPECT_EQ (lonely.getBounds(), juce::Rectangle<int> (0, 0, 400, 200));
    // A null source changes nothing. With the preview itself as source, the whole area takes 1, 2
    // and the hidden 4, but not the switched-off 3.
    lonely.mouseActionPerformed (nullptr, { 0, 0, 400, 200 }, 0);
    EXPECT_TRUE (model.getCurrentStepSlices().isEmpty());

    lonely.mouseActionPerformed (&lonely, { 0, 0, 400, 200 }, 0);
    EXPECT_EQ (model.getCurrentStepSlices(), SliceIdList ({ 1, 2, 4 }));
}

TEST_F (PreviewTest, NotificationsRepaintWhatChanged)
{
    auto recorder = std::make_unique<trevix::test::RepaintRecorder>();
    auto& dirty = recorder->dirty;
    // The canvas takes ownership of the recorder, and dirty gathers every area repainted from then
    // on.
    canvas->setCachedComponentImage (recorder.release());

    // Exactly one area, the given one of the preview, was repainted.
    auto repainted = [&] (juce::Rectangle<int> areaInPreview)
    {
        // The expected area is clipped to the preview and mapped into canvas coordinates, the
        // space in which repaints are recorded.
        auto expected = canvas->getLocalArea (preview, areaInPreview.getIntersection (preview->getLocalBounds()));
        auto result = dirty.getNumRectangles() == 1 && dirty.getBounds() == expected;
        dirty.clear();
        return result;
    };

    load (standardSetup());
    EXPECT_TRUE (dirty.containsRectangle (canvas->getLocalArea (preview, preview->getLocalBounds())));
    dirty.clear();

    // A lit slice repaints around itself only; many at once repaint around them all.
    model.setCurrentStepSlices ({ 2 });
    EXPECT_TRUE (repainted (button (2)->getPaintedArea()));

    // Covers slices 1 and 2, so 1 is added and 2 removed. The repaint is the union of both painted
    // areas.
    dragRectangle ({ 20.0f, 20.0f, 160.0f, 60.0f }, 0);
    EXPECT_TRUE (repainted (button (1)->getPaintedArea().getUnion (button (2)->getPaintedArea())));

    // Switching a slice, switching a screen and toggling dots each repaint the whole preview.
    model.setSliceEnabled (1, false, false);
    EXPECT_TRUE (repainted (preview->getLocalBounds()));

    model.setScreenEnabled (200, true);
    EXPECT_TRUE (repainted (preview->getLocalBounds()));

    preview->setShowDots (true);
    EXPECT_TRUE (repainted (preview->getLocalBounds()));

    preview->setShowDots (false);
    // Removing the recorder lets the snapshot paint normally.
    canvas->setCachedComponentImage (nullptr);
    model.setCurrentStepSlices ({ 2 });

    // What is painted then follows the notifications.
    auto image = preview->createComponentSnapshot (preview->getLocalBounds());
    EXPECT_EQ (image.getPixelAt (150, 30), Palette::orange);
    // Slice 4 is on screen 200, which was switched on above. It is unlit, so it paints midBlue.
    EXPECT_EQ (image.getPixelAt (350, 30), Palette::midBlue);
    EXPECT_EQ (image.getPixelAt (50, 30).getAlpha(), 0);    // switched off: dashed outline only
}

TEST_F (PreviewTest, TheCanvasLooksAsItsReferencePicture)
{
    // Every way a slice is drawn, at the fitted zoom and zoomed in with dots:
    // a change to how the canvas paints must leave each pixel as it was.
    auto mask = trevix::test::makeSlice (7, trevix::test::makeRectangle (20, 130, 120, 230),
                                         trevix::test::makeSlice (0, { { 30, 140 }, { 110, 150 }, { 100, 220 },
                                                                       { 60, 200 }, { 25, 215 } }).inputRect);
    auto turned = trevix::test::makeSlice (2, { { 140, 20 }, { 200, 35 }, { 190, 95 }, { 130, 80 } });
    auto notched = trevix::test::makeSlice (3, { { 320, 100 }, { 390, 100 }, { 390, 120 }, { 340, 120 },
                                                 { 340, 170 }, { 320, 170 } });
    auto triangle = trevix::test::makeSlice (5, { { 210, 100 }, { 300, 110 }, { 230, 140 } });
    triangle.enabled = false;

    load ({ makeScreen (100, true, { makeSquare (1, 10, 10), turned, notched, makeSquare (4, 220, 10, 70, false),
                                     triangle, makeSquare (6, 320.3f, 20.6f, 2), mask, makeSquare (8, 60, 60),
                                     trevix::test::makeSlice (9, 10, 236, 390, 236.8f),
                                     trevix::test::makeSlice (10, 250, 150, 390, 230),
                                     trevix::test::makeSlice (11, 140, 160, 200, 225) }),
            makeScreen (200, false, { makeSquare (12, 0, 0, 400) }) },
          400, 240);

    model.setCurrentStepSlices ({ 1, 4, 6, 7, 9, 11 });
    // The hover and pressed states are forced so that their drawing appears in the picture too.
    button (10)->setState (juce::Button::buttonOver);
    button (11)->setState (juce::Button::buttonDown);
    // A fixed zoomport size keeps the picture independent of the window.
    zoomport.setSize (360, 240);

    // The top half shows the fitted zoom, and the bottom half shows the zoomed-in view with dots.
    juce::Image picture (juce::Image::ARGB, 360, 480, true);

    auto paintInto = [&] (int top)
    {
        juce::Graphics g (picture);
        g.reduceClipRegion (0, top, 360, 240);
        g.setOrigin ({ 0, top });
        // This is the same value as Palette::windowBackground.
        g.fillAll (juce::Colour (0xff16222d));
        zoomport.paintEntireComponent (g, false);
    };

    paintInto (0);
    preview->setShowDots (true);
    // zoomAbout takes a zoomport point. Preview point (250, 150) is mapped to the canvas, then
    // shifted by the canvas's position.
    zoomport.zoomAbout (2.9f, canvas->getLocalPoint (preview, juce::Point<float> (250.0f, 150.0f))
                                  + canvas->getPosition().toFloat());
    paintInto (240);

    auto reference = trevix::test::getFixture ("pictures/canvas.png");

    // With this environment variable set, the reference is rewritten from the current picture
    // before the comparison, so the comparison passes.
    if (juce::SystemStats::getEnvironmentVariable ("TREVIX_WRITE_PICTURES", {}).isNotEmpty())
    {
        reference.deleteFile();
        juce::FileOutputStream out (reference);
        ASSERT_TRUE (out.openedOk() && juce::PNGImageFormat().writeImageToStream (picture, out));
    }

    auto expected = juce::ImageFileFormat::loadFrom (reference);
    ASSERT_TRUE (expected.isValid()) << reference.getFullPathName();
    ASSERT_EQ (expected.getBounds(), picture.getBounds());

    int differing = 0;
    juce::Point<int> first;

    for (int y = 0; y < picture.getHeight(); ++y)
    {
        for (int x = 0; x < picture.getWidth(); ++x)
        {
            // differing++ == 0 holds only on the first mismatch, so first keeps that pixel for the
            // message.
            if (picture.getPixelAt (x, y) != expected.getPixelAt (x, y) && differing++ == 0)
                first = { x, y };
        }
    }

    EXPECT_EQ (differing, 0) << "first at " << first.toString();
}

} // namespace trevix::test
