#pragma once

#include "base/DialogService.h"

#include <deque>
#include <functional>
#include <optional>

namespace trevix::test
{
/** Stands in for the dialogs while it lives, without a display: answers each
    message from a list (-1, refused, once the list runs out), the host
    chooser as told and the file choosers from a script (cancelled once it
    runs out), and records what it was asked. whileDialogOpen runs while a
    message is up; a message dismissed meanwhile answers -1.
*/
struct ScriptedDialogs : public DialogService
{
    juce::Array<int> answers;
    juce::StringArray titles, messages;
    juce::Array<juce::StringArray> buttons;
    std::function<void()> whileDialogOpen;
    juce::StringArray dismissed;

    SetupSource chooserAnswer = -1;
    juce::Array<bool> chooserCalls;         // withSecondHost of each call
    std::function<void()> whileChooserOpen;

    struct FileChooser
    {
        bool save = false;
        juce::String title;
        juce::File startFolder;
        juce::String patterns;
        bool folder = false;
    };

    std::vector<FileChooser> fileChoosers;
    std::deque<std::optional<juce::File>> fileAnswers;

    ScriptedDialogs()               { setCurrent (this); }
    ~ScriptedDialogs() override     { setCurrent (nullptr); }

    /** Forgets the messages shown so far. */
    void clearMessages()            { titles.clear(); messages.clear(); buttons.clear(); }

    int showDialog (const juce::String& title, const juce::String& message, const juce::StringArray& buttonTexts) override
    {
        titles.add (title);
        messages.add (message);
        buttons.add (buttonTexts);
        onScreen = message;

        if (whileDialogOpen)
            whileDialogOpen();

        const bool wasDismissed = onScreen.isEmpty();
        onScreen.clear();

        if (wasDismissed || answers.isEmpty())
            return -1;

        return answers.removeAndReturn (0);
    }

    void dismissDialog (const juce::String& message) override
    {
        dismissed.add (message);

        if (message == onScreen)
            onScreen.clear();
    }

    SetupSource runVersionSelector (bool withSecondHost) override
    {
        chooserCalls.add (withSecondHost);

        if (whileChooserOpen)
            whileChooserOpen();

        return chooserAnswer;
    }

    std::optional<juce::File> browseForFileToOpen (const juce::String& title, const juce::File& start,
                                                   const juce::String& patterns) override
    {
        return answerFileChooser ({ false, title, start, patterns });
    }

    std::optional<juce::File> browseForFileToSave (const juce::String& title, const juce::File& start,
                                                   const juce::String& patterns) override
    {
        return answerFileChooser ({ true, title, start, patterns });
    }

    std::optional<juce::File> browseForDirectory (const juce::String& title, const juce::File& start) override
    {
        return answerFileChooser ({ false, title, start, {}, true });
    }

private:
    juce::String onScreen;

    std::optional<juce::File> answerFileChooser (FileChooser chooser)
    {
        fileChoosers.push_back (chooser);

        if (fileAnswers.empty())
            return {};

        auto next = fileAnswers.front();
        fileAnswers.pop_front();
        return next;
    }

    JUCE_DECLARE_NON_COPYABLE (ScriptedDialogs)
};
}
