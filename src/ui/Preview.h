#pragma once

#include "model/SequenceModel.h"
#include "model/SliceLocator.h"
#include "ui/SliceButton.h"
#include "ui/ZoomportComponent.h"

#include <utility>
#include <vector>

namespace trevix
{

/** The input map on the canvas: one button per slice, lit when the slice is in
    the current step. Clicks, drags and selection rectangles edit that step.
*/
class Preview : public juce::Component,
                public juce::Button::Listener,
                public UpdateableComponent,
                public ZoomportComponent::MouseActionFollower
{
public:
    explicit Preview (SequenceModel* modelToUse);
    ~Preview() override;

    void paint (juce::Graphics&) override {}
    void resized() override;

    void buttonClicked (juce::Button* button) override;

    void stepChanged() override;
    void setupChanged() override;
    void enabledChanged() override;

    void mouseActionPerformed (juce::Component* source, juce::Rectangle<int> area, int modifierFlags) override;

    /** Lights the unlit visible slices of the current step and darkens the lit ones. */
    void invertStep();

    void setShowDots (bool shouldShowDots);

    const juce::OwnedArray<SliceButton>& getButtons() const noexcept   { return buttons; }

private:
    SliceButton* findButton (juce::int64 id) const;

    juce::OwnedArray<SliceButton> buttons;
    SliceLocator locator;    // where each button's slice is, in button order
    std::vector<std::pair<juce::int64, int>> buttonsById;    // each button's id and index, sorted
    int setupGeneration = 0;    // counts the times the buttons were made anew
    bool showDots = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Preview)
};

} // namespace trevix
