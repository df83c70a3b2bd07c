#pragma once

#include "ui/FoldableComponent.h"

namespace trevix
{

/** One screen in the stage browser: a foldable row of its slices, open while
    the screen is switched on.
*/
class ScreenBrowserComponent : public FoldableComponent
{
public:
    explicit ScreenBrowserComponent (bool startFolded);

    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScreenBrowserComponent)
};

} // namespace trevix
