#include "ui/MultiDragButton.h"

namespace trevix
{

MultiDragButton::MultiDragButton()
    : juce::Button ({})
{
}

void MultiDragButton::mouseDown (const juce::MouseEvent& e)
{
    lastToggled = nullptr;
    juce::Button::mouseDown (e);
}

void MultiDragButton::mouseDrag (const juce::MouseEvent& e)
{
    // Deliberately not passed on: the pressed button stays down however far the
    // mouse goes, so the release always sends its click.
    auto* parent = getParentComponent();

    if (parent == nullptr)
        return;

    auto* under = dynamic_cast<MultiDragButton*> (parent->getComponentAt (getPosition() + e.getPosition()));

    if (under != nullptr && under != lastToggled)
    {
        under->setToggleState (! under->getToggleState(), juce::dontSendNotification);
        lastToggled = under;
    }
}

void MultiDragButton::mouseUp (const juce::MouseEvent& e)
{
    if (lastToggled == nullptr)
        setToggleState (! getToggleState(), juce::dontSendNotification);

    juce::Button::mouseUp (e);
}

} // namespace trevix
