#include "ui/IncDecLookAndFeel.h"

namespace trevix
{

void IncDecLookAndFeel::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool)
{
}

void IncDecLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool shouldDrawButtonAsDown)
{
    const auto h = button.getHeight();

    // The look-and-feel's own colours: the slider's buttons carry none of their own.
    const auto colour = shouldDrawButtonAsDown
                            ? findColour (juce::TextButton::buttonOnColourId)
                            : findColour (juce::TextButton::textColourOffId)
                                  .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f);

    g.setFont (font.withHeight (juce::jmax (0.75f * (float) h, 20.0f)));
    g.setColour (colour);
    g.drawFittedText (button.getButtonText(), 0, 0, button.getWidth(), h, juce::Justification::centred, 2);
}

juce::Button* IncDecLookAndFeel::createSliderButton (juce::Slider& slider, bool isIncrement)
{
    // A focused "+" would pass the arrow keys to its slider, which steps
    // its value with them instead of the editor stepping through the sequence.
    auto* button = FlatLookAndFeel::createSliderButton (slider, isIncrement);
    button->setWantsKeyboardFocus (false);
    return button;
}
} // namespace trevix
