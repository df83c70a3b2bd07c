#pragma once

#include "base/ModelTypes.h"

#include <optional>

namespace trevix
{

/** The model's way to modal messages and the host chooser.

    The view layer installs the real launcher at start; tests install a
    scripted one, so the model runs without a display. With nothing installed a
    message counts as refused (-1) and the chooser as cancelled.
*/
class DialogService
{
public:
    virtual ~DialogService() = default;

    /** Index of the pressed button, or -1 when the same message is already on screen. */
    virtual int showDialog (const juce::String& title, const juce::String& message,
                            const juce::StringArray& buttonTexts) = 0;

    /** 0 host version 6, 1 host version 7, 2 the show file; anything else is a cancel. */
    virtual SetupSource runVersionSelector (bool withSecondHost) = 0;

    /** The file picked in a chooser for opening one file, or nothing when
        the chooser was cancelled (or none can be shown).
    */
    virtual std::optional<juce::File> browseForFileToOpen (const juce::String& title, const juce::File& startFolder,
                                                           const juce::String& patterns)
    {
        juce::ignoreUnused (title, startFolder, patterns);
        return {};
    }

    /** The file picked in a chooser for saving, which asks before an existing
        file is named; nothing when it was cancelled (or none can be shown).
    */
    virtual std::optional<juce::File> browseForFileToSave (const juce::String& title, const juce::File& startFolder,
                                                           const juce::String& patterns)
    {
        juce::ignoreUnused (title, startFolder, patterns);
        return {};
    }

    static DialogService* getCurrent() noexcept                 { return current(); }
    static void setCurrent (DialogService* service) noexcept    { current() = service; }

private:
    static DialogService*& current() noexcept
    {
        static DialogService* service = nullptr;
        return service;
    }
};

} // namespace trevix
