#pragma once

#include "model/SequenceModel.h"
#include "ui/FlatLookAndFeel.h"

/** The content of the main window: owns the model and every view, lays them
    out and holds the keyboard focus.
*/
class MainContentComponent : public juce::Component,
                             private juce::Timer
{
public:
    MainContentComponent();
    ~MainContentComponent() override;

    void paint (juce::Graphics&) override {}
    void resized() override;

    SequenceModel& getModel() noexcept      { return *model; }

    /** Writes an autosave that is still waiting, so quitting loses no edit. */
    void savePendingChanges();

    /** The size the editor takes on a display with this usable area. */
    static juce::Rectangle<int> getInitialBounds (juce::Rectangle<int> userArea);

private:
    void timerCallback() override;

    std::unique_ptr<SequenceModel> model;
    FlatLookAndFeel flatLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainContentComponent)
};
