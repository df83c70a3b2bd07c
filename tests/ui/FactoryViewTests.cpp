/*
 * Drives FactoryView inside a full MainContentComponent built on a six-slice screen, checking how
 * folding, control changes and model updates pass between the view and SequenceModel. Opening the
 * view switches grid mode on, and folding it switches it off. A control change writes the whole
 * PatternSettings to the model only while the view is open, and sequenceChanged reads the stored
 * pattern back into the controls without writing. Document changes are caught by comparing the
 * document tree serialised as XML before and after. The focus suite puts the editor on the desktop
 * to check that clicking controls leaves keyboard focus with the editor.
 */
#include "GuiTestSupport.h"
#include "support/TestSupport.h"
#include "support/RecordingContext.h"
#include "support/SliceBuilders.h"
#include "ui/EmbeddedFonts.h"
#include "ui/MainContentComponent.h"

namespace trevix::test
{

namespace
{
    // A 3 x 2 block of 100-pixel slices with 20-pixel gaps, on one screen.
    juce::Array<Screen> blockOfSix()
    {
        Screen screen;
        screen.uniqueId = 100;
        screen.enabled = true;

        for (int i = 0; i < 6; ++i)
        {
            // Column is i % 3 and row is i / 3 on a 120-pixel pitch, so i = 4 gives x = 120, y =
            // 120 and a slice spanning 120 to 220 on both axes; the 100-pixel size leaves the
            // 20-pixel gaps.
            const float x = (float) (i % 3) * 120.0f, y = (float) (i / 3) * 120.0f;
            screen.slices.add (trevix::test::makeSlice (i + 1, x, y, x + 100, y + 100));
        }

        return { screen };
    }

    // Each test gets a fresh temporary home, editor and model with the six slices stored, and the
    // view starts folded.
    class FactoryViewTest : public ::testing::Test
    {
    protected:
        FactoryViewTest()
        {
            // Stores the six slices first, then has the preview rebuild from them with
            // setupChanged.
            trevix::test::storeScreens (model, blockOfSix(), 400, 300);
            editor.getPreview().setupChanged();
        }

        void open()
        {
            // toggleFold animates the size change; cancelling every animation with true moves
            // components to their final bounds at once, so tests can read sizes and positions
            // straight after.
            factory.toggleFold();
            juce::Desktop::getInstance().getAnimator().cancelAllAnimations (true);
        }

        // Any model change alters this XML, so equal strings before and after show that nothing
        // was applied.
        juce::String document()     { return model.getDocument().getTree().toXmlString(); }

