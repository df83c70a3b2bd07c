#include "ui/StepperButton.h"
#include "ui/Palette.h"

namespace trevix
{

StepperButton::StepperButton (int stepIndex)
    : juce::Button (juce::String (stepIndex + 1)),
      index (stepIndex)
{
}

void StepperButton::setDropTarget (bool isTarget)
{
    if (dropTarget == isTarget)
        return;

    dropTarget = isTarget;
    repaint();
}

void StepperButton::clickNow()
{
    // A step already on is the current one: its click would change nothing.
    if (isEnabled() && ! getToggleState())
        setToggleState (true, juce::sendNotificationSync);
}

bool StepperButton::keyPressed (const juce::KeyPress& key)
{
    if (isEnabled() && key.isKeyCode (juce::KeyPress::returnKey))
    {
        clickNow();
        return true;
    }

    return juce::Button::keyPressed (key);
}

void StepperButton::mouseDown (const juce::MouseEvent& e)
{
    // JUCE moves the keyboard focus before the press arrives here, and a field
    // losing it commits first: the row may have been rebuilt or scrolled under
    // the pointer meanwhile. A press that no mouse holds (made by code) is
    // where its event says.
    const auto screenPosition = e.source.isDragging() ? e.source.getLastMouseDownPosition()
                                                      : localPointToGlobal (e.position);
    auto* taker = findPressTaker != nullptr ? findPressTaker (*this, screenPosition) : this;

    if (taker == this)
        return takePress (e);

    pressHandedOver = true;
    pressTaker = taker;

    if (taker == nullptr)
        return;

    // As a press on it would: the key focus first, then the press.
    if (taker->getWantsKeyboardFocus() && taker->getMouseClickGrabsKeyboardFocus())
        taker->grabKeyboardFocus();

    if (auto* t = pressTaker.getComponent())
        t->takePress (e.getEventRelativeTo (t).withNewPosition (t->getLocalPoint (nullptr, screenPosition)));
}

void StepperButton::takePress (const juce::MouseEvent& e)
{
    pressHandedOver = false;
    pressTaker = nullptr;
    juce::Button::mouseDown (e);

    if (onMouseDown != nullptr)
        onMouseDown();
}

void StepperButton::mouseDrag (const juce::MouseEvent& e)
{
    if (pressHandedOver)
    {
        if (auto* taker = pressTaker.getComponent())
            taker->mouseDrag (e.getEventRelativeTo (taker));

        return;
    }

    // The ordinary drag handling is skipped on purpose: the source keeps its
    // pressed look for the whole drag, and the release still clicks it.
    if (onMouseDrag != nullptr)
        onMouseDrag (e);
}

void StepperButton::mouseUp (const juce::MouseEvent& e)
{
    if (pressHandedOver)
    {
        pressHandedOver = false;

        if (auto* taker = pressTaker.getComponent())
            taker->mouseUp (e.getEventRelativeTo (taker));

        return;
    }

    // The click may select a step and so rebuild the row around this button.
    juce::Component::SafePointer<StepperButton> self (this);
    juce::Button::mouseUp (e);

    if (self != nullptr && onMouseUp != nullptr && e.mouseWasDraggedSinceMouseDown())
        onMouseUp();
}

void StepperButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const bool bar = index % 4 == 0;   // every fourth step starts a bar and is drawn larger
    auto colour = bar ? (highlighted ? Palette::skyBlue : Palette::lightBlue)
                      : (highlighted ? Palette::lightBlue : Palette::midBlue);

    if (getToggleState())
        colour = highlighted ? Palette::highlight : Palette::orange;

    const float o = (float) (juce::jmin (getWidth(), getHeight()) - 5);
    const juce::Rectangle<float> square ((float) (getWidth() / 2) - o / 2.0f,
                                         (float) (getHeight() / 2) - o / 2.0f, o, o);

    auto shape = bar ? square
                     : juce::Rectangle<float> (square.getX() + 5.0f, square.getY() + 5.0f,
                                               juce::jmax (0.0f, o - 10.0f), juce::jmax (0.0f, o - 10.0f));
    juce::Path path;
    path.addRoundedRectangle (shape, 5.0f);

    if (down)
        path.applyTransform (juce::AffineTransform::scale (0.9f, 0.9f, square.getCentreX(), square.getCentreY()));

    g.setColour (colour);
    g.fillPath (path);

    if (getToggleState() || isMouseOver() || dropTarget)
    {
        g.setColour (Palette::darkBlue);
        g.setFont (Palette::flatFontWithTypeface().withHeight ((float) getHeight() * 0.25f).boldened());
        g.drawText (getName(), square.translated (0.0f, -1.0f), juce::Justification::centred, false);
    }
}

} // namespace trevix
