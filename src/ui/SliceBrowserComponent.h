#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

namespace trevix
{

/** One slice in the stage browser: a checkbox row; a click anywhere on it
    switches the tick.
*/
class SliceBrowserComponent : public juce::Component
{
public:
    SliceBrowserComponent (juce::int64 sliceId, bool isEnabled);

    /** Called after every click with the new tick. */
    std::function<void (bool enabled)> onToggle;

    bool isEnabled() const noexcept                 { return enabled; }
    void setEnabledTick (bool isEnabled);
    juce::int64 getUniqueId() const noexcept        { return uniqueId; }

    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    bool enabled;
    juce::int64 uniqueId;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliceBrowserComponent)
};

} // namespace trevix
