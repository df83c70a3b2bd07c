/*
 * Draws dialog buttons with no fill at all, only a short vertical white line at the right edge of
 * buttons joined on their right, and sets their text in bold Verdana of 60% of the button height,
 * capped at 15.
 */
#include "ui/FlatButtonLookAndFeel.h"

namespace trevix
{

void FlatButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                  const juce::Colour&, bool, bool)
{
    if (! button.isConnectedOnRight())
        return;

    const auto w = (float) button.getWidth();
    const auto h = (float) button.getHeight();

    g.setColour (juce::Colour (0xffffffff));
    g.drawLine (w, 0.5f * h - 0.125f * h, w, 0.5f * h + 0.125f * h);
}

juce::Font FlatButtonLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    return juce::Font ("Verdana", juce::jmin (0.6f * (float) buttonHeight, 15.0f), juce::Font::bold);
}

} // namespace trevix
