#include "ui/Stepper.h"

namespace trevix
{

Stepper::Stepper (SequenceModel*& ownersModel)
    : model (ownersModel)
{
}

Stepper::~Stepper()
{
    stopTimer();
    removeAllChildren();
    buttons.clear();
}

void Stepper::rebuild()
{
    if (model == nullptr)
        return;

    const int count = getRowLength (model->getLastStep());

    if (buttons.size() != count)
    {
        // The buttons of a drag in progress go away, and the drag with them.
        cancelDrag();

        // A button the mouse holds down must outlive the row it belongs to:
        // JUCE delivers the rest of its press to it.
        std::unique_ptr<StepperButton> held;

        if (replacedButton != nullptr && replacedButton->isMouseButtonDown())
            held = std::move (replacedButton);
        else
            for (int i = 0; i < buttons.size() && held == nullptr; ++i)
                if (buttons.getUnchecked (i)->isMouseButtonDown())
                    held.reset (buttons.removeAndReturn (i));

        // Detached at once: one by one would search the child list for each.
        removeAllChildren();
        buttons.clear();
        buttons.ensureStorageAllocated (count);

        replacedButton = std::move (held);

        if (replacedButton != nullptr)
        {
            // A drag it had begun ended with its row; a press still on its
            // way goes on to the new row.
            replacedButton->onMouseDown = nullptr;
            replacedButton->onMouseDrag = nullptr;
            replacedButton->onMouseUp = nullptr;
            replacedButton->setVisible (false);
            addChildComponent (*replacedButton);
        }

        for (int i = 0; i < count; ++i)
        {
            auto* button = buttons.add (std::make_unique<StepperButton> (i));
            button->setRadioGroupId (1);
            button->setClickingTogglesState (true);
            button->addListener (this);
            button->onMouseDown = [this, i] { setDragSource (i); };
            button->onMouseDrag = [this] (const juce::MouseEvent& e) { dragOver (e); };
            button->onMouseUp = [this] { finishDrag(); };
            button->findPressTaker = [this] (StepperButton& pressed, juce::Point<float> at) { return findPressTaker (pressed, at); };
            addAndMakeVisible (button);
        }

        resized();
    }

    selectStep (model->getCurrentStep());
}

int Stepper::getRowLength (int lastStep) noexcept
{
    return SequenceModel::countSteps (lastStep);
}

void Stepper::selectStep (int index)
{
    // Set directly rather than by a queued click: a click still queued after a
    // later step change would take the model back to this step.
    if (auto* button = buttons[index])
        if (! button->getToggleState())
            button->setToggleState (true, juce::dontSendNotification);
}

void Stepper::resized()
{
    const int y = getHeight() / 2 - stepSize / 2;

    for (int i = 0; i < buttons.size(); ++i)
        buttons.getUnchecked (i)->setBounds (i * stepSize, y, stepSize, stepSize);
}

void Stepper::buttonClicked (juce::Button* clicked)
{
    if (model == nullptr || ! clicked->getToggleState())
        return;

    const int index = buttons.indexOf (dynamic_cast<StepperButton*> (clicked));

    if (index < 0)
        return;

    model->setCurrentStep (index);

    // Steps from 1000 on can be shown but not selected: the row goes back to
    // the step the model keeps, the one a slice click edits.
    if (model->getCurrentStep() != index)
        selectStep (model->getCurrentStep());
}

StepperButton* Stepper::findPressTaker (StepperButton& pressed, juce::Point<float> screenPosition)
{
    const auto position = getLocalPoint (nullptr, screenPosition);
    const auto point = position.roundToInt();

    if (pressed.getParentComponent() == this && pressed.isVisible() && pressed.getBounds().contains (point))
        return &pressed;

    if (stepSize <= 0 || ! isInsideRow (position))
        return nullptr;

    auto* button = buttons[point.x / stepSize];
    return button != nullptr && button->getBounds().contains (point) ? button : nullptr;
}

//==============================================================================
void Stepper::setDragSource (int index)
{
    // An earlier drag may have ended on its source or been cut short; none of
    // its state may reach this one.
    cancelDrag();
    dragSource = index;
}

void Stepper::dragOver (const juce::MouseEvent& pressedButtonEvent)
{
    // Until JUCE takes the press for a drag, the release is a plain click and
    // drops nothing: a guide shown now would outlive it.
    if (! pressedButtonEvent.mouseWasDraggedSinceMouseDown())
        return;

    const auto position = pressedButtonEvent.getEventRelativeTo (this).position;

    if (! isInsideRow (position))
    {
        hideGuide();
        dropTarget = -1;
        return;
    }

    const auto point = position.roundToInt();
    juce::Array<int> centres;
    centres.ensureStorageAllocated (buttons.size());

    for (auto* button : buttons)
    {
        if (button->getBounds().contains (point))
        {
            dropTarget = button->getIndex();

            if (dropTarget == dragSource)
            {
                hideGuide();
                return;
            }

            button->setDropTarget (true);
            repeatMode = false;
            startTimer (500);
        }
        else
        {
            button->setDropTarget (false);
        }

        centres.add (button->getX() + button->getWidth() / 2);
    }

    if (onShowGuide != nullptr)
        onShowGuide (centres, dragSource, dropTarget);

    // Over no button (above or below the buttons) the drop keeps its repeat,
    // so the guide, which showing again has set to one arrow, must show it too.
    if (repeatMode && onRepeatMode != nullptr)
        onRepeatMode();

    repaint();
}

void Stepper::timerCallback()
{
    repeatMode = true;
    stopTimer();

    if (onRepeatMode != nullptr)
        onRepeatMode();
}

void Stepper::finishDrag()
{
    const int source = dragSource;
    const int target = dropTarget;
    const bool repeat = repeatMode;
    cancelDrag();

    if (model == nullptr || source == target)
        return;

    const int count = getRowLength (model->getLastStep());

    if (! juce::isPositiveAndBelow (source, count) || ! juce::isPositiveAndBelow (target, count))
        return;

    model->copyStep (source, target, repeat);

    // Clicked here rather than through the queue: input that came with the
    // release (a slice clicked at once) must find the target current.
    if (auto* button = buttons[target])
        button->clickNow();
}

void Stepper::cancelDrag()
{
    stopTimer();
    dragSource = -1;
    dropTarget = -1;
    repeatMode = false;

    for (auto* button : buttons)
        button->setDropTarget (false);

    hideGuide();
}

void Stepper::hideGuide()
{
    if (onHideGuide != nullptr)
        onHideGuide();
}

bool Stepper::isInsideRow (juce::Point<float> position) const
{
    // What juce::Component::contains answers on screen, but also off it: the
    // point lies in this component and in every parent (the viewport's
    // visible area among them).
    const juce::Component* component = this;
    auto point = position;

    while (component != nullptr)
    {
        if (! component->getLocalBounds().contains (point.roundToInt()))
            return false;

        if (auto* parent = component->getParentComponent())
            point = parent->getLocalPoint (component, point);

        component = component->getParentComponent();
    }

    return true;
}

} // namespace trevix
