#pragma once

#include "base/InstallableService.h"
#include "base/ModelTypes.h"

#include <optional>

namespace trevix
{

/** The model's way to modal messages and the host chooser.

    The application installs the real launcher at start; tests install a
    scripted one, so the model runs without a display. With nothing installed a
    message counts as refused (-1) and every chooser as cancelled.
*/
class DialogService : public InstallableService<DialogService>
{
public:
    /** Index of the pressed button, or -1 when the same message is already on screen. */
    virtual int showDialog (const juce::String& title, const juce::String& message,
                            const juce::StringArray& buttonTexts) = 0;

    /** Closes the dialog showing this message, when one is on screen, as if
        no button was pressed: its showDialog returns -1.
    */
    virtual void dismissDialog (const juce::String& message) = 0;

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

    /** The folder picked in a chooser for folders, or nothing when it was
        cancelled (or none can be shown).
    */
    virtual std::optional<juce::File> browseForDirectory (const juce::String& title, const juce::File& startFolder)
    {
        juce::ignoreUnused (title, startFolder);
        return {};
    }
};

} // namespace trevix
