/*
 * The editor window's content. It creates the SequenceModel and the five views that listen to it,
 * puts the preview and the grid overlay into a canvas inside a zoomport, and lays the other panels
 * out over the zoomport, which fills the whole window. It keeps the keyboard focus for stepping,
 * copy and paste, passes key presses on to the zoomport and the grid overlay as key listeners, and
 * serves the menu bar. The destructor and keepTypedTextAtEnd detach the views from the model
 * before they go.
 */
#include "ui/MainContentComponent.h"

#include "ui/DialogLauncher.h"
#include "setup/MapExport.h"

namespace trevix
{

namespace
{
    // Used when the system reports no display to size against.
    const juce::Rectangle<int> fallbackUserArea { 0, 0, 1920, 1080 };
}

MainContentComponent::MainContentComponent()
{
    // Set first, so every child added below inherits the flat look.
    setLookAndFeel (&flatLookAndFeel);

    model = std::make_unique<SequenceModel>();

    auto ownedPreview = std::make_unique<Preview> (model.get());
    // The raw pointers are kept before the canvas takes ownership; they stay valid as long as the
    // canvas holds these children.
    preview = ownedPreview.get();
    model->addListener (preview);

    auto ownedGridOverlay = std::make_unique<ResizableGridComponent>();
    gridOverlay = ownedGridOverlay.get();
    model->addListener (gridOverlay);
    // As key listeners, the grid overlay and the zoomport get the key presses that reach this
    // component, which holds the focus.
    addKeyListener (gridOverlay);

    auto ownedCanvas = std::make_unique<CanvasContainer>();
    canvas = ownedCanvas.get();
    // true shows the preview at once; false keeps the overlay hidden until grid mode.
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
    // Opening the factory panel turns grid mode on, and folding it turns grid mode off.
    factoryView.onFold = [this] (bool isOpen) { setGridMode (isOpen); };

    menuBar = std::make_unique<juce::MenuBarComponent> (this);
    addAndMakeVisible (*menuBar);

    // The size is three quarters of the primary display's user area, or of 1920x1080 when there is
    // no display.
    auto initial = getInitialBounds (getUsableArea (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()));
    setSize (initial.getWidth(), initial.getHeight());

    model->loadOutputSetup();
    zoomport->zoomToFit (1.0f);

    setWantsKeyboardFocus (true);
    // A one-shot timer: a second later timerCallback takes the focus once, if the window is
    // showing by then.
    startTimer (1000);
}

MainContentComponent::~MainContentComponent()
{
    setLookAndFeel (nullptr);
    // Removed before the zoomport, a member, and the grid overlay, owned by the canvas, are
    // deleted.
    removeKeyListener (zoomport.get());
    removeKeyListener (gridOverlay);

    // The views go before the model; it must not reach them while they do.
    factoryView.onFold = nullptr;
    detachViews();
}

void MainContentComponent::detachViews()
{
    // The raw pointers from construction are still valid here, because members are destroyed only
    // after the destructor body.
    for (auto* view : std::initializer_list<UpdateableComponent*> { preview, gridOverlay, sequencer.get(), stageBrowser, &factoryView })
        model->removeListener (view);
}

void MainContentComponent::keepTypedTextAtEnd()
{
    // A view told of the change would redraw and hand the focus on.
    detachViews();
    // The views are detached first, so the model changes this commit makes reach none of them.
    sequencer->commitTypedText();
}

void MainContentComponent::setGridMode (bool isOpen)
{
    gridOverlay->setVisible (isOpen);
    preview->setShowDots (isOpen);
    model->setGridEnabled (isOpen);
}

juce::Rectangle<int> MainContentComponent::getUsableArea (const juce::Displays::Display* display)
{
    // An empty user area counts as no display.
    if (display == nullptr || display->userArea.isEmpty())
        return fallbackUserArea;

    return display->userArea;
}

juce::Rectangle<int> MainContentComponent::getInitialBounds (juce::Rectangle<int> userArea)
{
    // Position and size are both scaled, and only the size is used: 1920x1080 gives 1440x810, and
    // odd sizes round outward.
    return (userArea.toFloat() * 0.75f).getSmallestIntegerContainer();
}

MainContentComponent::Layout MainContentComponent::computeLayout (int width, int height, int menuBarHeight)
{
    width = juce::jmax (0, width);
    height = juce::jmax (0, height);

    Layout layout;
    // The menu bar height is clamped to the window height, so the space below it is never
    // negative.
    auto m = juce::jlimit (0, height, menuBarHeight);
    layout.menuBar = { 0, 0, width, m };

    // A 50 px margin surrounds the working area below the menu bar.
    juce::Rectangle<int> area (50, m + 50, juce::jmax (0, width - 100), juce::jmax (0, height - m - 100));

    // The sequencer takes the bottom 100 px, then a 50 px gap, each shrinking if the room is
    // smaller. For 1440x810 with a 24 px menu bar, the area is 50,74 at 1340x686, the sequencer is
    // 50,660 at 1340x100, and 1340x536 is left.
    layout.sequencer = area.removeFromBottom (juce::jmin (100, area.getHeight()));
    area.removeFromBottom (juce::jmin (50, area.getHeight()));

    // The stage browser may use all the height left; in the example the outline goes to x 1390 -
    // 180 = 1210, y 74, with a limit of 536.
    layout.stageBrowserMaxHeight = area.getHeight();
    auto outlineWidth = juce::jmin (area.getWidth(), 180);
    layout.outlineTopLeft = { area.getRight() - outlineWidth, area.getY() };
    area.removeFromRight (outlineWidth);

    // The zoom control sits at the top left of what remains, at most 150x50.
    layout.zoomControl = { area.getX(), area.getY(), juce::jmin (area.getWidth(), 150), juce::jmin (area.getHeight(), 50) };
    area.removeFromTop (juce::jmin (area.getHeight(), 50));

    // The factory panel starts under the zoom control with a limit 30 px above the room left: in
    // the example 486 + 30 = 516, at 60,124.
    layout.factoryMaxHeight = area.getHeight() + 30;
    layout.factoryTopLeft = { area.getX() + 10, area.getY() };

    // The zoomport covers the whole window, behind the children added after it.
    layout.zoomport = { 0, 0, width, height };
    return layout;
}

void MainContentComponent::resized()
{
    auto layout = computeLayout (getWidth(), getHeight(),
                                 juce::LookAndFeel::getDefaultLookAndFeel().getDefaultMenuBarHeight());

    menuBar->setBounds (layout.menuBar);
    sequencer->setBounds (layout.sequencer);

    // The widths 160 and 130 are fixed; only the height limits follow the window.
    stageBrowser->setSizeAndMaxHeight (160, layout.stageBrowserMaxHeight);
    outline->setTopLeftPosition (layout.outlineTopLeft);

    zoomControl->setBounds (layout.zoomControl);

    factoryView.setSizeAndMaxHeight (130, layout.factoryMaxHeight);
    factoryView.setTopLeftPosition (layout.factoryTopLeft);

    zoomport->setBounds (layout.zoomport);

    // Each resize takes the focus back once the component is showing.
    if (isShowing())
        grabKeyboardFocus();
}

//==============================================================================
MainContentComponent::KeyCommand MainContentComponent::getKeyCommand (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const auto code = key.getKeyCode();
    // plain checks only Shift, Ctrl and Alt; other modifiers don't stop a plain arrow from
    // matching.
    const bool plain = ! (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown());

    // Ctrl alone: a letter arrives as 'c' or 'C' depending on the platform.
    const auto ctrlWith = [&] (int letter)
    {
        // The raw flags must be exactly Ctrl, so Ctrl+Shift+C doesn't match. The code < 256 check
        // keeps toLowerCase to single-byte codes, so 'C' (67) matches as 'c' (99).
        return mods.getRawFlags() == juce::ModifierKeys::ctrlModifier
                && (code == letter || (code < 256 && juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) code) == letter));
    };

    if (code == juce::KeyPress::leftKey && plain)
        return KeyCommand::previousStep;

    if (code == juce::KeyPress::rightKey && plain)
        return KeyCommand::nextStep;

    if (ctrlWith ('c'))
        return KeyCommand::copyStep;

    if (ctrlWith ('v'))
        return KeyCommand::pasteStep;

    if (key == juce::KeyPress ('x', juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier, 0))
        return KeyCommand::toggleExperimentalMenu;

    return KeyCommand::none;
}

