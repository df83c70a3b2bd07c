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
        result = runModally (dialog);
    }

    messageOnScreen.clear();
    return result;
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
    const ScopedDialog running;
    juce::FileChooser chooser (title, startFolder, patterns);

    if (! chooser.browseForFileToOpen())
        return {};

    return chooser.getResult();
}

std::optional<juce::File> DialogLauncher::browseForFileToSave (const juce::String& title, const juce::File& startFolder,
                                                               const juce::String& patterns)
{
    const ScopedDialog running;
    juce::FileChooser chooser (title, startFolder, patterns);

    if (! chooser.browseForFileToSave (true))
        return {};

    return chooser.getResult();
}

std::optional<juce::File> DialogLauncher::browseForDirectory (const juce::String& title, const juce::File& startFolder)
{
    const ScopedDialog running;
    juce::FileChooser chooser (title, startFolder, {});

    if (! chooser.browseForDirectory())
        return {};

    return chooser.getResult();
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
