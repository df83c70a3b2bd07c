#include "ui/Sequencer.h"
#include "base/Versions.h"
#include "model/FileLess.h"
#include "ui/Palette.h"

#include <BinaryData.h>

namespace trevix
{

int readLeadingInt (const juce::String& text)
{
    // The version reader already saturates; atoi also takes a plus sign.
    auto trimmed = text.trimStart();

    if (! trimmed.startsWithChar ('+'))
        return parseVersionPart (trimmed);

    auto digits = trimmed.substring (1);
    return juce::CharacterFunctions::isDigit (digits[0]) ? parseVersionPart (digits) : 0;
}

namespace
{
    // A document file may hold any last step index, the largest int among them.
    juce::String stepCountText (int lastStep)
    {
        return juce::String ((juce::int64) lastStep + 1);
    }
}

Sequencer::Sequencer()
    : nameEditor (Palette::lightBlue, Palette::darkBlue),
      sequenceNumberEditor (Palette::lightBlue, Palette::darkBlue),
      stepCountEditor (Palette::lightBlue, Palette::darkBlue)
{
    auto ownedStepper = std::make_unique<Stepper> (model);
    stepper = ownedStepper.get();
    viewport.setViewedComponent (ownedStepper.release(), true);
    viewport.getHorizontalScrollBar().setColour (juce::ScrollBar::thumbColourId, Palette::midBlue);
    addAndMakeVisible (viewport);

    // A click on the bar itself would hand the keys to its first field.
    setMouseClickGrabsKeyboardFocus (false);

    playButton = makeButton (std::make_unique<SvgButton> (BinaryData::playbutton_svg, BinaryData::playbutton_svgSize,
                                                          BinaryData::pause_svg, BinaryData::pause_svgSize));
    playButton->setClickingTogglesState (true);
    previousSequenceButton = makeButton (std::make_unique<SvgButton> (BinaryData::back1_svg, BinaryData::back1_svgSize));
    nextSequenceButton = makeButton (std::make_unique<SvgButton> (BinaryData::next1_svg, BinaryData::next1_svgSize));
    addStepButton = makeButton (std::make_unique<SvgButton> (BinaryData::pluscirclesolid_svg, BinaryData::pluscirclesolid_svgSize));
    removeStepButton = makeButton (std::make_unique<SvgButton> (BinaryData::minuscirclesolid_svg, BinaryData::minuscirclesolid_svgSize));

    addAndMakeVisible (nameEditor);
    nameEditor.onTextCommitted = [this] (const juce::String& text) { sequenceNameCommitted (text); };
    addAndMakeVisible (sequenceNumberEditor);
    sequenceNumberEditor.onTextCommitted = [this] (const juce::String& text) { sequenceNumberCommitted (text); };
    addAndMakeVisible (stepCountEditor);
    stepCountEditor.onTextCommitted = [this] (const juce::String& text) { stepCountCommitted (text); };

    // Lives in the parent, so that its arrows can rise above this bar.
    copyGuide = std::make_unique<CopyGuideComponent>();

    stepper->onShowGuide = [this] (const juce::Array<int>& centres, int from, int to) { showCopyGuide (centres, from, to); };
    stepper->onHideGuide = [this] { hideCopyGuide(); };
    stepper->onRepeatMode = [this] { setCopyGuideRepeat(); };
}

Sequencer::~Sequencer()
{
    stopTimer();
}

std::unique_ptr<SvgButton> Sequencer::makeButton (std::unique_ptr<SvgButton> button)
{
    button->setColours (Palette::lightBlue, Palette::paleBlue, Palette::orange, Palette::darkBlue);
    addAndMakeVisible (*button);
    button->addListener (this);
    return button;
}

//==============================================================================
void Sequencer::nextStep()
{
    if (model != nullptr)
        model->nextStep();
}

void Sequencer::previousStep()
{
    if (model != nullptr)
        model->previousStep();
}

void Sequencer::stepChanged()
{
    if (model == nullptr)
        return;

    stepper->rebuild();

    const int last = model->getLastStep();
    stepCountEditor.setText (stepCountText (last));
    nameEditor.setText (model->getSequenceName());
    sequenceNumberEditor.setText (juce::String (model->getCurrentSequence() + 1));

    resized();

    // During playback the row follows the current step, by the row's own
    // length: a document file may give more steps than the row holds.
    const int rowLast = stepper->getButtons().size() - 1;
    viewport.setViewPositionProportionately (rowLast > 0 ? (double) model->getCurrentStep() / (double) rowLast : 0.0, 0.5);
}

void Sequencer::buttonClicked (juce::Button* button)
{
    if (model == nullptr)
        return;

    auto& achievements = model->getAchievements();

    if (button == playButton.get())
    {
        if (playButton->getToggleState())
            startTimer (250);
        else
            stopTimer();

        achievements.progress (Achievements::thePlonder);
        return;
    }

    achievements.resetCount (Achievements::thePlonder);

    if (button == previousSequenceButton.get())
        model->previousSequence();
    else if (button == nextSequenceButton.get())
        model->nextSequence();
    else if (button == removeStepButton.get())
        model->removeStep();
    else if (button == addStepButton.get())
        model->addStep();   // counts "Repetitive Strain", accepted or not
}

void Sequencer::timerCallback()
{
    if (model == nullptr)
        return;

    const int before = model->getCurrentStep();
    nextStep();

    if (model->getCurrentStep() < before)
        model->getAchievements().progress (Achievements::looper);
}

//==============================================================================
void Sequencer::sequenceNameCommitted (juce::String text)
{
    if (model != nullptr)
        model->setSequenceName (text);
}

void Sequencer::sequenceNumberCommitted (juce::String text)
{
    if (model == nullptr)
        return;

    const int number = readLeadingInt (text);

    // A number the model refuses (above 513) stays in the field until the next step change.
    if (number < 1)
        sequenceNumberEditor.setText (juce::String (model->getCurrentSequence() + 1));
    else
        model->setCurrentSequence (number - 1);
}

void Sequencer::stepCountCommitted (juce::String text)
{
    if (model == nullptr)
        return;

    applyStepCount (text);
    stepCountEditor.setText (stepCountText (model->getLastStep()));
}

void Sequencer::applyStepCount (const juce::String& text)
{
    if (const int count = readLeadingInt (text); count > 0)
        model->setLastStep (count - 1);
}

void Sequencer::commitTypedText()
{
    if (model == nullptr)
        return;

    // The sequence number only selects: nothing of it is stored.
    if (auto name = nameEditor.takeUnconfirmedText())
        model->setSequenceName (*name);

    if (auto count = stepCountEditor.takeUnconfirmedText())
        applyStepCount (*count);
}

//==============================================================================
void Sequencer::showCopyGuide (const juce::Array<int>& centres, int from, int to)
{
    // The guide starts at the viewport's left edge.
    juce::Array<int> shifted;
    shifted.ensureStorageAllocated (centres.size());
    const int scrolled = viewport.getViewPositionX();

    for (auto centre : centres)
        shifted.add (centre - scrolled);

    copyGuide->showGuide (shifted, from, to);
}

void Sequencer::setCopyGuideRepeat()
{
    copyGuide->setRepeatMode();
}

void Sequencer::hideCopyGuide()
{
    copyGuide->hideGuide();
}

//==============================================================================
void Sequencer::resized()
{
    juce::Rectangle<int> area (10, 10, juce::jmax (0, getWidth() - 20), juce::jmax (0, getHeight() - 20));
    const int areaHeight = area.getHeight();

    // Left column: the three transport buttons over the number and name fields.
    auto left = area.removeFromLeft (140);
    const int strip = juce::jmin (25, areaHeight);
    auto fields = left.withTrimmedTop (areaHeight - strip).translated (0, -7);
    sequenceNumberEditor.setBounds (fields.removeFromLeft (25));
    fields.removeFromLeft (2);
    nameEditor.setBounds (fields);

    auto transport = left.withHeight (areaHeight - strip);
    previousSequenceButton->setBounds (transport.removeFromLeft (30).reduced (2).translated (0, -7));
    transport.removeFromLeft (15);
    playButton->setBounds (transport.removeFromLeft (50).reduced (5).translated (0, -7));
    transport.removeFromLeft (15);
    nextSequenceButton->setBounds (transport.removeFromLeft (30).reduced (2).translated (0, -7));

    // Step column: add, count, remove.
    area.removeFromLeft (10);
    auto steps = area.removeFromLeft (30);
    addStepButton->setBounds (steps.removeFromTop (20).reduced (3).translated (0, 5));
    stepCountEditor.setBounds (steps.removeFromTop (30).translated (0, 5));
    removeStepButton->setBounds (steps.removeFromTop (20).reduced (3).translated (0, 5));

    area.removeFromLeft (10);
    area.removeFromRight (10);
    viewport.setBounds (area);
    placeCopyGuide();

    // Steps are at least 40 px, at most as tall as the row, and fill its width when they fit.
    const int count = model != nullptr ? Stepper::getRowLength (model->getLastStep()) : stepper->getButtons().size();
    const int stepSize = juce::jmax (40, juce::jmin (viewport.getHeight(), viewport.getWidth() / juce::jmax (1, count)));
    const bool newStepSize = stepSize != stepper->getStepSize();
    stepper->setStepSize (stepSize);

    viewport.setViewPosition (0, 0);
    stepper->setSize (count * stepSize, viewport.getMaximumVisibleHeight());

    // The horizontal scroll bar may just have come or gone.
    if (stepper->getHeight() != viewport.getMaximumVisibleHeight())
        stepper->setSize (count * stepSize, viewport.getMaximumVisibleHeight());

    // A new count at a new step size can leave the row's width as it was.
    if (newStepSize)
        stepper->resized();
}

void Sequencer::moved()
{
    // The main component moves this bar without resizing it when only the
    // window's height changes; the guide must go along.
    placeCopyGuide();
}

void Sequencer::placeCopyGuide()
{
    auto* parent = getParentComponent();

    if (parent == nullptr)
        return;

    if (copyGuide->getParentComponent() == nullptr)
        parent->addChildComponent (*copyGuide);

    const auto row = viewport.getBounds();
    copyGuide->setBounds (getX() + row.getX(), getY() - 50, row.getWidth(), 100);
}

void Sequencer::paint (juce::Graphics& g)
{
    g.setColour (Palette::windowBackground.withAlpha ((juce::uint8) 0xbf));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 10.0f);
}

} // namespace trevix
