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

    zoomControl = std::make_unique<ZoomControlComponent> (zoomport.get());
    addAndMakeVisible (*zoomControl);

    // A child before it gets bounds: its first layout puts the copy guide into this component.
    sequencer = std::make_unique<Sequencer>();
    addAndMakeVisible (*sequencer);
    model->addListener (sequencer.get());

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
    model->removeListener (sequencer.get());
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

void MainContentComponent::savePendingChanges()
{
    model->getDocument().savePendingNow();
}

MainContentComponent::Layout MainContentComponent::computeLayout (int width, int height, int menuBarHeight)
{
    width = juce::jmax (0, width);
    height = juce::jmax (0, height);

    Layout layout;
    auto m = juce::jlimit (0, height, menuBarHeight);
    layout.menuBar = { 0, 0, width, m };

    juce::Rectangle<int> area (50, m + 50, juce::jmax (0, width - 100), juce::jmax (0, height - m - 100));

    layout.sequencer = area.removeFromBottom (juce::jmin (100, area.getHeight()));
    area.removeFromBottom (juce::jmin (50, area.getHeight()));

    layout.stageBrowserMaxHeight = area.getHeight();
    auto outlineWidth = juce::jmin (area.getWidth(), 180);
    layout.outlineTopLeft = { area.getRight() - outlineWidth, area.getY() };
    area.removeFromRight (outlineWidth);

    layout.zoomControl = { area.getX(), area.getY(), juce::jmin (area.getWidth(), 150), juce::jmin (area.getHeight(), 50) };
    area.removeFromTop (juce::jmin (area.getHeight(), 50));

    layout.factoryMaxHeight = area.getHeight() + 30;
    layout.factoryTopLeft = { area.getX() + 10, area.getY() };

    layout.zoomport = { 0, 0, width, height };
    return layout;
}

void MainContentComponent::resized()
{
    // Views that do not exist yet simply leave their slot unused.
    auto layout = computeLayout (getWidth(), getHeight(),
                                 juce::LookAndFeel::getDefaultLookAndFeel().getDefaultMenuBarHeight());

    zoomControl->setBounds (layout.zoomControl);
    sequencer->setBounds (layout.sequencer);
    zoomport->setBounds (layout.zoomport);

    if (isShowing())
        grabKeyboardFocus();
}

void MainContentComponent::timerCallback()
{
    if (isShowing())
        grabKeyboardFocus();

    stopTimer();
}