bool MainContentComponent::keyPressed (const juce::KeyPress& key)
{
    switch (getKeyCommand (key))
    {
        case KeyCommand::previousStep:
        {
            // Stepping back wraps from step 0 to the last step; stepping forward is left to the
            // sequencer.
            auto step = model->getCurrentStep() - 1;
            model->setCurrentStep (step < 0 ? model->getLastStep() : step);
            break;
        }

        case KeyCommand::nextStep:
            sequencer->nextStep();
            break;

        case KeyCommand::copyStep:
            copyStep();
            break;

        case KeyCommand::pasteStep:
            pasteStep();
            break;

        case KeyCommand::toggleExperimentalMenu:
            showExperimentalMenu = ! showExperimentalMenu;
            menuBar->menuBarItemsChanged (this);    // at once, not on the next async update
            break;

        case KeyCommand::none:
            break;
    }

    // Every key counts as handled, command or not, so none goes further up, and the focus comes
    // back here after each one.
    grabKeyboardFocus();
    return true;
}

void MainContentComponent::copyStep()
{
    // Holds the slices of the current step of the current sequence; copying an empty step empties
    // it, and pasting is then skipped.
    stepClipboard = model->getStepSlices (model->getCurrentSequence(), model->getCurrentStep());
}

void MainContentComponent::pasteStep()
{
    if (! stepClipboard.isEmpty())
        model->setCurrentStepSlices (SliceIdList (stepClipboard));
}

