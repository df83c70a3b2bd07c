/*
 * Exercises DialogLauncher's modal dialogs and its version chooser. Each test gives whenModal a
 * callback that acts on the DialogComponent or VersionSelectorComponent. It then calls showDialog
 * or runVersionSelector and checks the returned index, or noAnswer when the loop ends without a
 * choice, the call is refused, or the dialog is dismissed. Nested cases call the launcher again
 * from inside a callback. The VersionSelectorComponent tests check the chooser's logo layout and
 * images. Quitting is checked in death tests, whose child process reports the answer on stderr.
 */
#include "GuiTestSupport.h"

#include "ui/DialogLauncher.h"
#include "ui/VersionSelectorComponent.h"

#include <cstdio>

namespace trevix::test
{

namespace
{
DialogLauncher& launcher()      { return DialogLauncher::getInstance(); }

int numModal()                  { return juce::ModalComponentManager::getInstance()->getNumModalComponents(); }

// Clicks the centre of the first TextButton with matching text. If none matches, it records a
// failure and returns, without throwing.
void clickButton (DialogComponent& dialog, const juce::String& text)
{
    for (auto* button : findChildren<juce::TextButton> (dialog))
        if (button->getButtonText() == text)
            return clickAt (*button, button->getLocalBounds().getCentre());

    ADD_FAILURE() << "no button " << text;
}

juce::Array<juce::ImageButton*> logosOf (DialogComponent& dialog)
{
    return findChildren<juce::ImageButton> (dialog);
}
}

TEST (DialogLauncher, ReturnsTheIndexOfThePressedButton)
{
    // Yes answers 0 and No answers 1, their positions in the list passed to showDialog.
    for (auto [text, index] : { std::pair { "Yes", 0 }, std::pair { "No", 1 } })
    {
        whenModal<DialogComponent> ([text = juce::String (text)] (DialogComponent& dialog)
        {
            EXPECT_TRUE (dialog.isVisible());
            // The dialog must be centred on the primary display's usable area.
            EXPECT_EQ (dialog.getScreenBounds().getCentre(),
                       juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea.getCentre());
            clickButton (dialog, text);
        });

        EXPECT_EQ (launcher().showDialog ("Question", "Really?", { "Yes", "No" }), index) << text;
    }
}

TEST (DialogLauncher, RefusesTheMessageOnScreenButNestsAnother)
{
    int sameMessage = 0, otherMessage = -2;

    whenModal<DialogComponent> ([&] (DialogComponent& outer)
    {
        // The same message under a different title is refused at once with -1, so the number of
        // modal components must not change.
        const auto modalBefore = numModal();
        sameMessage = launcher().showDialog ("Again", "Setup changed", { "Ok" });
        EXPECT_EQ (numModal(), modalBefore);

        whenModal<DialogComponent> ([&] (DialogComponent& inner)
        {
            EXPECT_NE (&inner, &outer);
            clickButton (inner, "Second");
        });

        // A different message opens a second dialog inside the first. Its Second button answers 1
        // before the outer dialog is closed with Ok.
        otherMessage = launcher().showDialog ("Other", "Something else", { "First", "Second" });
        clickButton (outer, "Ok");
    });

    // This outer call shows "Setup changed" and gets 0 once the callback above presses Ok.
    EXPECT_EQ (launcher().showDialog ("Note", "Setup changed", { "Ok" }), 0);
    EXPECT_EQ (sameMessage, -1);
    EXPECT_EQ (otherMessage, 1);

    // Closed, the same message can be shown again.
    whenModal<DialogComponent> ([] (DialogComponent& dialog) { clickButton (dialog, "Ok"); });
    EXPECT_EQ (launcher().showDialog ("Note", "Setup changed", { "Ok" }), 0);
}

TEST (DialogLauncher, ShowsNothingForAnEmptyMessageOrNoButtons)
{
    struct Case { juce::String message; juce::StringArray buttons; };

    // An empty message, then an empty button list: each is answered noAnswer without opening a
    // modal component.
    for (const auto& c : { Case { {}, { "Ok" } }, Case { "No way out", {} } })
    {
        EXPECT_EQ (launcher().showDialog ("Title", c.message, c.buttons), DialogLauncher::noAnswer) << c.message;
        EXPECT_EQ (numModal(), 0);
    }
}

TEST (DialogLauncher, CanBeInstalledAsTheModelsDialogService)
{
    // Restored at the end, so later tests see the service they started with.
    auto* previous = DialogService::getCurrent();
    DialogLauncher::installAsDialogService();
    EXPECT_EQ (DialogService::getCurrent(), &launcher());
    DialogService::setCurrent (previous);
}

//==============================================================================
TEST (VersionSelectorComponent, LaysOutTwoOrThreeLogosUnderTheTitle)
{
    struct Case { bool withSecondHost; std::vector<juce::Rectangle<int>> bounds; };

    // Logos sit 6 px apart between 28 px margins in 800. Two logos of 369 give 28 + 369 + 6 = 403,
    // and three of 244 give 28, 278 and 528, each row ending at 772.
    const Case cases[] = {
        { false, { { 28, 150, 369, 100 }, { 403, 150, 369, 100 } } },
        { true,  { { 28, 150, 244, 100 }, { 278, 150, 244, 100 }, { 528, 150, 244, 100 } } },
    };

    for (const auto& c : cases)
    {
        VersionSelectorComponent chooser (c.withSecondHost);
        EXPECT_EQ (chooser.getBounds().getWidth(), 800);
        EXPECT_EQ (chooser.getBounds().getHeight(), 450);
        EXPECT_EQ (findChildren<juce::Label> (chooser).getFirst()->getText(), "Choose your flavor...");
        // The chooser answers through its logos only; it has no text buttons.
        EXPECT_TRUE (findChildren<juce::TextButton> (chooser).isEmpty());

        auto logos = logosOf (chooser);
        ASSERT_EQ ((size_t) logos.size(), c.bounds.size());

        for (int i = 0; i < logos.size(); ++i)
        {
            EXPECT_EQ (logos[i]->getBounds(), c.bounds[(size_t) i]) << "logo " << i << " with second host " << c.withSecondHost;
            EXPECT_FALSE (logos[i]->getNormalImage().isNull());
        }
    }
}

TEST (VersionSelectorComponent, LogoImagesHaveTheirSizes)
{
    VersionSelectorComponent chooser (true);
    auto logos = logosOf (chooser);
    ASSERT_EQ (logos.size(), 3);

    // Native sizes of the logo images, left to right, with the second host shown.
    const int sides[] = { 512, 512, 256 };

    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (logos[i]->getNormalImage().getWidth(), sides[i]);
        EXPECT_EQ (logos[i]->getNormalImage().getHeight(), sides[i]);
    }
}

