#pragma once

#include "base/DialogService.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace trevix
{

class DialogComponent;

/** Runs every message dialog and the host chooser modally, one launcher for
    the whole process.
*/
class DialogLauncher : public DialogService
{
public:
    /** The result when no button or logo was chosen: the message was already
        on screen, there was no button to close it with, or its modal loop
        ended otherwise (the application quitting while it was open).
    */
    static constexpr int noAnswer = -1;

    static DialogLauncher& getInstance();

    /** Makes the launcher the dialog service the model talks to. */
    static void installAsDialogService();

    /** The index of the pressed button, or noAnswer. */
    int showDialog (const juce::String& title, const juce::String& message,
                    const juce::StringArray& buttonTexts) override;

    void dismissDialog (const juce::String& message) override;

    /** 0 host version 6, 1 host version 7, 2 the show file, or noAnswer. Never refused. */
    SetupSource runVersionSelector (bool withSecondHost) override;

    std::optional<juce::File> browseForFileToOpen (const juce::String& title, const juce::File& startFolder,
                                                   const juce::String& patterns) override;
    std::optional<juce::File> browseForFileToSave (const juce::String& title, const juce::File& startFolder,
                                                   const juce::String& patterns) override;
    std::optional<juce::File> browseForDirectory (const juce::String& title, const juce::File& startFolder) override;

    /** True while one of the editor's own dialogs or choosers waits for an answer. */
    bool isAwaitingAnswer() const noexcept      { return dialogsRunning > 0; }

    /** Held around every modal dialog or chooser of the editor's own (file
        choosers included), so that a close request waits for its answer and
        the editor takes no input meanwhile.
    */
    class ScopedDialog
    {
    public:
        ScopedDialog();
        ~ScopedDialog();

    private:
        // Where the desktop's file chooser is a program of its own, JUCE goes
        // on dispatching the editor's events while it runs: this invisible
        // modal component blocks them, as a modal window would.
        juce::Component inputBlocker;

        JUCE_DECLARE_NON_COPYABLE (ScopedDialog)
    };

private:
    DialogLauncher() = default;
    ~DialogLauncher() override;

    int runModally (DialogComponent&) const;

    /** Runs the chooser until it answers, or until the application quits:
        then the chooser goes, and with it a chooser program it started.
    */
    static std::optional<juce::File> runChooser (juce::FileChooser&, int flags);

    const juce::Colour accentColour { 0xff19abff };
    const juce::Colour secondaryColour { 0xffff9200 };
    const juce::Colour textColour { 0xfff5f5f5 };
    juce::String messageOnScreen;
    std::vector<std::pair<juce::String, DialogComponent*>> openDialogs;
    int dialogsRunning = 0;

    JUCE_DECLARE_NON_COPYABLE (DialogLauncher)
};

} // namespace trevix
