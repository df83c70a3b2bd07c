#pragma once

#include "model/DialogService.h"

#include <functional>

namespace trevix::test
{
/** Stands in for the dialogs while it lives, without a display: answers each
    message from a list (-1, refused, once the list runs out) and the host
    chooser as told, and records what it was asked.
*/
struct ScriptedDialogs : public DialogService
{
    juce::Array<int> answers;
    juce::StringArray titles, messages;
    juce::Array<juce::StringArray> buttons;

    SetupSource chooserAnswer = -1;
    juce::Array<bool> chooserCalls;         // withSecondHost of each call
    std::function<void()> whileChooserOpen;

    ScriptedDialogs()               { setCurrent (this); }
    ~ScriptedDialogs() override     { setCurrent (nullptr); }

    int showDialog (const juce::String& title, const juce::String& message, const juce::StringArray& buttonTexts) override
    {
        titles.add (title);
        messages.add (message);
        buttons.add (buttonTexts);
        return answers.isEmpty() ? -1 : answers.removeAndReturn (0);
    }

    SetupSource runVersionSelector (bool withSecondHost) override
    {
        chooserCalls.add (withSecondHost);

        if (whileChooserOpen)
            whileChooserOpen();

        return chooserAnswer;
    }

    JUCE_DECLARE_NON_COPYABLE (ScriptedDialogs)
};
}