TEST (DialogLauncher, ChooserAnswersWithTheClickedLogoFromLeftToRight)
{
    for (auto withSecondHost : { false, true })
    {
        for (int index = 0; index < (withSecondHost ? 3 : 2); ++index)
        {
            whenModal<VersionSelectorComponent> ([index] (VersionSelectorComponent& chooser)
            {
                // A corner outside the drawn logo still counts.
                auto* logo = logosOf (chooser)[index];
                ASSERT_NE (logo, nullptr);
                // Clicking at (1, 1), near the button's corner, must still choose that logo.
                clickAt (*logo, { 1, 1 });
            });

            EXPECT_EQ (launcher().runVersionSelector (withSecondHost), index) << "second host " << withSecondHost;
        }
    }
}

TEST (DialogLauncher, ChooserIsNeverRefused)
{
    int inner = -2;

    whenModal<DialogComponent> ([&] (DialogComponent& dialog)
    {
        whenModal<VersionSelectorComponent> ([] (VersionSelectorComponent& chooser)
        {
            clickAt (*logosOf (chooser)[1], { 50, 50 });
        });

        inner = launcher().runVersionSelector (false);
        clickButton (dialog, "Ok");
    });

    // The empty message is refused without showing anything, so the registered callback waits for
    // the next line's dialog. That dialog answers 0 after the chooser opened inside it has
    // answered 1.
    EXPECT_EQ (launcher().showDialog ("Note", "", { "Ok" }), -1);
    EXPECT_EQ (launcher().showDialog ("Note", "Message", { "Ok" }), 0);
    EXPECT_EQ (inner, 1);
}

TEST (DialogLauncher, ModalLoopEndedWithoutAChoiceIsNoAnswer)
{
    // The loop is ended with 0 from outside, not by a logo click, and the launcher must still
    // answer noAnswer rather than the first logo's 0.
    whenModal<VersionSelectorComponent> ([] (VersionSelectorComponent& chooser) { chooser.exitModalState (0); });
    EXPECT_EQ (launcher().runVersionSelector (true), DialogLauncher::noAnswer);

    whenModal<DialogComponent> ([] (DialogComponent&)
    {
        // Cancelling every modal component ends the dialog's loop with no button pressed.
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    });
    EXPECT_EQ (launcher().showDialog ("Title", "Cancelled", { "Ok" }), DialogLauncher::noAnswer);
}

TEST (DialogLauncher, ADismissedDialogClosesWithoutAnAnswer)
{
    bool stillOpen = false;

    whenModal<DialogComponent> ([&] (DialogComponent& dialog)
    {
        // Dismissing a message that is not shown must leave the open dialog modal. Dismissing the
        // shown one closes it with noAnswer.
        launcher().dismissDialog ("Another message");
        stillOpen = dialog.isCurrentlyModal();
        launcher().dismissDialog ("Saving keeps failing");
    });

    EXPECT_EQ (launcher().showDialog ("Wait!", "Saving keeps failing", { "Save as...", "Discard", "Stay" }),
               DialogLauncher::noAnswer);
    EXPECT_TRUE (stillOpen);
    // Nothing may stay modal after the dismissed dialog closes.
    EXPECT_EQ (numModal(), 0);
}

//==============================================================================
// Quitting is for good in a process (every later modal loop ends at once), so
// these run in a child process of their own.
namespace
{
// Prints the answer for the death test's pattern, then exits 0 only for noAnswer. _Exit skips
// static destructors and atexit handlers, so nothing else runs in the child.
[[noreturn]] void exitWith (int result)
{
    std::fprintf (stderr, "result %d\n", result);
    std::fflush (stderr);
    std::_Exit (result == DialogLauncher::noAnswer ? 0 : 1);
}

void quitWhileModal()
{
    // Quitting the application as soon as the dialog is modal ends its loop, and every later loop
    // in this process.
    whenModal<DialogComponent> ([] (DialogComponent&) { juce::JUCEApplicationBase::quit(); });
}
}

TEST (DialogLauncherDeathTest, QuittingDuringTheChooserIsACancel)
{
    // The threadsafe style re-runs the test binary for just this test, so the child starts from a
    // fresh process.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT ({ quitWhileModal(); exitWith (launcher().runVersionSelector (true)); },
                 ::testing::ExitedWithCode (0), "result -1");
}

TEST (DialogLauncherDeathTest, QuittingDuringADialogIsNoButtonPress)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT ({ quitWhileModal(); exitWith (launcher().showDialog ("Title", "Quit now", { "Ok", "Cancel" })); },
                 ::testing::ExitedWithCode (0), "result -1");
}

} // namespace trevix::test