        // Members are built in declaration order: the temporary home exists before the editor, and
        // the two references bind only after editor is constructed.
        trevix::test::ScopedTempHome home;
        MainContentComponent editor;
        SequenceModel& model = editor.getModel();
        FactoryView& factory = editor.getFactoryView();
    };
}

// Folded, the view is 30 pixels high and the grid overlay is hidden; each toggle flips grid mode
// in the model, the overlay and the dot on the first preview button together.
TEST_F (FactoryViewTest, OpeningSwitchesGridModeOnAndFoldingOff)
{
    EXPECT_TRUE (factory.isFolded());
    EXPECT_EQ (factory.getHeight(), 30);
    EXPECT_FALSE (editor.getGridOverlay().isVisible());

    open();
    EXPECT_TRUE (model.isGridEnabled());
    EXPECT_TRUE (editor.getGridOverlay().isVisible());
    EXPECT_TRUE (editor.getPreview().getButtons()[0]->isShowingDot());

    factory.toggleFold();
    EXPECT_FALSE (model.isGridEnabled());
    EXPECT_FALSE (editor.getGridOverlay().isVisible());
    EXPECT_FALSE (editor.getPreview().getButtons()[0]->isShowingDot());
}

TEST_F (FactoryViewTest, AChangeWhileFoldedAppliesNothingButSetsTheLabels)
{
    const auto before = document();
    // dontSendNotification changes only the slider's value; the synchronous toggle below runs the
    // change handler, which must refresh both value labels while writing nothing.
    factory.repeatSlider.setValue (3.0, juce::dontSendNotification);
    factory.flipXButton.setToggleState (true, juce::sendNotificationSync);

    EXPECT_EQ (document(), before);
    EXPECT_EQ (factory.repeatValueLabel.getText(), "3");
    // Block was never set, so its label shows its starting value of 1.
    EXPECT_EQ (factory.blockValueLabel.getText(), "1");
}

TEST_F (FactoryViewTest, AChangeWhileOpenAppliesTheWholePattern)
{
    open();
    // Grain and block are set silently, so the pattern checked below holds them only because the
    // flipY notification applies every control at once.
    factory.grainBox.setSelectedId (3, juce::dontSendNotification);
    factory.blockSlider.setValue (2.0, juce::dontSendNotification);
    factory.flipYButton.setToggleState (true, juce::sendNotificationSync);

    PatternSettings expected;
    expected.grain = 3;
    expected.block = 2;
    expected.flipY = true;
    // Comparing with a default PatternSettings plus three fields means a change to any other field
    // also fails.
    EXPECT_TRUE (model.getPattern() == expected);
    EXPECT_FALSE (model.getStepSlices (0, 0).isEmpty());    // steps generated from the grid

    factory.randomButton.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (model.getPattern().random);
    factory.randomButton.setToggleState (false, juce::sendNotificationSync);
    EXPECT_FALSE (model.getPattern().random);
}

TEST_F (FactoryViewTest, SequenceChangedShowsTheStoredPatternAndAppliesNothing)
{
    // Rows give a stored pattern and what the controls must show: repeat 1 or 0 reads OFF, grain 9
    // matches no item and leaves id 0, repeat 12 and block 12 clamp to 8, and block 0 clamps to 1.
    struct Case { int grain, repeat, block; bool flip; int shownGrain, shownBlock; const char* repeatText; const char* blockText; };
    const Case cases[] = {
        { 2, 1, 1, true, 2, 1, "OFF", "1" },
        { 4, 5, 8, false, 4, 8, "5", "8" },
        { 9, 12, 12, true, 0, 8, "8", "8" },    // outside the ranges: no grain, the nearest limit
        { 1, 0, 0, false, 1, 1, "OFF", "1" },
    };

    for (auto& c : cases)
    {
        PatternSettings stored;
        stored.grain = c.grain;
        stored.repeat = c.repeat;
        stored.block = c.block;
        // One flag sets three fields while flipY stays false, so the flipYButton check shows each
        // button reads its own field.
        stored.flipX = stored.mirrorY = stored.random = c.flip;
        model.applyPattern (stored);

        const auto before = document();
        factory.sequenceChanged();
        // sequenceChanged only updates the controls; if setting them fired their handlers, the
        // pattern would be written back and the XML would differ.
        EXPECT_EQ (document(), before);

        EXPECT_EQ (factory.grainBox.getSelectedId(), c.shownGrain) << c.grain;
        EXPECT_EQ (factory.repeatValueLabel.getText(), c.repeatText) << c.repeat;
        EXPECT_EQ (factory.blockValueLabel.getText(), c.blockText) << c.block;
        EXPECT_EQ (factory.flipXButton.getToggleState(), c.flip);
        EXPECT_EQ (factory.mirrorYButton.getToggleState(), c.flip);
        EXPECT_EQ (factory.randomButton.getToggleState(), c.flip);
        EXPECT_FALSE (factory.flipYButton.getToggleState());
    }
}

TEST_F (FactoryViewTest, ResetGridDropsTheHandPlacedLines)
{
    open();
    // Copied after opening, with grid mode on, as the grid the reset must return to.
    const auto detected = model.getGrid();
    model.setGrid ({ 50, 170, 290 }, { 50, 170 });
    ASSERT_EQ (model.getGrid().x, juce::Array<int> ({ 50, 170, 290 }));

    // Calls the click handler directly rather than simulating a mouse click.
    factory.resetGridButton.onClick();
    EXPECT_EQ (model.getGrid().x, detected.x);
    EXPECT_EQ (model.getGrid().y, detected.y);
}

TEST_F (FactoryViewTest, ControlsAreLaidOutInRowsAndTheTitleIsBold)
{
    factory.setSizeAndMaxHeight (130, 500);
    open();
    // The opened view must reach at least this height for every row checked below to be laid out.
    ASSERT_GE (factory.getHeight(), 395);

    juce::Array<int> rows;

    for (juce::Component* c : { (juce::Component*) &factory.grainBox, (juce::Component*) &factory.flipXButton,
                                (juce::Component*) &factory.flipYButton, (juce::Component*) &factory.blockSlider,
                                (juce::Component*) &factory.repeatSlider, (juce::Component*) &factory.mirrorXButton,
                                (juce::Component*) &factory.mirrorYButton, (juce::Component*) &factory.randomButton,
                                (juce::Component*) &factory.resetGridButton })
        rows.add (c->getY());

    // Top edges in the listed order: spacing alternates between 45 and 35 pixels, with 55 before
    // the reset button.
    EXPECT_EQ (rows, juce::Array<int> ({ 10, 55, 90, 135, 170, 215, 250, 295, 350 }));
    // The block row splits the 130-pixel width: label from 18 to 70, value label from 70 to 98,
    // slider from 100 to 120, all 35 high.
    EXPECT_EQ (factory.blockLabel.getBounds(), juce::Rectangle<int> (18, 135, 52, 35));
    EXPECT_EQ (factory.blockValueLabel.getBounds(), juce::Rectangle<int> (70, 135, 28, 35));
    EXPECT_EQ (factory.blockSlider.getBounds(), juce::Rectangle<int> (100, 135, 20, 35));

    // Paints only the 30-pixel header strip; every glyph drawn there must use the shared bold
    // face.
    auto recording = trevix::test::recordPainting (130, 30, [this] (juce::Graphics& g) { factory.paint (g); });
    ASSERT_FALSE (recording.getGlyphs().empty());

    for (auto& glyph : recording.getGlyphs())
        EXPECT_EQ (glyph.font.getTypefacePtr(), EmbeddedFonts::get (EmbeddedFonts::Face::segoeUiBold));
}

namespace
{
    // Moves the keyboard focus: runs with the other focus suites, one at a time.
    class FactoryViewFocus : public FactoryViewTest {};
}

TEST_F (FactoryViewFocus, AClickOnAnyControlLeavesTheKeysWithTheEditor)
{
    // A peer on the desktop is needed before keyboard focus can move; pumping messages lets the
    // window appear before the clicks.
    editor.addToDesktop (0);
    editor.setVisible (true);
    trevix::test::pumpMessages (200);
    open();

    // Every control, the sliders' "+" and "-" included.
    juce::Array<juce::Component*> controls;

    // Takes the children of the content component and their own children, which brings in the
    // sliders' + and - buttons.
    for (auto* child : factory.content->getChildren())
    {
        controls.add (child);

        for (auto* part : child->getChildren())
            controls.add (part);
    }

    juce::StringArray tookTheKeys;

    for (auto* control : controls)
    {
        // Hidden or zero-width controls cannot be clicked at their centre, so they are skipped.
        if (! control->isShowing() || control->getWidth() == 0)
            continue;

        // Focus goes back to the editor before each click so each control is judged on its own.
        editor.grabKeyboardFocus();
        trevix::test::clickAt (*control, control->getLocalBounds().getCentre());
        trevix::test::drainMessages();
        // A click on the combo box opens a menu; dismissing it keeps the menu from catching the
        // next click.
        juce::PopupMenu::dismissAllActiveMenus();

        if (! editor.hasKeyboardFocus (false))
            tookTheKeys.add (juce::String (typeid (*control).name()) + " at " + control->getBounds().toString());
    }

    // Checked after the loop: if another window took the focus, the failures would say nothing
    // about the controls.
    if (editor.getPeer() == nullptr || ! editor.getPeer()->isFocused())
        GTEST_SKIP() << "another window took the keyboard focus";

    EXPECT_TRUE (tookTheKeys.isEmpty()) << tookTheKeys.joinIntoString (", ");
}
} // namespace trevix::test
