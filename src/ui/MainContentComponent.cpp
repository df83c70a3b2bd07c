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

    auto ownedPreview = std::make_unique<Preview> (model.get());
    preview = ownedPreview.get();
    model->addListener (preview);

    auto ownedCanvas = std::make_unique<CanvasContainer>();
    canvas = ownedCanvas.get();
    canvas->addOwnedChild (std::move (ownedPreview), true);

    zoomport = std::make_unique<ZoomportComponent>();
    addAndMakeVisible (*zoomport);
    zoomport->setContent (std::move (ownedCanvas));
    zoomport->addFollower (preview);
    addKeyListener (zoomport.get());

    auto initial = getInitialBounds (getUsableArea (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()));
    setSize (initial.getWidth(), initial.getHeight());

    model->loadOutputSetup();
    zoomport->zoomToFit (1.0f);

    setWantsKeyboardFocus (true);
    startTimer (1000);
}

MainContentComponent::~MainContentComponent()
{
    setLookAndFeel (nullptr);
    removeKeyListener (zoomport.get());

    // The views go before the model; it must not reach them while they do.
    model->removeListener (preview);
}

juce::Rectangle<int> MainContentComponent::getUsableArea (const juce::Displays::Display* display)
{
    if (display == nullptr || display->userArea.isEmpty())
        return fallbackUserArea;

    return display->userArea;
}

juce::Rectangle<int> MainContentComponent::getInitialBounds (juce::Rectangle<int> userArea)
{
    return (userArea.toFloat() * 0.75f).getSmallestIntegerContainer();
}

void MainContentComponent::resized()
{
    zoomport->setBounds (getLocalBounds());

    if (isShowing())
        grabKeyboardFocus();
}

void MainContentComponent::timerCallback()
{
    if (isShowing())
        grabKeyboardFocus();

    stopTimer();
}