//==============================================================================
juce::StringArray MainContentComponent::getMenuBarNames()
{
    juce::StringArray names { "File", "Edit" };

    // The third menu appears only after Shift+Ctrl+X; getMenuForIndex checks the same flag for
    // index 2.
    if (showExperimentalMenu)
        names.add ("Experimental");

    return names;
}

juce::PopupMenu MainContentComponent::getMenuForIndex (int menuIndex, const juce::String&)
{
    juce::PopupMenu menu;

    if (menuIndex == 0)
    {
        // menuItemSelected maps ids 1 to 5 of this menu to new, open, save as and the two exports.
        menu = model->getFileMenu();
    }
    else if (menuIndex == 1)
    {
        const auto shortcut = [] (char letter)
        {
            // The shortcut text is JUCE's description of Ctrl with the letter for this platform.
            return juce::KeyPress (letter, juce::ModifierKeys::ctrlModifier, 0).getTextDescription();
        };

        menu.addItem (1, "Copy Step " + shortcut ('c'));
        // Paste is greyed out while the clipboard is empty.
        menu.addItem (2, "Paste Step " + shortcut ('v'), ! stepClipboard.isEmpty());
        menu.addItem (3, "Clear Step");
        menu.addItem (4, "Invert Step");
    }
    else if (menuIndex == 2 && showExperimentalMenu)
    {
        menu.addItem (1, "I'm sorry Mario, but our princess is in another castle", false);
    }

    return menu;
}

void MainContentComponent::menuItemSelected (int itemId, int menuIndex)
{
    if (menuIndex == 0)
    {
        switch (itemId)
        {
            case 1: model->newDocument(); break;
            case 2: model->open(); break;
            case 3: model->saveAs(); break;
            case 4: exportInputMap(); break;
            case 5: exportOutputMaps(); break;
            default: break;
        }
    }
    else if (menuIndex == 1)
    {
        switch (itemId)
        {
            case 1: copyStep(); break;
            case 2: pasteStep(); break;
            // Clear sets the current step to an empty slice list, and Invert is left to the
            // preview.
            case 3: model->setCurrentStepSlices ({}); break;
            case 4: preview->invertStep(); break;
            default: break;
        }
    }

    // The menu and any dialog it opened took the focus; the keys must work again.
    if (isShowing())
        grabKeyboardFocus();
}

void MainContentComponent::exportInputMap()
{
    // The save chooser is one of ours: a close request waits for its answer.
    const DialogLauncher::ScopedDialog running;

    // The model is asked for the screens first, then the name, then the size.
    auto screens = model->getScreens();
    auto name = model->getOutputSetupName();
    auto size = model->getCanvasSize();
    // Both exports get the same lastExportFolder member.
    trevix::exportInputMap (lastExportFolder, name, screens, size);
}

void MainContentComponent::exportOutputMaps()
{
    const DialogLauncher::ScopedDialog running;
    trevix::exportOutputMaps (lastExportFolder, model->getScreens());
}

void MainContentComponent::timerCallback()
{
    if (isShowing())
        grabKeyboardFocus();

    // Stopped after the first tick, so this is a single grab of the focus one second after
    // construction.
    stopTimer();
}

} // namespace trevix
