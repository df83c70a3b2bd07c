#pragma once

#include "model/UpdateableComponent.h"

#include <functional>

namespace trevix::test
{
/** A model view that records every notification by name ("step", "sequence",
    "setup", "enabled") in the order received, and runs the hook set for it.
*/
struct RecordingView : public UpdateableComponent
{
    juce::StringArray calls;
    std::function<void()> onStep, onEnabled;

    void stepChanged() override       { calls.add ("step"); if (onStep) onStep(); }
    void sequenceChanged() override   { calls.add ("sequence"); }
    void setupChanged() override      { calls.add ("setup"); }
    void enabledChanged() override    { calls.add ("enabled"); if (onEnabled) onEnabled(); }

    int count (const juce::String& name) const
    {
        int n = 0;

        for (auto& call : calls)
            n += call == name ? 1 : 0;

        return n;
    }
};
}
