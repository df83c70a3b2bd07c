#include "ui/DialogLauncher.h"

#include "ui/DialogComponent.h"
#include "ui/VersionSelectorComponent.h"

namespace trevix
{

DialogLauncher& DialogLauncher::getInstance()
{
    static DialogLauncher instance;
    return instance;
}

void DialogLauncher::installAsDialogService()
{
    DialogService::setCurrent (&getInstance());
}

DialogLauncher::~DialogLauncher()
{
    if (DialogService::getCurrent() == this)
        DialogService::setCurrent (nullptr);
}

int DialogLauncher::showDialog (const juce::String& title, const juce::String& message,
                                const juce::StringArray& buttonTexts)
{
    // Without a button the dialog could never be closed.
    if (message == messageOnScreen || buttonTexts.isEmpty())
        return noAnswer;

    messageOnScreen = message;
    int result = noAnswer;

    {
        DialogComponent dialog (title, message, buttonTexts);
        openDialogs.emplace_back (message, &dialog);
        result = runModally (dialog);
        openDialogs.pop_back();
    }

    messageOnScreen.clear();
    return result;
}

void DialogLauncher::dismissDialog (const juce::String& message)
{
    for (auto& [text, dialog] : openDialogs)
        if (text == message)
            dialog->exitModalState (0);
}

SetupSource DialogLauncher::runVersionSelector (bool withSecondHost)
{
    VersionSelectorComponent chooser (withSecondHost);
    return runModally (chooser);
}

DialogLauncher::ScopedDialog::ScopedDialog()
{
    ++getInstance().dialogsRunning;

    // A modal window already open blocks the editor itself; a blocker without
    // a window above it would make JUCE bring that window to the front without end.
    if (juce::Component::getNumCurrentlyModalComponents() == 0)
        inputBlocker.enterModalState (false);
}

DialogLauncher::ScopedDialog::~ScopedDialog()
{
    if (inputBlocker.isCurrentlyModal (false))
        inputBlocker.exitModalState (0);

    --getInstance().dialogsRunning;
}

std::optional<juce::File> DialogLauncher::browseForFileToOpen (const juce::String& title, const juce::File& startFolder,
                                                               const juce::String& patterns)
{
    juce::FileChooser chooser (title, startFolder, patterns);
    return runChooser (chooser, juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles);
}

std::optional<juce::File> DialogLauncher::browseForFileToSave (const juce::String& title, const juce::File& startFolder,
                                                               const juce::String& patterns)
{
    juce::FileChooser chooser (title, startFolder, patterns);
    return runChooser (chooser, juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                    | juce::FileBrowserComponent::warnAboutOverwriting);
}

std::optional<juce::File> DialogLauncher::browseForDirectory (const juce::String& title, const juce::File& startFolder)
{
    juce::FileChooser chooser (title, startFolder, {});
    return runChooser (chooser, juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories);
}

std::optional<juce::File> DialogLauncher::runChooser (juce::FileChooser& chooser, int flags)
{
    const ScopedDialog running;
    std::optional<juce::File> answer;
    bool finished = false;

    // JUCE's own modal run of a desktop chooser program waits for the program
    // even after a quit; launched like this, a quit ends the wait and the
    // chooser's end kills the program.
    chooser.launchAsync (flags, [&] (const juce::FileChooser& done)
    {
        finished = true;

        if (done.getURLResults().size() > 0)
            answer = done.getResult();
    });

    while (! finished)
        if (! juce::MessageManager::getInstance()->runDispatchLoopUntil (20))
            break;

    return answer;
}

int DialogLauncher::runModally (DialogComponent& dialog) const
{
    dialog.setColours (accentColour, secondaryColour, textColour);
    const ScopedDialog running;

    // The loop's own return value cannot tell a choice from a quit: both can be 0.
    dialog.runModalLoop();
    return dialog.getAnswer().value_or (noAnswer);
}

} // namespace trevix
