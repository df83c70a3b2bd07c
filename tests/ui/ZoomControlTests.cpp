/*
 * Tests ZoomControlComponent, the toolbar that drives a ZoomportComponent, together with its
 * ZoomValueComponent text box. Typing a percentage and pressing Return sets the zoomport's scale,
 * and zoom changes from the wheel or the fit button write the truncated percentage back into the
 * box. The hand button and the zoomport's pan mode mirror each other. Destroying the toolbar
 * clears the zoomport callbacks it had set. The fixture fits a 300 × 200 canvas in a 400 × 300
 * zoomport at scale 1, and enter() types into the box as a user would; a final test checks where
 * MainContentComponent places the toolbar.
 */
#include "ui/ZoomControlComponent.h"
#include "ui/MainContentComponent.h"
#include "support/TestSupport.h"
#include "GuiTestSupport.h"
#include "UiTestHelpers.h"

namespace trevix::test
{

namespace
{
    class ZoomControlTest : public ::testing::Test
    {
    protected:
        // The canvas is sized before setContent, and the fit runs only after the toolbar exists,
        // so the box already shows the fitted "100%" that the first test asserts.
        void SetUp() override
        {
            // 400 / 300 × 0.75: the fit is scale 1.
            zoomport.setSize (400, 300);
            auto content = std::make_unique<ZoomableComponent>();
            content->setSize (300, 200);
            // A raw pointer is kept because the zoomport owns the canvas after setContent.
            canvas = content.get();
            zoomport.setContent (std::move (content));

            toolbar = std::make_unique<ZoomControlComponent> (&zoomport);
            toolbar->setSize (150, 50);
            zoomport.zoomToFit (1.0f);
        }

        void TearDown() override
        {
            // The toolbar goes first because it refers to the zoomport. The timer is stopped in
            // case a pan fling is still running when the test ends.
            toolbar.reset();
            zoomport.stopTimer();
        }

        float scale() const                 { return ZoomportComponent::getScale (canvas->getTransform()); }
        FlatTextEditor& box()               { return toolbar->getZoomValue().getEditor(); }
        juce::String shown()                { return box().editor.getText(); }

        // Types over the whole text of the box, as after a click into it, then Return.
        void enter (const juce::String& keys)
        {
            // Selecting all first makes the typed keys replace the old text instead of adding to
            // it.
            box().editor.selectAll();

            if (keys.isEmpty())
                box().editor.keyPressed (juce::KeyPress (juce::KeyPress::backspaceKey));

            for (auto c : keys)
                box().editor.keyPressed (juce::KeyPress ((int) c, {}, c));

            box().editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
            // Messages are drained after Return so the check sees the box's state after the entry
            // has been handled.
            drainMessages();
        }

