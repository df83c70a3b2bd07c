#include "ui/TrevixApplication.h"
#include "ui/AchievementComponent.h"
#include "ui/DialogLauncher.h"
#include "ui/EmbeddedFonts.h"
#include "ui/MainContentComponent.h"
#include "ui/Palette.h"

void TrevixApplication::initialise (const juce::String&)
{
    installEmbeddedFonts();
    DialogLauncher::installAsDialogService();
    AchievementComponent::installAsPresenter();

    mainWindow = std::make_unique<MainWindow> (getApplicationName());
}

void TrevixApplication::shutdown()
{
    // Edits of the last second are still waiting for the autosave: keep them.
    if (mainWindow != nullptr)
        if (auto* content = dynamic_cast<MainContentComponent*> (mainWindow->getContentComponent()))
            content->savePendingChanges();

    mainWindow.reset();
}

void TrevixApplication::systemRequestedQuit()
{
    // A close request during a modal dialog would end its loop as if a button
    // had been pressed; the dialog has to be answered first.
    if (juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0)
        return;

    quit();
}

//==============================================================================
TrevixApplication::MainWindow::MainWindow (const juce::String& name)
    : DocumentWindow (name, juce::Colour (0xff16222d), DocumentWindow::allButtons, true)
{
    setUsingNativeTitleBar (true);
    setContentOwned (new MainContentComponent(), true);
    setColour (juce::ResizableWindow::backgroundColourId, juce::Colour (0xff16222d));
    getLookAndFeel().setUsingNativeAlertWindows (true);
    centreWithSize (getWidth(), getHeight());
    setResizable (true, true);
    setVisible (true);
}

void TrevixApplication::MainWindow::closeButtonPressed()
{
    juce::JUCEApplication::getInstance()->systemRequestedQuit();
}
