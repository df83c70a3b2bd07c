#pragma once

#include "model/UpdateableComponent.h"

#include <juce_core/juce_core.h>

namespace trevix::test
{
/** A view that writes down every notification it receives, in order. */
struct RecordingView : public UpdateableComponent
{
    juce::StringArray calls;

    void stepChanged() override       { calls.add ("step"); }
    void sequenceChanged() override   { calls.add ("sequence"); }
    void setupChanged() override      { calls.add ("setup"); }
    void enabledChanged() override    { calls.add ("enabled"); }
};
}
