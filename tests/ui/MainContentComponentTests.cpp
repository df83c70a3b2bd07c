/*
 * Tests the main window's content component and the application around it. It covers the pure
 * sizing and layout functions, the views built at start-up and the import of files from a fixture
 * copied into the documents folder. It also covers keyboard focus returning to the content, and
 * whether a quit request is allowed while the application's own dialogs or file choosers are
 * modal. Modal cases schedule their answer with whenModal before entering the loop and read
 * canQuitNow from inside it. Tests that build MainContentComponent keep a ScopedTempHome alive for
 * their whole body.
 */
#include "GuiTestSupport.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSupport.h"
#include "base/Identifiers.h"
#include "ui/AchievementComponent.h"
#include "ui/DialogComponent.h"
#include "ui/DialogLauncher.h"
#include "ui/MainContentComponent.h"
#include "ui/TrevixApplication.h"

namespace trevix::test
{

namespace ids = ModelIdentifiers;

TEST (MainContentComponent, InitialSizeIsThreeQuartersOfTheUsableArea)
{
    struct Case { juce::Rectangle<int> area; int width, height; };
    // Each side is scaled by three quarters, rounded outwards: 1366 × 0.75 = 1024.5 becomes 1025.
    // With the origin at y 1, the scaled top 0.75 goes down to 0 and the bottom 725 × 0.75 =
    // 543.75 goes up to 544.
    const Case cases[] = {
        { { 0, 0, 1920, 1040 }, 1440, 780 },
        { { 0, 0, 1920, 1080 }, 1440, 810 },
        { { 0, 0, 1366, 724 }, 1025, 543 },    // rounded outwards
        { { 0, 1, 1366, 724 }, 1025, 544 },    // the origin is scaled too
    };

    for (auto& c : cases)
    {
        auto bounds = MainContentComponent::getInitialBounds (c.area);
        EXPECT_EQ (bounds.getWidth(), c.width) << c.area.toString();
        EXPECT_EQ (bounds.getHeight(), c.height) << c.area.toString();
    }
}

TEST (MainContentComponent, NoDisplayOrAnEmptyOneSizesLikeAFullHdScreen)
{
    juce::Displays::Display empty;
    const juce::Rectangle<int> fullHd (0, 0, 1920, 1080);

    EXPECT_EQ (MainContentComponent::getUsableArea (nullptr), fullHd);
    EXPECT_EQ (MainContentComponent::getUsableArea (&empty), fullHd);

    // An area with a width but no height also counts as empty.
    empty.userArea = { 0, 0, 800, 0 };
    EXPECT_EQ (MainContentComponent::getUsableArea (&empty), fullHd);
}

TEST (MainContentComponent, LayoutPlacesEveryViewInsideTheMargins)
{
    // 1440 x 780 with a 24-pixel menu bar: the area under it, 50 px in on every side.
    auto l = MainContentComponent::computeLayout (1440, 780, 24);
    EXPECT_EQ (l.menuBar, juce::Rectangle<int> (0, 0, 1440, 24));
    // The sequencer is 100 tall with its bottom 50 above the window's, so 780 - 50 - 100 = 630. It
    // is 1440 - 2 × 50 wide.
    EXPECT_EQ (l.sequencer, juce::Rectangle<int> (50, 630, 1340, 100));
    EXPECT_EQ (l.stageBrowserMaxHeight, 506);
    EXPECT_EQ (l.outlineTopLeft, juce::Point<int> (1210, 74));
    // The zoom control starts 50 below the menu bar, at 24 + 50 = 74. The factory starts at its
    // bottom, 74 + 50 = 124, and 10 further in.
    EXPECT_EQ (l.zoomControl, juce::Rectangle<int> (50, 74, 150, 50));
    EXPECT_EQ (l.factoryMaxHeight, 486);
    EXPECT_EQ (l.factoryTopLeft, juce::Point<int> (60, 124));
    // The zoomport covers the whole window, the menu bar's area included.
    EXPECT_EQ (l.zoomport, juce::Rectangle<int> (0, 0, 1440, 780));
}

TEST (MainContentComponent, LayoutOfATinyWindowHasNoNegativeSize)
{
    // Negative sizes too. Every rectangle must clamp to zero, the factory keeps at least 30 of
    // height, and the menu bar is never taller than the window.
    for (auto size : { juce::Point<int> (0, 0), juce::Point<int> (60, 10), juce::Point<int> (120, 130), juce::Point<int> (-5, -5) })
    {
        auto l = MainContentComponent::computeLayout (size.x, size.y, 24);

        for (auto r : { l.menuBar, l.sequencer, l.zoomControl, l.zoomport })
        {
            EXPECT_GE (r.getWidth(), 0) << size.toString();
            EXPECT_GE (r.getHeight(), 0) << size.toString();
        }

        EXPECT_GE (l.stageBrowserMaxHeight, 0) << size.toString();
        EXPECT_GE (l.factoryMaxHeight, 30) << size.toString();
        EXPECT_LE (l.menuBar.getHeight(), juce::jmax (0, size.y)) << size.toString();
    }
}

TEST (MainContentComponent, BuildsTheCanvasAndLaysItOutBehindEverything)
{
    trevix::test::ScopedTempHome home;
    MainContentComponent content;

    // Xvfb's screen is 1920 x 1080.
    EXPECT_EQ (content.getWidth(), 1440);
    EXPECT_EQ (content.getHeight(), 810);

    // Each resize lays the zoomport over the whole area. As child 0 it is behind every other view.
    content.setSize (1000, 700);
    EXPECT_EQ (content.getZoomport().getBounds(), juce::Rectangle<int> (0, 0, 1000, 700));
    EXPECT_EQ (content.getChildComponent (0), &content.getZoomport());
    // The preview shares the content's model and lives somewhere inside the zoomport.
    EXPECT_EQ (content.getPreview().getModel(), &content.getModel());
    EXPECT_NE (content.getPreview().findParentComponentOfClass<ZoomportComponent>(), nullptr);

    content.setSize (10, 10);
    EXPECT_EQ (content.getZoomport().getBounds(), juce::Rectangle<int> (0, 0, 10, 10));
}

TEST (MainContentComponent, ImportsTheHostSetupIntoThePreview)
{
    trevix::test::ScopedTempHome home;
    // The folder and fixture are in place before the component exists, because the import happens
    // while it is constructed.
    juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
        .getChildFile ("Vellura Studio").createDirectory();
    trevix::test::getFixture ("demo-home/Documents/Vellura Studio")
        .copyDirectoryTo (juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("Vellura Studio"));

    MainContentComponent content;
    // The 34 buttons and the 1920 by 1080 canvas come from the fixture. The import leaves a save
    // pending rather than writing at once.
    EXPECT_EQ (content.getPreview().getButtons().size(), 34);
    EXPECT_EQ (content.getModel().getCanvasSize(), juce::Point<int> (1920, 1080));
    EXPECT_TRUE (content.getModel().getDocument().isSavePending());

    // Quitting writes what the autosave was still waiting for.
    content.getModel().savePendingChanges();
    EXPECT_FALSE (content.getModel().getDocument().isSavePending());
    // After the write, the current file holds at least one screen element.
    EXPECT_TRUE (content.getModel().getDocument().getCurrentFile().loadFileAsString().contains ("<screen "));
}

TEST (TrevixApplication, CloseRequestWaitsForTheEditorsOwnDialogsOnly)
{
    TrevixApplication application;
    EXPECT_TRUE (TrevixApplication::canQuitNow());

    // Something modal that is not ours, as an open popup menu is.
    juce::Component popup;
    // A modal component that is not one of the application's dialogs does not hold back quitting.
    popup.enterModalState (false);
    EXPECT_TRUE (TrevixApplication::canQuitNow());
    popup.exitModalState (0);

    bool canQuitWhileOpen = true, quitAfterRequest = true;
    // Scheduled before showDialog enters its loop. The check, the quit request and the click on OK
    // all run while the dialog is modal.
    trevix::test::whenModal<DialogComponent> ([&] (DialogComponent& dialog)
    {
        canQuitWhileOpen = TrevixApplication::canQuitNow();
        application.systemRequestedQuit();
        // Read right after the request: no stop message was sent while the dialog was up.
        quitAfterRequest = juce::MessageManager::getInstance()->hasStopMessageBeenSent();
        auto* ok = trevix::test::findChildren<juce::TextButton> (dialog).getFirst();
        trevix::test::clickAt (*ok, ok->getLocalBounds().getCentre());
    });

    // 0 is the index of the OK button that was clicked.
    EXPECT_EQ (DialogLauncher::getInstance().showDialog ("Title", "Message", { "OK" }), 0);
    EXPECT_FALSE (canQuitWhileOpen);
    EXPECT_FALSE (quitAfterRequest);
    // The request made while the dialog was up is not carried out after it closes either.
    EXPECT_FALSE (juce::MessageManager::getInstance()->hasStopMessageBeenSent());
    EXPECT_TRUE (TrevixApplication::canQuitNow());
}

TEST (MainContentFocus, TakesTheKeysBackOneSecondAfterStartAndAfterEveryResize)
{
    trevix::test::ScopedTempHome home;
    MainContentComponent content;
    content.addToDesktop (0);
    content.setVisible (true);

    // The window takes the X focus first: the focus-in event that a field's
    // grab would otherwise ask for arrives late on a busy machine and gives the
    // keys back to the window, as the timer under test does.
    content.getPeer()->grabFocus();
    // Up to five seconds for the window to gain the focus, then a pause for it to settle.
    const auto focusDeadline = juce::Time::getMillisecondCounter() + 5000;

    while (! content.getPeer()->isFocused() && juce::Time::getMillisecondCounter() < focusDeadline)
        trevix::test::pumpMessages (20);

    trevix::test::pumpMessages (200);     // the window settles

    // A child that wants the keys, as a focused text field does.
    juce::Component field;
    field.setWantsKeyboardFocus (true);
    content.addAndMakeVisible (field);
    field.grabKeyboardFocus();
    ASSERT_TRUE (field.hasKeyboardFocus (false));

    // Polls for up to five seconds for the content to take the keys back by itself.
    const auto deadline = juce::Time::getMillisecondCounter() + 5000;

    while (! content.hasKeyboardFocus (false) && juce::Time::getMillisecondCounter() < deadline)
        trevix::test::pumpMessages (50);

    EXPECT_TRUE (content.hasKeyboardFocus (false)) << "the one-shot timer took the focus";

    field.grabKeyboardFocus();
    // 1.5 seconds would cover another firing, yet the field keeps the keys.
    trevix::test::pumpMessages (1500);
    EXPECT_TRUE (field.hasKeyboardFocus (false)) << "the timer fires once only";

    content.setSize (900, 600);
    // setSize takes the focus at once, with no messages pumped.
    EXPECT_TRUE (content.hasKeyboardFocus (false)) << "a resize takes the focus";
}

TEST (MainContentFocus, TheEndKeepsTypedTextWithoutTellingTheViewsOrMovingTheFocus)
{
    // At the end the display may be gone: the fields' text reaches the
    // document, but no view is told (the count field would show "12" and
    // hand the focus on) and the focus stays where it was.
    trevix::test::ScopedTempHome home;
    MainContentComponent content;
    content.addToDesktop (0);
    content.setVisible (true);
    trevix::test::pumpMessages (200);

    auto& sequencer = content.getSequencer();
    auto& count = sequencer.getStepCountEditor().editor;
    count.grabKeyboardFocus();

    if (! count.hasKeyboardFocus (false))
        GTEST_SKIP() << "this display gives no keyboard focus";

    // The keys go to the editor directly, so "12 steps" is typed but never committed.
    for (auto ch : juce::String ("12 steps"))
        count.keyPressed (juce::KeyPress ((int) ch, {}, ch));

    // With false the name changes without notifying, so only keepTypedTextAtEnd carries it to the
    // model.
    sequencer.getNameEditor().editor.setText ("Intro", false);
    content.keepTypedTextAtEnd();

    auto& model = content.getModel();
    // The typed count 12 is stored as last step 11, one below the count.
    EXPECT_EQ (model.getLastStep(), 11);
    EXPECT_EQ (model.getSequenceName(), juce::String ("Intro"));
    EXPECT_EQ (count.getText(), juce::String ("12 steps"));
    EXPECT_TRUE (count.hasKeyboardFocus (false));
    EXPECT_TRUE (model.getDocument().isSavePending());
}

TEST (TrevixApplication, CloseRequestWaitsForTheExportChoosers)
{
    TrevixApplication application;
    // As the application does at start: the choosers come from the launcher.
    const DialogService::ScopedInstall launcher (DialogLauncher::getInstance());
    trevix::test::ScopedTempHome home;
    auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    trevix::test::getFixture ("demo-home/Documents/Vellura Studio").copyDirectoryTo (documents.getChildFile ("Vellura Studio"));
    MainContentComponent content;

    // File > Export Inputmap, File > Export Outputmap.
    for (auto item : { 4, 5 })
    {
        // Each menu item opens a chooser. whenModal records canQuitNow while it is open, then
        // closes it with exitModalState (0).
        bool canQuitWhileOpen = true;
        trevix::test::whenModal<juce::FileChooserDialogBox> ([&] (juce::FileChooserDialogBox& chooser)
        {
            canQuitWhileOpen = TrevixApplication::canQuitNow();
            chooser.exitModalState (0);
        });

        // Called directly; it returns only after the chooser has closed.
        content.menuItemSelected (item, 0);
        EXPECT_FALSE (canQuitWhileOpen) << item;
        EXPECT_TRUE (TrevixApplication::canQuitNow()) << item;
    }
}

TEST (TrevixApplication, AnExportThatCouldNotWriteSaysSoInTheEditorsOwnDialog)
{
    // Folders come from the script, the message from the editor's own launcher.
    struct ScriptedFolders : public ScriptedDialogs
    {
        // Records the call as the script does, then shows the real dialog so a DialogComponent
        // appears, and returns that dialog's answer.
        int showDialog (const juce::String& title, const juce::String& message, const juce::StringArray& buttonTexts) override
        {
            ScriptedDialogs::showDialog (title, message, buttonTexts);
            return DialogLauncher::getInstance().showDialog (title, message, buttonTexts);
        }
    };

    TrevixApplication application;
    trevix::test::ScopedTempHome home;
    auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    trevix::test::getFixture ("demo-home/Documents/Vellura Studio").copyDirectoryTo (documents.getChildFile ("Vellura Studio"));
    ScriptedFolders dialogs;
    MainContentComponent content;

    juce::StringArray shownTitles;
    // Collects the text of every label, then clicks every button, which closes the dialog.
    trevix::test::whenModal<DialogComponent> ([&] (DialogComponent& dialog)
    {
        for (auto* label : findChildren<juce::Label> (dialog))
            shownTitles.add (label->getText());

        for (auto* button : findChildren<juce::TextButton> (dialog))
            clickAt (*button, button->getLocalBounds().getCentre());
    });

    // The chosen folder is one under the home that nothing creates, and the test expects the
    // outputmap export to fail there with the error dialog.
    dialogs.fileAnswers = { home.getHome().getChildFile ("gone") };
    content.menuItemSelected (5, 0);     // File > Export Outputmap

    // Exactly one dialog went through the script, with the error title.
    ASSERT_EQ (dialogs.titles, juce::StringArray ("Oh no! Export error..."));
    EXPECT_TRUE (shownTitles.contains ("Oh no! Export error..."));
    EXPECT_TRUE (TrevixApplication::canQuitNow());
}

TEST (TrevixApplication, MainWindowReachesTheScreenOnlyAfterTheHostChooserAnswered)
{
    trevix::test::ScopedTempHome home;
    auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    auto demo = trevix::test::getFixture ("demo-home/Documents/Vellura Studio");
    demo.copyDirectoryTo (documents.getChildFile ("Vellura Studio"));
    demo.copyDirectoryTo (documents.getChildFile ("Vellura Studio 6"));    // both hosts: the chooser asks

    // Scans the desktop's top-level components for any MainWindow.
    const auto windowOnScreen = []
    {
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (dynamic_cast<TrevixApplication::MainWindow*> (desktop.getComponent (i)) != nullptr)
                return true;

        return false;
    };

    trevix::test::ScriptedDialogs dialogs;
    dialogs.chooserAnswer = 1;
    bool onScreenWhileAsked = true;
    // Runs while the chooser is open and records whether a main window was already on the desktop.
    dialogs.whileChooserOpen = [&] { onScreenWhileAsked = windowOnScreen(); };

    // Constructing the window asks the chooser before the constructor returns.
    TrevixApplication::MainWindow window ("Trevix");

    ASSERT_EQ (dialogs.chooserCalls.size(), 1);
    EXPECT_FALSE (onScreenWhileAsked);
    EXPECT_TRUE (window.isOnDesktop());
    EXPECT_TRUE (window.isVisible());
    // Centred on a 1920 by 1080 screen: (1920 - 1440) / 2 = 240 and (1080 - 810) / 2 = 135.
    EXPECT_EQ (window.getBounds(), juce::Rectangle<int> (240, 135, 1440, 810));
}

TEST (TrevixApplication, MainWindowGoesWithABannerStillUp)
{
    trevix::test::ScopedTempHome home;
    auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    trevix::test::getFixture ("demo-home/Documents/Vellura Studio").copyDirectoryTo (documents.getChildFile ("Vellura Studio"));
    trevix::test::ScriptedDialogs dialogs;

    auto window = std::make_unique<TrevixApplication::MainWindow> ("Trevix");
    // The finder returns this window, so the banner is placed inside it.
    AchievementComponent::setWindowFinder ([&] { return window.get(); });
    ASSERT_TRUE (AchievementComponent::show ("Looper", "Play 1000 sequences in loop"));
    // The SafePointer turns null once the banner is deleted.
    juce::Component::SafePointer<AchievementComponent> banner (trevix::test::findChildren<AchievementComponent> (*window).getFirst());
    ASSERT_NE (banner, nullptr);

    // JUCE's window asserts (a failure here in a Debug build) when it goes
    // with a child it did not make: the banner, or the slide's stand-in.
    window.reset();
    // The banner was deleted along with the window.
    EXPECT_EQ (banner, nullptr);
    // Cleared because the finder still refers to the now empty local pointer.
    AchievementComponent::setWindowFinder (nullptr);
}

TEST (MainWindowFocus, AFocusTheWindowGainsGoesToTheEditor)
{
    trevix::test::ScopedTempHome home;
    TrevixApplication::MainWindow window ("Trevix");
    trevix::test::pumpMessages (200);
    auto* content = window.getContentComponent();
    ASSERT_NE (content, nullptr);

    // As the window's peer does when it gains the focus with no child to give it back to.
    window.grabKeyboardFocus();
    // The content ends with the keys, not the window itself.
    EXPECT_TRUE (content->hasKeyboardFocus (false));
}

TEST (TrevixApplication, TheEditorTakesNoInputWhileAChooserRuns)
{
    trevix::test::ScopedTempHome home;
    MainContentComponent content;
    EXPECT_FALSE (content.isCurrentlyBlockedByAnotherModalComponent());

    {
        // Held around every chooser, an outside program's too.
        const DialogLauncher::ScopedDialog running;
        // While the guard lives, the content and its children count as blocked by a modal
        // component.
        EXPECT_TRUE (content.isCurrentlyBlockedByAnotherModalComponent());
        EXPECT_TRUE (content.getSequencer().getAddStepButton().isCurrentlyBlockedByAnotherModalComponent());
    }

    // Leaving the scope unblocks the content again.
    EXPECT_FALSE (content.isCurrentlyBlockedByAnotherModalComponent());
}

} // namespace trevix::test
