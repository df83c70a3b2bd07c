#pragma once

#include "model/SequenceModel.h"
#include "ui/CanvasContainer.h"
#include "ui/FactoryView.h"
#include "ui/FlatLookAndFeel.h"
#include "ui/OutlineComponent.h"
#include "ui/Preview.h"
#include "ui/ResizableGridComponent.h"
#include "ui/Sequencer.h"
#include "ui/StageBrowserComponent.h"
#include "ui/ZoomControlComponent.h"
#include "ui/ZoomportComponent.h"

namespace trevix
{

/** The content of the main window: owns the model and every view, lays them
    out and holds the keyboard focus.
*/
class MainContentComponent : public juce::Component,
                             public juce::MenuBarModel,
                             private juce::Timer
{
public:
    MainContentComponent();
    ~MainContentComponent() override;

    void paint (juce::Graphics&) override {}
    void resized() override;

    /** The editor's shortcuts; every key that reaches it stops here. */
    bool keyPressed (const juce::KeyPress& key) override;

    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex (int menuIndex, const juce::String& menuName) override;
    void menuItemSelected (int itemId, int menuIndex) override;

    /** The one-step clipboard: copy takes the current step's slices, paste
        writes them into whatever step is current, and does nothing while empty.
    */
    void copyStep();
    void pasteStep();
    const SliceIdList& getStepClipboard() const noexcept    { return stepClipboard; }

    /** What a key press asks for, by the first rule it matches. */
    enum class KeyCommand
    {
        none,
        previousStep,
        nextStep,
        copyStep,
        pasteStep,
        toggleExperimentalMenu
    };

    static KeyCommand getKeyCommand (const juce::KeyPress& key);

    juce::MenuBarComponent& getMenuBar() noexcept   { return *menuBar; }

    SequenceModel& getModel() noexcept      { return *model; }
    ZoomportComponent& getZoomport() noexcept   { return *zoomport; }
    Preview& getPreview() noexcept          { return *preview; }
    ResizableGridComponent& getGridOverlay() noexcept       { return *gridOverlay; }
    StageBrowserComponent& getStageBrowser() noexcept       { return *stageBrowser; }
    OutlineComponent& getOutline() noexcept                 { return *outline; }
    ZoomControlComponent& getZoomControl() noexcept { return *zoomControl; }
    Sequencer& getSequencer() noexcept      { return *sequencer; }
    FactoryView& getFactoryView() noexcept                  { return factoryView; }

    /** When the program ends, with the display perhaps gone already: the
        views hear from the model no more, then what the sequencer's fields
        hold and no Return confirmed goes into the document. Nothing is drawn
        and no focus moves.
    */
    void keepTypedTextAtEnd();

    /** The FACTORY panel's switch: shows the grid overlay and the slices' dots
        and turns the model's grid mode on, or all of it off.
    */
    void setGridMode (bool isOpen);

    /** The display's usable area, or a full-HD screen's when there is no display
        or it reports no usable area.
    */
    static juce::Rectangle<int> getUsableArea (const juce::Displays::Display* display);

    /** The size the editor takes on a display with this usable area. */
    static juce::Rectangle<int> getInitialBounds (juce::Rectangle<int> userArea);

    /** Where each view goes in a content area of this size; no size is negative. */
    struct Layout
    {
        juce::Rectangle<int> menuBar, sequencer, zoomControl, zoomport;
        int stageBrowserMaxHeight = 0;      // the stage browser is 160 wide
        juce::Point<int> outlineTopLeft;    // the outline keeps its own size
        int factoryMaxHeight = 0;           // the factory panel is 130 wide
        juce::Point<int> factoryTopLeft;    // the factory panel keeps its own size
    };

    static Layout computeLayout (int width, int height, int menuBarHeight);

private:
    void timerCallback() override;
    void detachViews();
    void exportInputMap();
    void exportOutputMaps();

    std::unique_ptr<SequenceModel> model;
    SliceIdList stepClipboard;
    std::unique_ptr<juce::MenuBarComponent> menuBar;
    std::unique_ptr<ZoomportComponent> zoomport;
    CanvasContainer* canvas = nullptr;
    Preview* preview = nullptr;
    ResizableGridComponent* gridOverlay = nullptr;
    StageBrowserComponent* stageBrowser = nullptr;
    std::unique_ptr<OutlineComponent> outline;
    std::unique_ptr<ZoomControlComponent> zoomControl;
    std::unique_ptr<Sequencer> sequencer;
    juce::File lastExportFolder;
    FactoryView factoryView;
    bool showExperimentalMenu = false;
    FlatLookAndFeel flatLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainContentComponent)
};

} // namespace trevix
