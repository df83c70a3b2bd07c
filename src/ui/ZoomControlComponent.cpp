/*
 * Builds the zoom toolbar. Typed text in the percentage box becomes a scale that reaches the
 * zoomport through onZoomEntered, and the zoomport's onZoomChanged writes every new scale back
 * into the box. The fit and hand buttons act on the zoomport through buttonClicked, and its
 * onPanModeChanged keeps the hand in step with the space bar. The toolbar takes over both zoomport
 * callbacks and clears them in its destructor.
 */
#include "ui/ZoomControlComponent.h"
#include "ui/Palette.h"
#include "BinaryData.h"

namespace trevix
{

ZoomValueComponent::ZoomValueComponent()
{
    editor = std::make_unique<FlatTextEditor> (Palette::lightBlue, Palette::darkBlue);
    // Only digits and per cent signs can be typed, so a negative value cannot be entered.
    editor->editor.setInputRestrictions (0, "1234567890%");
    editor->onTextCommitted = [this] (const juce::String& text)
    {
        // The box keeps what was typed; only a real zoom change rewrites it.
        auto scale = parseScale (text);

        // Text that does not read as a number gives 0 and is dropped here.
        if (scale > 0.0f && onZoomEntered != nullptr)
            onZoomEntered (scale);
    };
    addAndMakeVisible (*editor);

    // Decoration only.
    icon = std::make_unique<SvgButton> (BinaryData::search_svg, BinaryData::search_svgSize);
    icon->setColours (Palette::midBlue, Palette::midBlue, Palette::midBlue, Palette::midBlue);
    icon->setEnabled (false);
    addAndMakeVisible (*icon);
}

void ZoomValueComponent::showScale (float scale)
{
    // Truncated, past the float noise of the zoomport's transform: a typed 105
    // comes back as 1.0499999 and must still show as 105%.
    const auto percent = (double) scale * 100.0;
    // For example, 1.0499999 becomes 104.99999; adding about 0.0001 lifts it past 105 before
    // truncation, so it shows as 105.
    editor->setText (juce::String ((int) (percent + std::abs (percent) * 1.0e-6)) + "%");
}

float ZoomValueComponent::parseScale (const juce::String& text)
{
    // "150%" gives 1.5, and text with no number in it gives 0.
    return text.removeCharacters ("%").getFloatValue() / 100.0f;
}

void ZoomValueComponent::paint (juce::Graphics& g)
{
    g.setColour (Palette::lightBlue);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), (float) getHeight() * 0.5f);
}

void ZoomValueComponent::resized()
{
    // The right 12 px stay empty and up to 8 px go to the icon: at width 60 the icon covers x 40
    // to 48 and the editor 0 to 40.
    const auto w1 = getWidth() - juce::jmin (getWidth(), 12);
    const auto i = juce::jmin (w1, 8);

    icon->setBounds (w1 - i, -1, i, juce::jmax (0, getHeight()));
    editor->setBounds (0, 0, w1 - i, juce::jmax (0, getHeight()));
}

//==============================================================================
namespace
{
    void colourToolbarButton (SvgButton& b)
    {
        b.setColours (Palette::lightBlue, Palette::paleBlue, Palette::orange, Palette::lightBlue);
    }
}

ZoomControlComponent::ZoomControlComponent (ZoomportComponent* zoomportToControl)
    : zoomport (zoomportToControl)
{
    jassert (zoomport != nullptr);
    // Clicks on the toolbar's own background pass through to whatever lies beneath; only its
    // children take them.
    setInterceptsMouseClicks (false, true);

    zoomValue = std::make_unique<ZoomValueComponent>();
    zoomValue->onZoomEntered = [this] (float scale) { zoomport->setZoom (scale); };
    addAndMakeVisible (*zoomValue);

    // This replaces any earlier handler, so this box is the only one the zoomport updates.
    zoomport->onZoomChanged = [this] (float scale) { zoomValue->showScale (scale); };

    fitButton = std::make_unique<SvgButton> (BinaryData::compress_svg, BinaryData::compress_svgSize);
    colourToolbarButton (*fitButton);
    fitButton->addListener (this);
    addAndMakeVisible (*fitButton);

    handButton = std::make_unique<SvgButton> (BinaryData::handpaper_svg, BinaryData::handpaper_svgSize);
    colourToolbarButton (*handButton);
    handButton->setClickingTogglesState (true);
    handButton->addListener (this);
    addAndMakeVisible (*handButton);

    // The hand follows the space bar as well as clicks.
    zoomport->onPanModeChanged = [this] (bool panMode)
    {
        // Set without notification, so buttonClicked does not run and call setPanMode again.
        handButton->setToggleState (panMode, juce::dontSendNotification);
    };
}

ZoomControlComponent::~ZoomControlComponent()
{
    // Both callbacks point into this toolbar.
    zoomport->onZoomChanged = nullptr;
    zoomport->onPanModeChanged = nullptr;
}

void ZoomControlComponent::buttonClicked (juce::Button* b)
{
    // Clicking toggles the hand's state before listeners are called, so the state read here is
    // already the new one.
    if (b == fitButton.get())
        zoomport->zoomToFit (1.0f);
    else if (b == handButton.get())
        zoomport->setPanMode (handButton->getToggleState());
}

void ZoomControlComponent::paint (juce::Graphics& g)
{
    g.setColour (Palette::windowBackground.withAlpha ((juce::uint8) 0xbf));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 10.0f);
}

void ZoomControlComponent::resized()
{
    auto area = getLocalBounds().reduced (10);
    // This is the same area as reduced (10), but clamped so that a toolbar under 20 px gives no
    // negative size.
    area.setSize (juce::jmax (0, getWidth() - 20), juce::jmax (0, getHeight() - 20));

    const auto top = area.getY() + 2;
    const auto height = juce::jmax (0, area.getHeight() - 4);

    // From the left come a 60 px box, a 30 px gap, and two 20 px slots whose buttons are inset 5
    // px on each side; at width 160 the inner 140 px leave 10 px unused.
    const auto box = area.removeFromLeft (juce::jmin (area.getWidth(), 60));
    zoomValue->setBounds (box.getX(), top, box.getWidth(), height);

    area.removeFromLeft (juce::jmin (area.getWidth(), 30));

    for (auto* button : { fitButton.get(), handButton.get() })
    {
        const auto slot = area.removeFromLeft (juce::jmin (area.getWidth(), 20));
        button->setBounds (slot.getX() + 5, top, juce::jmax (0, slot.getWidth() - 10), height);
    }
}

} // namespace trevix
