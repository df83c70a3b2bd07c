/*
 * Tests how the editor's main component turns key presses into commands and how its menu bar
 * reflects the editor's state. One test checks the static key-to-command table on its own. The
 * rest use the EditorFocus fixture, which puts a focused MainContentComponent on the desktop and
 * sends keys through its peer. Those keys take the same route as real typing, so key listeners,
 * the zoomport and the editor each get their turn. Menu contents are read back as flat item lists
 * through getMenuForIndex.
 */
#include "support/TestSupport.h"
#include "GuiTestSupport.h"
#include "ui/MainContentComponent.h"

namespace trevix::test
{

namespace
{
    using Command = MainContentComponent::KeyCommand;

    // Plain int flags so they can be OR-ed together and passed both to juce::KeyPress and to
    // press.
    constexpr int ctrl = juce::ModifierKeys::ctrlModifier;
    constexpr int shift = juce::ModifierKeys::shiftModifier;
    constexpr int alt = juce::ModifierKeys::altModifier;

    // The editor in a window of its own, with a four-step sequence and no setup.
    struct EditorFocus : public ::testing::Test
    {
        // Declared before content, so it is constructed before the editor and destroyed after it.
        trevix::test::ScopedTempHome home;
        MainContentComponent content;

        EditorFocus()
        {
            content.setSize (1000, 700);
            // Adding to the desktop gives the component a peer, which press needs in order to
            // deliver keys.
            content.addToDesktop (0);
            content.setVisible (true);
            content.grabKeyboardFocus();
            // A last step of 3 gives steps 0 to 3, so wrapping left from 0 lands on 3.
            model().setLastStep (3);
        }

        SequenceModel& model()      { return content.getModel(); }

        // Unlike getKeyCommand, this goes through the peer's handleKeyPress, so focus and every
        // key listener take part. If there is no peer, the failing ASSERT returns from this
        // function before any key is sent.
        void press (int keyCode, int mods = 0)
        {
            ASSERT_NE (content.getPeer(), nullptr);
            content.getPeer()->handleKeyPress (juce::KeyPress (keyCode, juce::ModifierKeys (mods), 0));
        }