        // The zoomport is declared first so it is destroyed after the toolbar that refers to it.
        ZoomportComponent zoomport;
        ZoomableComponent* canvas = nullptr;
        std::unique_ptr<ZoomControlComponent> toolbar;
    };
}

TEST_F (ZoomControlTest, TheBoxSetsTheScaleAndShowsIt)
{
    ASSERT_FLOAT_EQ (scale(), 1.0f);
    ASSERT_EQ (shown(), "100%");

    struct Case { const char* keys; float scale; const char* shown; };
    // The cases run in order on the same fixture. An entry that is rejected keeps the previous
    // scale (0.75 from "75%") and leaves the typed text unchanged; "1%5" gives 15% because percent
    // signs are dropped, and "a2b5c" leaves only "25".
    const Case cases[] = {
        { "150",    1.5f,  "150%" },
        { "105",    1.05f, "105%" },       // the scale comes back a hair below 1.05
        { "53",     0.53f, "53%" },
        { "1%5",    0.15f, "15%" },
        { "75%",    0.75f, "75%" },
        { "0",      0.75f, "0" },          // nothing: the typed text stays
        { "",       0.75f, "" },
        { "200000", 0.75f, "200000" },     // above the zoomport's limit
        { "a2b5c",  0.25f, "25%" },        // letters do not get in
    };

    for (auto& c : cases)
    {
        enter (c.keys);
        EXPECT_NEAR (scale(), c.scale, 1e-5f) << c.keys;
        EXPECT_EQ (shown(), c.shown) << c.keys;
    }
}

// The shown percentage is scale × 100 cut down to an integer, not rounded: 0.999 gives 99 and
// 12.345 gives 1234. The 1.05 case still expects "105%", not "104%".
TEST (ZoomValueComponent, PercentagesAreTruncated)
{
    ZoomValueComponent value;
    value.setSize (60, 26);

    struct Case { float scale; const char* shown; };
    for (auto c : { Case { 1.0f, "100%" }, Case { 0.5625f, "56%" }, Case { 0.999f, "99%" }, Case { 12.345f, "1234%" },
                    Case { 1.05f, "105%" }, Case { 2.34f, "234%" }, Case { 1000.0f, "100000%" } })
    {
        value.showScale (c.scale);
        EXPECT_EQ (value.getEditor().editor.getText(), c.shown) << c.scale;
    }

    EXPECT_FLOAT_EQ (ZoomValueComponent::parseScale ("%1%5%"), 0.15f);
    // An empty text parses to 0, which the box treats as no entry (see the "0" case above).
    EXPECT_FLOAT_EQ (ZoomValueComponent::parseScale (""), 0.0f);
}

TEST_F (ZoomControlTest, AWheelZoomRewritesTheBox)
{
    // A vertical wheel delta of 50/256 zooms in, and the box must then show the integer part of
    // the new scale × 100.
    juce::MouseWheelDetails wheel { 0.0f, 50.0f / 256.0f, false, false, false };
    zoomport.mouseWheelMove (trevix::test::makeMouseEvent (zoomport, { 200.0f, 150.0f }), wheel);

    ASSERT_GT (scale(), 1.0f);
    EXPECT_EQ (shown(), juce::String ((int) (scale() * 100.0f)) + "%");
}

TEST_F (ZoomControlTest, FitButtonRefitsAsAtStart)
{
    // Zooming to 300% first shows that the fit button really changes the scale back to the fitted
    // value.
    zoomport.setZoom (3.0f);
    ASSERT_EQ (shown(), "300%");

    toolbar->getFitButton().triggerClick();
    drainMessages();
    EXPECT_FLOAT_EQ (scale(), 1.0f);
    EXPECT_EQ (shown(), "100%");
}

TEST_F (ZoomControlTest, HandButtonAndPanModeFollowEachOther)
{
    auto& hand = toolbar->getHandButton();

    // What the space bar does, down and up.
    zoomport.setPanMode (true);
    EXPECT_TRUE (hand.getToggleState());
    zoomport.setPanMode (false);
    EXPECT_FALSE (hand.getToggleState());

    hand.triggerClick();
    drainMessages();
    EXPECT_TRUE (zoomport.isPanMode());
    EXPECT_TRUE (hand.getToggleState());

    hand.triggerClick();
    drainMessages();
    EXPECT_FALSE (zoomport.isPanMode());
}

TEST_F (ZoomControlTest, LayoutHasNoNegativeSize)
{
    auto& value = toolbar->getZoomValue();
    // In the 150 × 50 toolbar the 26-pixel-high controls sit at y = (50 − 26) / 2 = 12.
    EXPECT_EQ (value.getBounds(), juce::Rectangle<int> (10, 12, 60, 26));
    EXPECT_EQ (toolbar->getFitButton().getBounds(), juce::Rectangle<int> (105, 12, 10, 26));
    EXPECT_EQ (toolbar->getHandButton().getBounds(), juce::Rectangle<int> (125, 12, 10, 26));

    // The magnifier ends 12 px before the box's right edge, one pixel above its top.
    EXPECT_EQ (value.getIcon().getBounds(), juce::Rectangle<int> (40, -1, 8, 26));
    EXPECT_EQ (value.getEditor().getBounds(), juce::Rectangle<int> (0, 0, 40, 26));

    // The sizes include zero and sizes too small for the controls. Every child and the inner
    // editor must keep a width and height of at least 0.
    for (auto size : { juce::Point<int> (0, 0), juce::Point<int> (25, 22), juce::Point<int> (103, 50) })
    {
        toolbar->setSize (size.x, size.y);

        for (auto* c : { (juce::Component*) &value, (juce::Component*) &value.getIcon(), (juce::Component*) &value.getEditor(),
                         (juce::Component*) &value.getEditor().editor,
                         (juce::Component*) &toolbar->getFitButton(), (juce::Component*) &toolbar->getHandButton() })
        {
            EXPECT_GE (c->getWidth(), 0) << size.toString();
            EXPECT_GE (c->getHeight(), 0) << size.toString();
        }
    }
}

TEST_F (ZoomControlTest, ClearsTheZoomportCallbacksWhenDestroyed)
{
    // After the toolbar is destroyed, its callbacks must be gone. The zoom and pan calls that
    // follow would otherwise reach a deleted toolbar.
    toolbar.reset();
    EXPECT_EQ (zoomport.onZoomChanged, nullptr);
    EXPECT_EQ (zoomport.onPanModeChanged, nullptr);

    zoomport.setZoom (2.0f);
    zoomport.setPanMode (true);
    zoomport.setPanMode (false);
}

TEST (MainContentComponent, ZoomToolbarSitsAboveTheCanvasAndShowsTheFit)
{
    // The temporary home and the fixture copied into its documents folder give
    // MainContentComponent a known set of files to open.
    trevix::test::ScopedTempHome home;
    auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    trevix::test::getFixture ("demo-home/Documents/Vellura Studio").copyDirectoryTo (documents.getChildFile ("Vellura Studio"));

    MainContentComponent content;
    content.setSize (1000, 700);

    auto& toolbar = content.getZoomControl();
    // The toolbar must be the second child.
    EXPECT_EQ (content.getChildComponent (1), &toolbar);
    EXPECT_EQ (toolbar.getBounds(), MainContentComponent::computeLayout (1000, 700,
                   juce::LookAndFeel::getDefaultLookAndFeel().getDefaultMenuBarHeight()).zoomControl);
    auto& box = toolbar.getZoomValue().getEditor().editor;
    // The fit here is not a whole percentage, so the box shows the truncated value of the
    // preview's parent transform.
    EXPECT_EQ (box.getText(), juce::String ((int) (ZoomportComponent::getScale (
                                  content.getPreview().getParentComponent()->getTransform()) * 100.0f)) + "%");

    // From a fitted scale that is no round number, an entered one shows as typed.
    for (auto typed : { "150", "33", "1000", "7" })
    {
        // Each typed value must show exactly as typed plus "%", with no rounding artefact from the
        // earlier fitted scale.
        box.setText (typed);
        box.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        drainMessages();
        EXPECT_EQ (box.getText(), typed + juce::String ("%"));
    }
}

} // namespace trevix::test
