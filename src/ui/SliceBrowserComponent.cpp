/*
 * A checkbox row. A click flips the tick and reports it through onToggle, while setEnabledTick
 * sets it silently from outside; both repaint the tick box and the name, which is dimmed when
 * unticked.
 */
#include "ui/SliceBrowserComponent.h"
#include "ui/Palette.h"

namespace trevix
{

SliceBrowserComponent::SliceBrowserComponent (juce::int64 sliceId, bool isEnabled)
    : enabled (isEnabled), uniqueId (sliceId)
{
}

void SliceBrowserComponent::setEnabledTick (bool isEnabled)
{
    // An unchanged tick causes no repaint.
    if (enabled == isEnabled)
        return;

    enabled = isEnabled;
    repaint();
}

void SliceBrowserComponent::mouseUp (const juce::MouseEvent&)
{
    enabled = ! enabled;

    if (onToggle)
        onToggle (enabled);

    repaint();
}

void SliceBrowserComponent::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();

    g.fillAll (Palette::slate.darker (0.1f));

    // The box is the row height minus 13, centred on x 20 and starting 6 px down. Example: a 25 px
    // row gives a 12 px box spanning x 14 to 26.
    const int side = h - 13;
    const juce::Rectangle<float> box ((float) (20 - side / 2), 6.0f, (float) side, (float) side);
    g.setColour (Palette::lightBlue);

    if (enabled)
        g.fillRoundedRectangle (box, 2.0f);
    else
        g.drawRoundedRectangle (box, 2.0f, 1.0f);

    g.setColour (enabled ? Palette::greyText : Palette::greyText.darker (0.35f));
    g.setFont (11.0f);
    g.drawText (getName(), 35, 0, juce::jmax (0, w - 35), h, juce::Justification::centredLeft, true);
}

} // namespace trevix
