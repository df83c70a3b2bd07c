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
    ZoomportComponent& getZoomport() noexcept   { return *zoomport; }
    Preview& getPreview() noexcept          { return *preview; }
    ResizableGridComponent& getGridOverlay() noexcept       { return *gridOverlay; }
    StageBrowserComponent& getStageBrowser() noexcept       { return *stageBrowser; }
    OutlineComponent& getOutline() noexcept                 { return *outline; }
    ZoomControlComponent& getZoomControl() noexcept { return *zoomControl; }
    Sequencer& getSequencer() noexcept      { return *sequencer; }
    FactoryView& getFactoryView() noexcept                  { return factoryView; }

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

    std::unique_ptr<SequenceModel> model;
    std::unique_ptr<ZoomportComponent> zoomport;
    CanvasContainer* canvas = nullptr;
    Preview* preview = nullptr;
    ResizableGridComponent* gridOverlay = nullptr;
    StageBrowserComponent* stageBrowser = nullptr;
    std::unique_ptr<OutlineComponent> outline;
    std::unique_ptr<ZoomControlComponent> zoomControl;
    std::unique_ptr<Sequencer> sequencer;
    FactoryView factoryView;
    FlatLookAndFeel flatLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainContentComponent)
};
