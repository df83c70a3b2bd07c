#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace trevix
{

/** One step of the step row: a radio button named after its step number.
    Presses, drags and releases are also reported to the row, which turns a
    drag onto another step into a copy.
*/
class StepperButton : public juce::Button
{
public:
    explicit StepperButton (int stepIndex);

    std::function<void()> onMouseDown;
    std::function<void (const juce::MouseEvent&)> onMouseDrag;
    std::function<void()> onMouseUp;

    /** Asked on every press for the button that takes it, given where the
        press is on the screen: nullptr for none, or another button that then
        receives the press, its drags and its release.
    */
    std::function<StepperButton* (StepperButton& pressed, juce::Point<float> screenPosition)> findPressTaker;

    int getIndex() const noexcept                   { return index; }

    /** Marks the button as where the drag in progress would drop. */
    void setDropTarget (bool isTarget);
    bool isDropTarget() const noexcept              { return dropTarget; }

    /** Clicks the button at once, where JUCE would queue the click: input
        that arrives with it must find the step already current.
    */
    void clickNow();

    /** Return clicks the button, at once. */
    bool keyPressed (const juce::KeyPress&) override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

private:
    void takePress (const juce::MouseEvent&);

    int index;
    bool dropTarget = false;
    bool pressHandedOver = false;
    juce::Component::SafePointer<StepperButton> pressTaker;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepperButton)
};

} // namespace trevix
