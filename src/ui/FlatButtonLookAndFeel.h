#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace trevix
{

/** The look of the modal dialogs: buttons are bare bold text, with a short
    white separator on the right edge of every button connected on its right.
*/
class FlatButtonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    FlatButtonLookAndFeel() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isHighlighted, bool isDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FlatButtonLookAndFeel)
};

} // namespace trevix
