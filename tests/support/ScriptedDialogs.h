#pragma once

#include "model/DialogService.h"

#include <deque>
#include <optional>

namespace trevix::test
{
/** Stands in for the dialog launcher while it lives: records every message,
    answers the host chooser and the file choosers from a script, and runs
    nothing modally, so model tests need no display.
*/
struct ScriptedDialogs : public DialogService
{
    struct Message
    {
        juce::String title, text;
        juce::StringArray buttons;
    };

    struct Chooser
    {
        bool save = false;
        juce::String title;
        juce::File startFolder;
        juce::String patterns;
    };

    std::vector<Message> messages;
    std::vector<Chooser> choosers;

    SetupSource hostAnswer = -1;
    std::deque<std::optional<juce::File>> fileAnswers;     // an empty script cancels

    ScriptedDialogs()               { setCurrent (this); }
    ~ScriptedDialogs() override     { setCurrent (nullptr); }

    int showDialog (const juce::String& title, const juce::String& text, const juce::StringArray& buttons) override
    {
        messages.push_back ({ title, text, buttons });
        return 0;
    }

    SetupSource runVersionSelector (bool) override      { return hostAnswer; }

    std::optional<juce::File> browseForFileToOpen (const juce::String& title, const juce::File& start,
                                                   const juce::String& patterns) override
    {
        return answer ({ false, title, start, patterns });
    }

    std::optional<juce::File> browseForFileToSave (const juce::String& title, const juce::File& start,
                                                   const juce::String& patterns) override
    {
        return answer ({ true, title, start, patterns });
    }

private:
    std::optional<juce::File> answer (Chooser chooser)
    {
        choosers.push_back (chooser);

        if (fileAnswers.empty())
            return {};

        auto next = fileAnswers.front();
        fileAnswers.pop_front();
        return next;
    }

    JUCE_DECLARE_NON_COPYABLE (ScriptedDialogs)
};
}
