#pragma once

#include "ui/FlatLookAndFeel.h"

namespace trevix
{

/** For the "+" and "-" buttons of an inc/dec slider: large bare text, no background. */
class IncDecLookAndFeel : public FlatLookAndFeel
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** Buttons that leave the keyboard focus to the editor. */
    juce::Button* createSliderButton (juce::Slider&, bool isIncrement) override;
};

} // namespace trevix
