#pragma once

#include "model/SequenceModel.h"
#include "ui/StepperButton.h"

namespace trevix
{

/** The row of step buttons of the current sequence. A click selects a step;
    dragging a step onto another copies it there, and resting on the target for
    500 ms turns the drop into a copy to every n-th step. The copy guide is
    driven through the three callbacks.
*/
class Stepper : public juce::Component,
                public juce::Button::Listener,
                public juce::Timer
{
public:
    /** Every model call goes through the owner's pointer, so the row follows
        the owner's registration.
    */
    explicit Stepper (SequenceModel*& ownersModel);
    ~Stepper() override;

    std::function<void (const juce::Array<int>& centres, int from, int to)> onShowGuide;
    std::function<void()> onRepeatMode;
    std::function<void()> onHideGuide;

    /** Recreates the buttons when the number of steps changed and selects the
        current step's button.
    */
    void rebuild();

    /** Buttons for a sequence whose last step index is lastStep: never more
        than a sequence can hold, whatever a document file says.
    */
    static int getRowLength (int lastStep) noexcept;

    void setStepSize (int size)                     { stepSize = size; }
    int getStepSize() const noexcept                { return stepSize; }

    /** Switches the step's button on, when the row has it. */
    void selectStep (int index);

    void setDragSource (int index);
    void dragOver (const juce::MouseEvent& pressedButtonEvent);
    void finishDrag();

    /** The 500 ms rest over a target: the drop becomes a repeated copy. */
    void timerCallback() override;

    void resized() override;
    void paint (juce::Graphics&) override {}
    void buttonClicked (juce::Button*) override;

    int getDragSource() const noexcept              { return dragSource; }
    int getDropTarget() const noexcept              { return dropTarget; }
    bool isRepeatMode() const noexcept              { return repeatMode; }
    const juce::OwnedArray<StepperButton>& getButtons() const noexcept   { return buttons; }

private:
    /** Forgets source, target, repeat mode and marks, and hides the guide. */
    void cancelDrag();

    /** Inside the Stepper and within what its parents let be seen of it. */
    bool isInsideRow (juce::Point<float> position) const;

    void hideGuide();

    /** The button a press belongs to: the pressed one while it still lies under
        the press, else the row's button there now, if any.
    */
    StepperButton* findPressTaker (StepperButton& pressed, juce::Point<float> screenPosition);

    int dragSource = -1;
    int dropTarget = -1;
    bool repeatMode = false;
    juce::OwnedArray<StepperButton> buttons;

    /** A button the row replaced while it was pressed, hidden: JUCE sends it
        the rest of the press, which it hands on.
    */
    std::unique_ptr<StepperButton> replacedButton;

    SequenceModel*& model;
    int stepSize = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Stepper)
};

} // namespace trevix
