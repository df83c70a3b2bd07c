#include "ui/TrevixApplication.h"
#include "achievements/AchievementPresenter.h"
#include "base/DialogService.h"
#include "ui/AchievementComponent.h"
#include "ui/DialogLauncher.h"
#include "ui/EmbeddedFonts.h"
#include "ui/MainContentComponent.h"
#include "ui/Palette.h"

#include <cstdio>

namespace trevix
{

void TrevixApplication::initialise (const juce::String&)
{
    // A logout or a closed terminal ends the program as a quit does, saving
    // first; nothing is asked, as no one may be there to answer.
    quitSignals = std::make_unique<QuitSignals> ([] { quit(); });

    // Else a click that arrives while the window repaints can wait for good.
    queuedXEvents = std::make_unique<QueuedXEvents>();

    // Else the session ending or a remote link dropping ends the program
    // inside Xlib, before the save that a quit makes.
    displayLoss = std::make_unique<DisplayLoss> ([this] { return endWithoutDisplay(); });

    embeddedFonts = std::make_unique<ScopedEmbeddedFonts>();
    DialogLauncher::installAsDialogService();
    AchievementComponent::installAsPresenter();

    mainWindow = std::make_unique<MainWindow> (getApplicationName());
}

namespace
{
    juce::String describeLostWork (const juce::File& document)
    {
        return "your latest work could not be saved to " + document.getFullPathName()
                 + ", nor kept in " + getUnsavedWorkFile().getParentDirectory().getFullPathName() + ".";
    }
}

const TrevixApplication::EndSave& TrevixApplication::saveAtEnd()
{
    if (endSave.has_value())
        return *endSave;

    endSave.emplace();

    // Edits of the last second are still waiting for the autosave, and text
    // typed into a field for its Return: keep them, in a copy of their own
    // when their file cannot take them.
    if (auto* content = getContent())
    {
        content->keepTypedTextAtEnd();

        auto& document = content->getModel().getDocument();
        endSave->copy = document.saveBeforeEnd();
        endSave->lost = endSave->copy == juce::File() && document.hasUnwrittenWork();
        endSave->document = document.getCurrentFile();
    }

    return *endSave;
}

void TrevixApplication::shutdown()
{
    // No window is left to tell it in: the terminal and the exit code do.
    if (const auto& end = saveAtEnd(); end.lost)
    {
        std::fprintf (stderr, "%s: %s\n", JUCE_APPLICATION_NAME_STRING, describeLostWork (end.document).toRawUTF8());
        setApplicationReturnValue (1);
    }

    mainWindow.reset();
    embeddedFonts.reset();
    queuedXEvents.reset();
    displayLoss.reset();
    quitSignals.reset();
}

int TrevixApplication::endWithoutDisplay()
{
    // Nothing can be shown any more: with the loop told to stop a failed save
    // shows no message, and dialogs and banners have nowhere to go.
    quit();
    DialogService::setCurrent (nullptr);
    AchievementPresenter::setCurrent (nullptr);

    const auto& end = saveAtEnd();
    juce::String where;

    if (end.lost)
        where = "; " + describeLostWork (end.document);
    else if (end.copy != juce::File())
        where = "; your latest work could not be saved to " + end.document.getFullPathName()
                  + " and is kept in " + end.copy.getFullPathName() + ".";
    else if (end.document != juce::File())
        where = "; your work is saved in " + end.document.getFullPathName() + ".";
    else
        where = ".";

    std::fprintf (stderr, "%s: the display was lost%s\n", JUCE_APPLICATION_NAME_STRING, where.toRawUTF8());
    return 1;
}

void TrevixApplication::systemRequestedQuit()
{
    if (! canQuitNow())
        return;

    if (auto* content = getContent())
        if (! content->getModel().getDocument().mayLeaveDocument())
            return;

    quit();
}

MainContentComponent* TrevixApplication::getContent() const
{
    return mainWindow != nullptr ? dynamic_cast<MainContentComponent*> (mainWindow->getContentComponent()) : nullptr;
}

bool TrevixApplication::canQuitNow()
{
    // One of our dialogs has to be answered first. Anything else that is modal
    // (an open popup menu) must not keep the window from closing.
    return ! DialogLauncher::getInstance().isAwaitingAnswer();
}

//==============================================================================
TrevixApplication::MainWindow::MainWindow (const juce::String& name)
    : DocumentWindow (name, juce::Colour (0xff16222d), DocumentWindow::allButtons, false)
{
    setUsingNativeTitleBar (true);
    setContentOwned (new MainContentComponent(), true);
    setColour (juce::ResizableWindow::backgroundColourId, juce::Colour (0xff16222d));
    getLookAndFeel().setUsingNativeAlertWindows (true);
    centreWithSize (getWidth(), getHeight());
    setResizable (true, true);

    // Only now: the content may ask for the host at start, and on Linux a window
    // put on the desktop before that shows as an empty square beside the chooser.
    addToDesktop();
    setVisible (true);
}

TrevixApplication::MainWindow::~MainWindow()
{
    // A banner still up sits in the window itself, where JUCE's window wants
    // only its own children when it goes.
    AchievementComponent::dismissAllIn (*this);
}

void TrevixApplication::MainWindow::closeButtonPressed()
{
    juce::JUCEApplication::getInstance()->systemRequestedQuit();
}

void TrevixApplication::MainWindow::focusGained (FocusChangeType)
{
    // JUCE gives a window that gains the focus back to the child that had it
    // when the window lost it; with none (after start, or when the window
    // itself held it) the window keeps it and the editor's keys go nowhere.
    if (auto* content = getContentComponent(); content != nullptr
          && content->getWantsKeyboardFocus() && content->isShowing())
        content->grabKeyboardFocus();
}
} // namespace trevix
