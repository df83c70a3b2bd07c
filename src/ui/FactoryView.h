#pragma once

#include "model/SequenceModel.h"
#include "ui/FoldableComponent.h"
#include "ui/IncDecLookAndFeel.h"

namespace trevix
{

/** The "FACTORY" panel: the pattern controls of the step generator. While
    open, every change of a control applies the whole pattern to the current
    sequence; "Reset Grid" drops the sequence's hand-placed grid lines.
*/
class FactoryView : public FoldableComponent,
                    public UpdateableComponent
{
public:
    FactoryView();
    ~FactoryView() override;

    /** Applies the controls' pattern while the panel is open; always updates the value labels. */
    void applyPatternFromControls();
    void resetGridClicked();

    /** Shows the current sequence's stored pattern, applying nothing. */
    void sequenceChanged() override;

    /** The pattern the controls show. */
    PatternSettings getPatternFromControls() const;

    void resized() override;
    void paint (juce::Graphics&) override;

    FoldableContent* content = nullptr;    // owned by the foldable base
    juce::ComboBox grainBox;
    juce::TextButton flipXButton { "Flip X" }, flipYButton { "Flip Y" };
    juce::TextButton mirrorXButton { "Mirror X" }, mirrorYButton { "Mirror Y" };
    juce::Slider repeatSlider, blockSlider;
    juce::Label repeatLabel, blockLabel, repeatValueLabel, blockValueLabel;
    juce::TextButton randomButton { "Random" };
    juce::TextButton resetGridButton { "Reset Grid" };

private:
    void patternControlChanged();
    void updateValueLabels();

    IncDecLookAndFeel incDecLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FactoryView)
};

} // namespace trevix
