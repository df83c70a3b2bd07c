#pragma once

#include "model/SequenceModel.h"
#include "model/SliceLocator.h"
#include "ui/FoldableComponent.h"
#include "ui/SliceBrowserComponent.h"

namespace trevix
{

/** The "STAGE" panel: a foldable row per screen of the imported setup, each
    holding a checkbox row per slice. Opening or folding a screen row switches
    the screen on or off; a slice row's tick switches the slice.
*/
class StageBrowserComponent : public FoldableComponent,
                              public UpdateableComponent
{
public:
    StageBrowserComponent();

    void setupChanged() override;
    void enabledChanged() override;

    /** Every slice row of the current content, in build order. */
    const juce::Array<SliceBrowserComponent*>& getSliceRows() const noexcept  { return sliceRows; }

    void paint (juce::Graphics&) override;

    static constexpr int screenRowHeight = 25;
    static constexpr int sliceRowHeight = 20;

private:
    juce::Array<SliceBrowserComponent*> sliceRows;
    SliceLocator locator;    // where each slice row's slice is, in row order

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StageBrowserComponent)
};

} // namespace trevix
