#pragma once

#include "model/SequenceModel.h"
#include "ui/CopyGuideComponent.h"
#include "ui/FlatTextEditor.h"
#include "ui/Stepper.h"
#include "ui/SvgButton.h"

namespace trevix
{

/** A viewport that leaves every key to the components above it, so the arrow
    and page keys never scroll the step row.
*/
class NoKeyViewport : public juce::Viewport
{
public:
    bool keyPressed (const juce::KeyPress&) override    { return false; }
};

/** The transport and step bar along the bottom of the editor: the current
    sequence's number, name and step count, playback at 250 ms per step, the
    sequence and step buttons, and the scrolling step row with its copy guide.
    Every action goes through the model.
*/
class Sequencer : public juce::Component,
                  public juce::Button::Listener,
                  public juce::Timer,
                  public UpdateableComponent
{
public:
    Sequencer();
    ~Sequencer() override;

    /** One step on, wrapping to the first; holds at a single step and at the
        last selectable step.
    */
    void nextStep();
    void previousStep();

    void stepChanged() override;

    void buttonClicked (juce::Button*) override;

    /** The playback tick. */
    void timerCallback() override;

    void resized() override;
    void moved() override;
    void paint (juce::Graphics&) override;

    void sequenceNameCommitted (juce::String text);
    void sequenceNumberCommitted (juce::String text);
    void stepCountCommitted (juce::String text);

    /** When the program ends: a name or step count typed and not confirmed
        goes to the model as Return would send it, but the fields are left as
        they are: nothing is drawn and no focus moves.
    */
    void commitTypedText();

    /** Centres are in step-row coordinates. */
    void showCopyGuide (const juce::Array<int>& centres, int from, int to);
    void setCopyGuideRepeat();
    void hideCopyGuide();

    Stepper& getStepper() noexcept                  { return *stepper; }
    NoKeyViewport& getViewport() noexcept           { return viewport; }
    CopyGuideComponent& getCopyGuide() noexcept     { return *copyGuide; }
    SvgButton& getPlayButton() noexcept             { return *playButton; }
    SvgButton& getNextSequenceButton() noexcept     { return *nextSequenceButton; }
    SvgButton& getPreviousSequenceButton() noexcept { return *previousSequenceButton; }
    SvgButton& getRemoveStepButton() noexcept       { return *removeStepButton; }
    SvgButton& getAddStepButton() noexcept          { return *addStepButton; }
    FlatTextEditor& getNameEditor() noexcept            { return nameEditor; }
    FlatTextEditor& getSequenceNumberEditor() noexcept  { return sequenceNumberEditor; }
    FlatTextEditor& getStepCountEditor() noexcept       { return stepCountEditor; }

private:
    std::unique_ptr<SvgButton> makeButton (std::unique_ptr<SvgButton> button);

    /** A committed step count to the model, read as the C library's atoi does. */
    void applyStepCount (const juce::String& text);

    /** Over the step row, in the parent; added there the first time. */
    void placeCopyGuide();

    Stepper* stepper = nullptr;     // owned by the viewport
    NoKeyViewport viewport;
    std::unique_ptr<CopyGuideComponent> copyGuide;
    std::unique_ptr<SvgButton> playButton, nextSequenceButton, previousSequenceButton,
                               removeStepButton, addStepButton;
    FlatTextEditor nameEditor, sequenceNumberEditor, stepCountEditor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Sequencer)
};

/** The integer at the start of a text as the C library's atoi reads it
    (leading blanks, an optional sign, the digits up to the first other
    character, 0 without digits), saturated at the int range.
*/
int readLeadingInt (const juce::String& text);

} // namespace trevix
