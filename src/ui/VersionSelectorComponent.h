#pragma once

#include "ui/DialogComponent.h"

namespace trevix
{

/** The host chooser: a dialog titled "Choose your flavor..." with one
    clickable logo per setup source; a logo ends it with its SetupSource code.
*/
class VersionSelectorComponent : public DialogComponent
{
public:
    /** Offers the second host's show file only when withSecondHost is true. */
    explicit VersionSelectorComponent (bool withSecondHost);

    void resized() override;

private:
    juce::OwnedArray<juce::ImageButton> imageButtons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VersionSelectorComponent)
};

} // namespace trevix
