#include "ui/MainContentComponent.h"

namespace
{
    // Used when the system reports no display to size against.
    const juce::Rectangle<int> fallbackUserArea { 0, 0, 1920, 1080 };
}

MainContentComponent::MainContentComponent()
{
    setLookAndFeel (&flatLookAndFeel);

    model = std::make_unique<SequenceModel>();

    juce::Rectangle<int> userArea;

    if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        userArea = display->userArea;

    if (userArea.isEmpty())
        userArea = fallbackUserArea;

    setSize (getInitialBounds (userArea).getWidth(), getInitialBounds (userArea).getHeight());

    model->loadOutputSetup();

    setWantsKeyboardFocus (true);
    startTimer (1000);
}

MainContentComponent::~MainContentComponent()
{
    setLookAndFeel (nullptr);
}

juce::Rectangle<int> MainContentComponent::getInitialBounds (juce::Rectangle<int> userArea)
{
    return (userArea.toFloat() * 0.75f).getSmallestIntegerContainer();
}

void MainContentComponent::savePendingChanges()
{
    model->getDocument().savePendingNow();
}

void MainContentComponent::resized()
{
    if (isShowing())
        grabKeyboardFocus();
}

void MainContentComponent::timerCallback()
{
    if (isShowing())
        grabKeyboardFocus();

    stopTimer();
}
