/*
 * Tests for the stage browser inside the main editor. It shows one row per screen followed by that
 * screen's slice rows; clicking a row switches the screen or slice on or off in the model and on
 * the preview canvas. The fixture builds the editor in a temporary home and gets the model,
 * preview and browser from it. `load` stores the screens and then notifies the preview and the
 * browser, so both rebuild from the same setup. Other tests check that existing rows track their
 * own slices when enabled states or the slice order change without a rebuild.
 */
#include "GuiTestSupport.h"
#include "support/TestSupport.h"
#include "ui/EmbeddedFonts.h"
#include "ui/ListComponent.h"
#include "ui/MainContentComponent.h"
#include "ui/ScreenBrowserComponent.h"
#include "ui/UiTestHelpers.h"
#include "support/SliceBuilders.h"
#include "support/RecordingContext.h"

namespace trevix::test
{

namespace
{
    // Builds a 100 × 100 square at (x, y), named "Slice <id>", switched on unless told otherwise.
    Slice square (juce::int64 id, float x, float y, bool enabled = true)
    {
        auto slice = trevix::test::makeSlice (id, x, y, x + 100, y + 100);
        slice.name = "Slice " + juce::String (id);
        slice.enabled = enabled;
        return slice;
    }

    Screen makeScreen (juce::int64 id, const juce::String& name, bool enabled, juce::Array<Slice> slices)
    {
        Screen screen;
        screen.uniqueId = id;
        screen.name = name;
        screen.enabled = enabled;
        screen.slices = std::move (slices);
        return screen;
    }

    class StageBrowserTest : public ::testing::Test
    {
    protected:
        // Screens are stored on an 800 × 400 stage, then the preview and the browser are each told
        // the setup changed.
        void load (const juce::Array<Screen>& screens)
        {
            trevix::test::storeScreens (model, screens, 800, 400);
            editor.getPreview().setupChanged();
            browser.setupChanged();
        }

        // The browser's content is cast to the screen list, whose items are the screen rows in
        // stored order.
        ListComponent& screenList()                 { return *dynamic_cast<ListComponent*> (browser.getContent()); }
        ScreenBrowserComponent& screenRow (int i)   { return *dynamic_cast<ScreenBrowserComponent*> (screenList().getItem (i)); }

        // A single mouse-up at (5, 5) inside the row is all the tests use to toggle it.
        void release (juce::Component& c)           { c.mouseUp (makeMouseEvent (c, { 5.0f, 5.0f })); }

        // Looks a screen up by id in the model's stored screens; returns null when no screen has
        // that id.
        const Screen* findScreen (juce::int64 id)
        {
            for (auto& screen : model.readScreens())
                if (screen.uniqueId == id)
                    return &screen;

            return nullptr;
        }

        bool isSliceEnabled (juce::int64 id)    { return trevix::test::isSliceEnabled (model, id); }

        // Finds a preview button by unique id, which equals its slice's id; returns null if there
        // is none.
        SliceButton* button (juce::int64 id)
        {
            for (auto* b : editor.getPreview().getButtons())
                if (b->getUniqueId() == id)
                    return b;

            return nullptr;
        }

        int countOf (Achievements::Index index) { return trevix::test::achievementCount (model, index); }

        // Passing true moves each animated component to its final bounds, so heights read
        // afterwards are the end state.
        void finishAnimations()
        {
            juce::Desktop::getInstance().getAnimator().cancelAllAnimations (true);
        }

