/*
 * Builds the pattern panel inside a foldable container and keeps its controls and the sequence
 * model's pattern in step in both directions. Every control's change callback funnels into
 * applyPatternFromControls, which reads all the controls into one PatternSettings, applies it to
 * the model only while the panel is open and a model is set, and then refreshes the numeric
 * labels. sequenceChanged runs the other way: it copies the model's stored pattern into the
 * controls with notifications suppressed, so showing a pattern does not apply it again. resized
 * stacks fixed-height rows from the top out of a shrinking height budget.
 */
#include "ui/FactoryView.h"
#include "ui/Palette.h"

namespace trevix
{

FactoryView::FactoryView()
    : FoldableComponent (true)
{
    // The raw pointer is kept so children can be added; setContent hands ownership to the base
    // only after every child has been added.
    auto ownedContent = std::make_unique<FoldableContent>();
    content = ownedContent.get();

    // Item IDs 1 to 4 are what getPatternFromControls stores as the grain and what sequenceChanged
    // selects back.
    grainBox.addItem ("Horizontal", 1);
    grainBox.addItem ("Vertical", 2);
    grainBox.addItem ("Row", 3);
    grainBox.addItem ("Column", 4);
    grainBox.setJustificationType (juce::Justification::centred);
    // Because the notification is asynchronous, the first onChange runs from the message loop
    // after the constructor has returned, not during it.
    grainBox.setSelectedId (1, juce::sendNotificationAsync);
    grainBox.onChange = [this] { patternControlChanged(); };
    content->addAndMakeVisible (grainBox);

    for (auto* toggle : { &flipXButton, &flipYButton, &mirrorXButton, &mirrorYButton })
    {
        toggle->setClickingTogglesState (true);
        toggle->onClick = [this] { patternControlChanged(); };
        content->addAndMakeVisible (toggle);
    }

    for (auto* slider : { &repeatSlider, &blockSlider })
    {
        slider->setSliderStyle (juce::Slider::IncDecButtons);
        // Both sliders step in whole numbers from 1 to 8, so the int casts used when reading them
        // lose nothing.
        slider->setRange (1.0, 8.0, 1.0);
        slider->setValue (1.0, juce::dontSendNotification);
        slider->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        slider->setLookAndFeel (&incDecLookAndFeel);
        slider->onValueChange = [this] { patternControlChanged(); };
        content->addAndMakeVisible (slider);
    }

    repeatLabel.setText ("Repeat", juce::dontSendNotification);
    blockLabel.setText ("Block", juce::dontSendNotification);

    for (auto* label : { &repeatLabel, &blockLabel, &repeatValueLabel, &blockValueLabel })
        content->addAndMakeVisible (label);

    for (auto* label : { &repeatValueLabel, &blockValueLabel })
        label->setJustificationType (juce::Justification::centredRight);

    randomButton.setClickingTogglesState (true);
    randomButton.onClick = [this] { patternControlChanged(); };
    content->addAndMakeVisible (randomButton);

    resetGridButton.onClick = [this] { resetGridClicked(); };
    content->addAndMakeVisible (resetGridButton);

    getViewport().getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, Palette::midBlue);

    // The editor keeps the keys: a click on a control hands the focus up to
    // it, so that the arrow keys step through the sequence instead of moving
    // the grain box, the sliders or clicking a toggle with Return.
    for (auto* control : std::initializer_list<juce::Component*> { &grainBox, &flipXButton, &flipYButton, &blockSlider, &repeatSlider,
                                                                    &mirrorXButton, &mirrorYButton, &randomButton, &resetGridButton })
        control->setWantsKeyboardFocus (false);

    // content->setSize then gives the scrolling area a fixed height of 400 pixels.
    setContent (ownedContent.release());
    content->setSize (0, 400);
}

FactoryView::~FactoryView()
{
    // JUCE asserts when a look-and-feel goes while components still use it.
    repeatSlider.setLookAndFeel (nullptr);
    blockSlider.setLookAndFeel (nullptr);
}

void FactoryView::patternControlChanged()
{
    applyPatternFromControls();
}

PatternSettings FactoryView::getPatternFromControls() const
{
    PatternSettings pattern;
    pattern.grain = grainBox.getSelectedId();
    pattern.flipX = flipXButton.getToggleState();
    pattern.flipY = flipYButton.getToggleState();
    pattern.repeat = (int) repeatSlider.getValue();
    pattern.block = (int) blockSlider.getValue();
    pattern.mirrorX = mirrorXButton.getToggleState();
    pattern.mirrorY = mirrorYButton.getToggleState();
    pattern.random = randomButton.getToggleState();
    return pattern;
}

void FactoryView::applyPatternFromControls()
{
    // While the panel is folded, the labels still update but the model is left untouched, so a
    // folded panel's controls can differ from the sequence's stored pattern.
    if (! isFolded() && model != nullptr)
        model->applyPattern (getPatternFromControls());

    updateValueLabels();
}

