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

    auto ownedGridOverlay = std::make_unique<ResizableGridComponent>();
    gridOverlay = ownedGridOverlay.get();
    model->addListener (gridOverlay);
    addKeyListener (gridOverlay);

    auto ownedCanvas = std::make_unique<CanvasContainer>();
    canvas = ownedCanvas.get();
    canvas->addOwnedChild (std::move (ownedPreview), true);
    canvas->addOwnedChild (std::move (ownedGridOverlay), false);    // shown in grid mode only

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

    outline = std::make_unique<OutlineComponent> (10);
    addAndMakeVisible (*outline);
    auto ownedStageBrowser = std::make_unique<StageBrowserComponent>();
    stageBrowser = ownedStageBrowser.get();
    model->addListener (stageBrowser);
    outline->setContent (std::move (ownedStageBrowser));

    addAndMakeVisible (factoryView);
    model->addListener (&factoryView);
    factoryView.onFold = [this] (bool isOpen) { setGridMode (isOpen); };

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
    removeKeyListener (gridOverlay);

    // The views go before the model; it must not reach them while they do.
    factoryView.onFold = nullptr;

    for (auto* view : std::initializer_list<UpdateableComponent*> { preview, gridOverlay, sequencer.get(), stageBrowser, &factoryView })
        model->removeListener (view);
}

void MainContentComponent::setGridMode (bool isOpen)
{
    gridOverlay->setVisible (isOpen);
    preview->setShowDots (isOpen);
    model->setGridEnabled (isOpen);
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

    sequencer->setBounds (layout.sequencer);

    stageBrowser->setSizeAndMaxHeight (160, layout.stageBrowserMaxHeight);
    outline->setTopLeftPosition (layout.outlineTopLeft);

    zoomControl->setBounds (layout.zoomControl);

    factoryView.setSizeAndMaxHeight (130, layout.factoryMaxHeight);
    factoryView.setTopLeftPosition (layout.factoryTopLeft);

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