        // As the first member, the temporary home is constructed before the editor and destroyed
        // after it.
        trevix::test::ScopedTempHome home;
        MainContentComponent editor;
        SequenceModel& model = editor.getModel();
        StageBrowserComponent& browser = editor.getStageBrowser();
    };
}

TEST_F (StageBrowserTest, OneRowPerScreenAndSliceWithTheScreensSwitch)
{
    load ({ makeScreen (100, "Wall", true, { square (1, 0, 0), square (2, 100, 0, false), square (3, 200, 0) }),
            makeScreen (200, "Empty", true, {}),
            makeScreen (300, "Off", false, { square (4, 300, 0) }) });

    ASSERT_EQ (screenList().getNumItems(), 3);
    EXPECT_EQ (screenRow (0).getName(), "Wall");
    // Row height is a 25 px header plus 20 px per slice shown, so Wall is 25 + 3 × 20 = 85. The
    // empty screen and the folded, switched-off screen are each 25, so row 2 starts at 85 + 25 =
    // 110.
    EXPECT_EQ (screenRow (0).getHeight(), 25 + 3 * 20);
    EXPECT_EQ (screenRow (1).getHeight(), 25);    // open, but nothing to show
    EXPECT_TRUE (screenRow (2).isFolded());
    EXPECT_EQ (screenRow (2).getHeight(), 25);
    EXPECT_EQ (screenRow (2).getY(), 110);

    juce::Array<bool> ticks;
    juce::StringArray names;

    for (auto* row : browser.getSliceRows())
    {
        ticks.add (row->isEnabled());
        names.add (row->getName());
        EXPECT_EQ (row->getHeight(), 20);
    }

    EXPECT_EQ (ticks, juce::Array<bool> ({ true, false, true, true }));
    EXPECT_EQ (names, juce::StringArray ({ "Slice 1", "Slice 2", "Slice 3", "Slice 4" }));
    EXPECT_EQ (screenList().getHeight(), 85 + 25 + 25);

    // The screen row of a switched-off screen opens: the screen is on in the
    // document and its slices show on the canvas.
    ASSERT_FALSE (button (4)->isVisible());
    // Switching the screen on takes effect in the model and on the canvas at once; the row only
    // grows to 25 + 20 = 45 once its animation finishes.
    release (screenRow (2));
    EXPECT_TRUE (findScreen (300)->enabled);
    EXPECT_TRUE (button (4)->isVisible());

    finishAnimations();
    EXPECT_EQ (screenRow (2).getHeight(), 45);
    EXPECT_EQ (screenList().getHeight(), 85 + 25 + 45);

    // Switching Wall off hides its buttons and folds its row back to the 25 px header.
    release (screenRow (0));
    EXPECT_FALSE (findScreen (100)->enabled);
    EXPECT_FALSE (button (1)->isVisible());
    finishAnimations();
    EXPECT_EQ (screenRow (0).getHeight(), 25);

    // No setup: an empty list, and the panel shows its header only.
    load ({});
    EXPECT_EQ (screenList().getNumItems(), 0);
    EXPECT_TRUE (browser.getSliceRows().isEmpty());
    // With no screens, the panel shrinks to its 30 px header.
    EXPECT_EQ (browser.getHeight(), 30);
}

TEST_F (StageBrowserTest, ASliceRowClickedTwiceRestoresTheSliceAndCountsTheSwitchOn)
{
    load ({ makeScreen (100, "Wall", true, { square (1, 0, 0), square (2, 100, 0) }) });
    auto* row = browser.getSliceRows()[1];
    // The ghostbuster count must rise only when a slice is switched back on, not when it is
    // switched off.
    const int before = countOf (Achievements::ghostbuster);

    release (*row);
    EXPECT_FALSE (row->isEnabled());
    EXPECT_FALSE (isSliceEnabled (2));
    EXPECT_TRUE (button (2)->isDisabled());
    EXPECT_EQ (countOf (Achievements::ghostbuster), before);

    release (*row);
    EXPECT_TRUE (row->isEnabled());
    EXPECT_TRUE (isSliceEnabled (2));
    EXPECT_FALSE (button (2)->isDisabled());
    EXPECT_EQ (countOf (Achievements::ghostbuster), before + 1);
}

TEST_F (StageBrowserTest, AnAltRectangleUnticksRowsWithoutARebuild)
{
    load ({ makeScreen (100, "Wall", true, { square (1, 0, 0), square (2, 100, 0) }),
            makeScreen (200, "Side", true, { square (3, 300, 0) }) });
    const auto rows = browser.getSliceRows();
    auto* list = browser.getContent();

    auto& preview = editor.getPreview();
    // The alt rectangle spans x 50–350 at y 50–60, which touches slice 1 (x 0–100), slice 2 (x
    // 100–200) and slice 3 (x 300–400). All three rows untick while the list and its rows stay the
    // same objects.
    preview.mouseActionPerformed (&preview, { 50, 50, 300, 10 }, juce::ModifierKeys::altModifier);

    EXPECT_EQ (browser.getContent(), list);
    EXPECT_EQ (browser.getSliceRows(), rows);
    EXPECT_FALSE (rows[0]->isEnabled());
    EXPECT_FALSE (rows[1]->isEnabled());
    EXPECT_FALSE (rows[2]->isEnabled());

    // Each row follows its own slice, whatever order the switches come in.
    model.setSliceEnabled (3, true, false);
    EXPECT_EQ (juce::Array<bool> ({ rows[0]->isEnabled(), rows[1]->isEnabled(), rows[2]->isEnabled() }),
               juce::Array<bool> ({ false, false, true }));
}

TEST_F (StageBrowserTest, RowsFollowTheirSlicesWhenTheSetupChangedUnderThem)
{
    load ({ makeScreen (100, "Wall", true, { square (1, 0, 0), square (2, 100, 0) }) });
    const auto rows = browser.getSliceRows();

    // The screens change without a rebuild: slice 2 comes first now, switched off.
    trevix::test::storeScreens (model, { makeScreen (100, "Wall", true, { square (2, 100, 0, false), square (1, 0, 0) }) }, 800, 400);
    // Only the enabled states are refreshed, with no rebuild from the new setup.
    browser.enabledChanged();

    EXPECT_TRUE (rows[0]->isEnabled());
    EXPECT_FALSE (rows[1]->isEnabled());
}

TEST_F (StageBrowserTest, TitleAndScreenNamesDrawInTheBoldEmbeddedFace)
{
    load ({ makeScreen (100, "Wall", true, { square (1, 0, 0) }) });
    // Typeface pointers are compared, so every glyph must use the embedded bold face itself, not a
    // look-alike.
    const auto bold = EmbeddedFonts::get (EmbeddedFonts::Face::segoeUiBold);

    for (juce::Component* c : { static_cast<juce::Component*> (&browser), static_cast<juce::Component*> (&screenRow (0)) })
    {
        auto recording = trevix::test::recordPainting (c->getWidth(), c->getHeight(), [c] (juce::Graphics& g) { c->paint (g); });
        const auto glyphs = recording.getGlyphs();
        ASSERT_FALSE (glyphs.empty());

        for (auto& glyph : glyphs)
            EXPECT_EQ (glyph.font.getTypefacePtr(), bold);
    }
}

} // namespace trevix::test