void FactoryView::updateValueLabels()
{
    blockValueLabel.setText (juce::String ((int) blockSlider.getValue()), juce::dontSendNotification);
    // A repeat of 1 is shown as OFF, while any other value shows as its number, so a repeat of 3
    // shows as 3.
    repeatValueLabel.setText (repeatSlider.getValue() == 1.0 ? juce::String ("OFF") : juce::String ((int) repeatSlider.getValue()),
                              juce::dontSendNotification);
}

void FactoryView::resetGridClicked()
{
    if (model != nullptr)
        model->setGrid ({}, {});
}

void FactoryView::sequenceChanged()
{
    if (model == nullptr)
        return;

    const auto p = model->getPattern();

    // dontSendNotification keeps the onChange, onClick and onValueChange handlers from firing, so
    // the pattern just read is not applied back to the model.
    grainBox.setSelectedId (p.grain, juce::dontSendNotification);
    flipXButton.setToggleState (p.flipX, juce::dontSendNotification);
    flipYButton.setToggleState (p.flipY, juce::dontSendNotification);
    blockSlider.setValue (p.block, juce::dontSendNotification);
    repeatSlider.setValue (p.repeat, juce::dontSendNotification);
    // The labels are refreshed by hand here because the sliders were set without notification.
    updateValueLabels();
    mirrorXButton.setToggleState (p.mirrorX, juce::dontSendNotification);
    mirrorYButton.setToggleState (p.mirrorY, juce::dontSendNotification);
    randomButton.setToggleState (p.random, juce::dontSendNotification);
}

void FactoryView::resized()
{
    // a is the row width left after a 10-pixel margin on each side; budget is the height left
    // after 10-pixel margins at top and bottom.
    const int a = juce::jmax (0, getWidth() - 20);
    int budget = juce::jmax (0, getHeight() - 20);
    int y = 10;

    auto take = [&] (int size)
    {
        // Each row gets its requested height or whatever budget remains, so on a short view the
        // later rows shrink to zero instead of overflowing. With a budget of 100, the grain box
        // gets 35, the gap 10, Flip X 35, Flip Y the last 20, and every row after that gets 0.
        const int h = juce::jmin (size, budget);
        budget -= h;
        juce::Rectangle<int> row (10, y, a, h);
        y += h;
        return row;
    };

    // Splits a row into a label up to 60 pixels wide, a value label up to 30, and the slider in
    // what remains. At a = 200 the label spans x 18 to 70, the value label 70 to 98, and the
    // slider 100 to 210.
    auto valueRow = [a] (juce::Rectangle<int> row, juce::Label& label, juce::Label& valueLabel, juce::Slider& slider)
    {
        const int labelRoom = juce::jmin (60, a);
        const int valueRoom = juce::jmin (30, a - labelRoom);
        label.setBounds (18, row.getY(), juce::jmax (0, labelRoom - 8), row.getHeight());
        valueLabel.setBounds (10 + labelRoom, row.getY(), juce::jmax (0, valueRoom - 2), row.getHeight());
        const int sliderX = 10 + labelRoom + valueRoom;
        slider.setBounds (sliderX, row.getY(), juce::jmax (0, row.getRight() - sliderX), row.getHeight());
    };

    grainBox.setBounds (take (35));
    take (10);
    flipXButton.setBounds (take (35));
    flipYButton.setBounds (take (35));
    take (10);
    valueRow (take (35), blockLabel, blockValueLabel, blockSlider);
    valueRow (take (35), repeatLabel, repeatValueLabel, repeatSlider);
    take (10);
    mirrorXButton.setBounds (take (35));
    mirrorYButton.setBounds (take (35));
    take (10);
    randomButton.setBounds (take (35));
    take (20);
    resetGridButton.setBounds (take (35));
}

void FactoryView::paint (juce::Graphics& g)
{
    const int w = getWidth();
    // The header band takes the base's header height, clipped to the view when the view is shorter
    // than that.
    const float h = (float) juce::jmin (getHeight(), getHeaderHeight());

    g.setColour (Palette::windowBackground.withAlpha ((juce::uint8) 0xbf));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 10.0f);

    g.setColour (Palette::lightBlue);
    g.fillRoundedRectangle (0.0f, 0.0f, (float) w, h, 10.0f);

    g.setColour (Palette::darkBlue);
    g.setFont (Palette::flatFontWithTypeface().withHeight (18.0f).boldened());
    // The title starts at x = 35 so that it clears the fold arrow drawn around x = 20.
    g.drawText ("FACTORY", 35, 0, juce::jmax (0, w - 35), juce::roundToInt (h), juce::Justification::centredLeft, true);

    drawFoldArrow (g, { 0.1f * h, 0.1f * h }, { 20.0f, h / 2.0f }, 3.0f);
}

} // namespace trevix