        // Flattens the top-level items of the menu at menuIndex. An index past the bar's menus
        // yields an empty list, as the menu test checks for indices 2 and 3.
        juce::Array<juce::PopupMenu::Item> items (int menuIndex)
        {
            juce::Array<juce::PopupMenu::Item> result;
            const auto menu = content.getMenuForIndex (menuIndex, {});

            for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
                result.add (it.getItem());

            return result;
        }
    };
}

// Modifiers must match exactly, so Shift+Left, Ctrl+Right and Ctrl+c with a mouse button held give
// none. Letter case does not matter for Ctrl+C, Ctrl+V or Ctrl+Shift+X. Ctrl+X without Shift gives
// none.
TEST (EditorKeys, EachKeyMeetsTheFirstRuleItMatches)
{
    struct Case { const char* what; juce::KeyPress key; Command expected; };

    const Case cases[] = {
        { "Left",              { juce::KeyPress::leftKey, 0, 0 },                      Command::previousStep },
        { "Right",             { juce::KeyPress::rightKey, 0, 0 },                     Command::nextStep },
        { "Shift+Left",        { juce::KeyPress::leftKey, shift, 0 },                  Command::none },
        { "Ctrl+Right",        { juce::KeyPress::rightKey, ctrl, 0 },                  Command::none },
        { "Alt+Right",         { juce::KeyPress::rightKey, alt, 0 },                   Command::none },
        { "Ctrl+c",            { 'c', ctrl, 0 },                                       Command::copyStep },
        { "Ctrl+C",            { 'C', ctrl, 0 },                                       Command::copyStep },
        { "Ctrl+Shift+C",      { 'C', ctrl | shift, 0 },                               Command::none },
        { "Ctrl+c with a mouse button held", { 'c', ctrl | juce::ModifierKeys::leftButtonModifier, 0 }, Command::none },
        { "c alone",           { 'c', 0, 0 },                                          Command::none },
        { "Ctrl+V",            { 'V', ctrl, 0 },                                       Command::pasteStep },
        { "Ctrl+Alt+V",        { 'v', ctrl | alt, 0 },                                 Command::none },
        { "Ctrl+Shift+X",      { 'X', ctrl | shift, 0 },                               Command::toggleExperimentalMenu },
        { "Ctrl+Shift+x",      { 'x', ctrl | shift, 0 },                               Command::toggleExperimentalMenu },
        { "Ctrl+X",            { 'x', ctrl, 0 },                                       Command::none },
        { "Delete",            { juce::KeyPress::deleteKey, 0, 0 },                    Command::none },
    };

    for (auto& c : cases)
        EXPECT_EQ (MainContentComponent::getKeyCommand (c.key), c.expected) << c.what;
}

// The step starts at 0, so Left wraps to the last step 3. Shift+Left and Ctrl+Right change
// nothing, and Right wraps from 3 back to 0.
TEST_F (EditorFocus, LeftAndRightWrapAroundTheSequence)
{
    press (juce::KeyPress::leftKey);
    EXPECT_EQ (model().getCurrentStep(), 3);

    press (juce::KeyPress::leftKey, shift);
    press (juce::KeyPress::rightKey, ctrl);
    EXPECT_EQ (model().getCurrentStep(), 3);

    press (juce::KeyPress::rightKey);
    EXPECT_EQ (model().getCurrentStep(), 0);
    EXPECT_TRUE (content.hasKeyboardFocus (false));
}

TEST_F (EditorFocus, CopyAndPasteCarryAStepAndTheEditMenuFollowsTheClipboard)
{
    model().setCurrentStepSlices ({ 5, 6 });

    // Item 1 of the Edit menu, which is menu 1, is Paste Step; it is enabled only while the
    // clipboard holds something.
    const auto pasteEnabled = [this] { return items (1)[1].isEnabled; };
    EXPECT_FALSE (pasteEnabled());

    // Copies the current step's slices {5, 6} into the step clipboard, which in turn enables
    // Paste.
    press ('C', ctrl);
    EXPECT_EQ (content.getStepClipboard(), SliceIdList ({ 5, 6 }));
    EXPECT_TRUE (pasteEnabled());

    // Step 1 is empty. Ctrl+Alt+V maps to no command, so the step stays empty.
    press (juce::KeyPress::rightKey);
    press ('v', ctrl | alt);
    EXPECT_TRUE (model().getCurrentStepSlices().isEmpty());

    press ('v', ctrl);
    EXPECT_EQ (model().getCurrentStepSlices(), SliceIdList ({ 5, 6 }));

    // Copying an empty step empties the clipboard; pasting then does nothing.
    press (juce::KeyPress::rightKey);
    // Item 1 in menu 1 is Copy Step. It is chosen here on step 2, which is empty.
    content.menuItemSelected (1, 1);
    EXPECT_TRUE (content.getStepClipboard().isEmpty());
    EXPECT_FALSE (pasteEnabled());
    // Back on step 1, which holds {5, 6}. Pasting with an empty clipboard leaves those slices in
    // place.
    press (juce::KeyPress::leftKey);
    press ('v', ctrl);
    EXPECT_EQ (model().getCurrentStepSlices(), SliceIdList ({ 5, 6 }));

    content.menuItemSelected (3, 1);    // Clear Step
    EXPECT_TRUE (model().getCurrentStepSlices().isEmpty());
}

TEST_F (EditorFocus, MenusAsTheUserSeesThem)
{
    EXPECT_EQ (content.getMenuBarNames(), juce::StringArray ({ "File", "Edit" }));

    struct Row { int id; const char* text; bool enabled; };
    const Row edit[] = {
        { 1, "Copy Step ctrl + C", true },
        { 2, "Paste Step ctrl + V", false },
        { 3, "Clear Step", true },
        { 4, "Invert Step", true },
    };

    auto editItems = items (1);
    // Paste is disabled here because nothing has been copied yet.
    ASSERT_EQ (editItems.size(), (int) std::size (edit));

    for (int i = 0; i < editItems.size(); ++i)
    {
        EXPECT_EQ (editItems[i].itemID, edit[i].id);
        EXPECT_EQ (editItems[i].text, edit[i].text);
        EXPECT_EQ (editItems[i].isEnabled, edit[i].enabled);
    }

    auto fileItems = items (0);
    // Nine File items, of which the last is a disabled text line.
    ASSERT_EQ (fileItems.size(), 9);
    EXPECT_EQ (fileItems[8].text, "v3.2.2");
    EXPECT_FALSE (fileItems[8].isEnabled);
    EXPECT_TRUE (items (2).isEmpty());
    EXPECT_TRUE (items (3).isEmpty());

    // Ctrl+Shift+X adds a third menu. The child count checks that the bar component itself was
    // rebuilt, not only its names.
    press ('X', ctrl | shift);
    EXPECT_EQ (content.getMenuBarNames(), juce::StringArray ({ "File", "Edit", "Experimental" }));
    EXPECT_EQ (content.getMenuBar().getNumChildComponents(), 3) << "the bar shows the third menu at once";
    auto experimental = items (2);
    ASSERT_EQ (experimental.size(), 1);
    EXPECT_EQ (experimental[0].text, "I'm sorry Mario, but our princess is in another castle");
    EXPECT_FALSE (experimental[0].isEnabled);

    // Lowercase x toggles the menu off again.
    press ('x', ctrl | shift);
    EXPECT_EQ (content.getMenuBarNames(), juce::StringArray ({ "File", "Edit" }));
    EXPECT_EQ (content.getMenuBar().getNumChildComponents(), 2);
    EXPECT_TRUE (items (2).isEmpty());
}

// The zoomport reacts to Ctrl+= by zooming in, and the focus does not leave the editor. The
// unmapped key q doesn't move the focus either.
TEST_F (EditorFocus, TheZoomportTakesItsKeysBeforeTheEditorAndTheFocusStaysHome)
{
    // The canvas is the preview's parent, and its transform holds the zoom scale.
    auto& canvas = *content.getPreview().getParentComponent();
    const auto before = ZoomportComponent::getScale (canvas.getTransform());

    press ('=', ctrl);
    EXPECT_GT (ZoomportComponent::getScale (canvas.getTransform()), before);
    EXPECT_TRUE (content.hasKeyboardFocus (false));

    press ('q');
    EXPECT_TRUE (content.hasKeyboardFocus (false));
}

TEST_F (EditorFocus, KeyListenersComeFirstAndTheEditorTakesWhatTheyLeave)
{
    // A focused child that wants no key: what nobody below consumes bubbles up to the editor.
    juce::Component child;
    child.setWantsKeyboardFocus (true);
    content.addAndMakeVisible (child);

    content.setGridMode (true);
    auto& grid = content.getGridOverlay();

    // Three vertical lines are added. The count is read afterwards, so any lines already there are
    // included; the one at index 1 is selected.
    for (auto x : { 200, 400, 600 })
        grid.addBorder (x, true);

    const int lines = grid.getXBorders().size();
    grid.selectBorder (grid.getXBorders()[1]);
    child.grabKeyboardFocus();
    press (juce::KeyPress::deleteKey);

    EXPECT_EQ (grid.getXBorders().size(), lines - 1) << "the grid overlay removed the selected line";
    EXPECT_TRUE (content.hasKeyboardFocus (false)) << "and the key went on to the editor, which took the focus";

    auto& canvas = *content.getPreview().getParentComponent();
    const auto before = ZoomportComponent::getScale (canvas.getTransform());
    // This time the focus is on the child. The zoomport consumes Ctrl+=, so the editor never takes
    // the focus.
    child.grabKeyboardFocus();
    press ('=', ctrl);

    EXPECT_GT (ZoomportComponent::getScale (canvas.getTransform()), before);
    EXPECT_TRUE (child.hasKeyboardFocus (false)) << "the zoomport consumed Ctrl+=; the editor never saw it";
}

} // namespace trevix::test
