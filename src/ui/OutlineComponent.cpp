/*
 * Frames one owned child with a translucent rounded backdrop and keeps its own size at the child's
 * size plus a margin on each side. setContent places the child at the margin and sizes the frame,
 * childBoundsChanged follows later changes to the child's size, and resized insets the child back
 * inside.
 */
#include "ui/OutlineComponent.h"
#include "ui/Palette.h"

namespace trevix
{

OutlineComponent::OutlineComponent (int marginToUse)
    : margin (marginToUse)
{
}

void OutlineComponent::setContent (std::unique_ptr<juce::Component> newContent)
{
    content = std::move (newContent);

    if (content == nullptr)
        return;

    addAndMakeVisible (*content);
    content->setBounds (margin, margin, content->getWidth(), content->getHeight());
    childBoundsChanged (content.get());    // also when the content was already in place
}

void OutlineComponent::childBoundsChanged (juce::Component*)
{
    // The frame keeps its position and only grows or shrinks; for example, a margin of 10 around a
    // 100 by 40 child gives a 120 by 60 frame.
    if (content != nullptr)
        setBounds (getX(), getY(), content->getWidth() + 2 * margin, content->getHeight() + 2 * margin);
}

void OutlineComponent::resized()
{
    if (content != nullptr)
        content->setBoundsInset (juce::BorderSize<int> (margin));
}

void OutlineComponent::paint (juce::Graphics& g)
{
    g.setColour (Palette::windowBackground.withAlpha ((juce::uint8) 0xbf));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), (float) margin);
}

} // namespace trevix
