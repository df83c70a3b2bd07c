/*
 * Paints a screen's header row. The background is brighter and the text slightly darker while the
 * row is open. The bold name starts 35 px in, and the fold arrow sits at x 20, its size scaling
 * with the header height.
 */
#include "ui/ScreenBrowserComponent.h"
#include "ui/Palette.h"

namespace trevix
{

ScreenBrowserComponent::ScreenBrowserComponent (bool startFolded)
    : FoldableComponent (startFolded)
{
}

void ScreenBrowserComponent::paint (juce::Graphics& g)
{
    // Capped by the component's own height when that is smaller.
    const int hh = juce::jmin (getHeight(), getHeaderHeight());
    const juce::Colour background (0xff152029);

    g.fillAll (isFolded() ? background : background.brighter (0.1f));

    const auto textColour = isFolded() ? Palette::greyText : Palette::greyText.darker (0.1f);
    g.setColour (textColour);
    g.setFont (Palette::flatFontWithTypeface().withHeight (15.0f).boldened());
    g.drawText (getName(), 35, 0, juce::jmax (0, getWidth() - 35), hh, juce::Justification::centredLeft, true);

    // A 40 px header gives an arrow 4.8 px across.
    const float size = (float) hh * 0.12f;
    drawFoldArrow (g, { size, size }, { 20.0f, (float) hh / 2.0f }, 2.0f);
}

} // namespace trevix
