#pragma once

#include "ui/DisplayLoss.h"
#include "ui/EmbeddedFonts.h"
#include "ui/QueuedXEvents.h"
#include "ui/QuitSignals.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace trevix
{

class MainContentComponent;

/** The single-instance application with its one document window. */
class TrevixApplication : public juce::JUCEApplication
{
public:
    TrevixApplication() = default;

    const juce::String getApplicationName() override       { return JUCE_APPLICATION_NAME_STRING; }
    const juce::String getApplicationVersion() override    { return JUCE_APPLICATION_VERSION_STRING; }
    bool moreThanOneInstanceAllowed() override             { return false; }

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted (const juce::String&) override {}
    void systemRequestedQuit() override;

    /** Whether a close request quits at once: not while one of the editor's own
        dialogs or choosers waits for an answer. Work that no save could write
        is asked about first.
    */
    static bool canQuitNow();

    class MainWindow : public juce::DocumentWindow
    {
    public:
        explicit MainWindow (const juce::String& name);
        ~MainWindow() override;
        void closeButtonPressed() override;

        /** The window's own focus goes on to the editor, which holds the keys. */
        void focusGained (FocusChangeType) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
    };

private:
    MainContentComponent* getContent() const;

    /** What the end's save left where. */
    struct EndSave
    {
        juce::File document;    // the document's own file; none before the editor was made
        juce::File copy;        // where work that file could not take was kept
        bool lost = false;      // work that no file holds
    };

    /** Once per run, for every way the program ends: what the sequencer's
        fields hold goes into the document, then whatever no save has written
        goes to its file or, failing that, to a copy. Later calls give the
        first one's result.
    */
    const EndSave& saveAtEnd();

    /** The display is gone: saves as the end does, says on the terminal where
        the work is, and gives the exit code. Reaches nothing that needs the display.
    */
    int endWithoutDisplay();

    std::optional<EndSave> endSave;
    std::unique_ptr<QuitSignals> quitSignals;
    std::unique_ptr<DisplayLoss> displayLoss;
    std::unique_ptr<QueuedXEvents> queuedXEvents;
    std::unique_ptr<ScopedEmbeddedFonts> embeddedFonts;
    std::unique_ptr<MainWindow> mainWindow;
};

} // namespace trevix
