#pragma once

#include "base/Identifiers.h"
#include "model/SequenceModel.h"
#include "support/SliceBuilders.h"

namespace trevix::test
{
/** Puts a setup of one enabled screen (id 1) holding one slice (id 7) into the
    model's document, as an import from that setup file would.
*/
inline void giveOneSliceSetup (SequenceModel& model, const juce::File& setupFile)
{
    Slice slice;
    slice.uniqueId = 7;

    auto screens = model.getDocument().getOrCreateChild (ModelIdentifiers::screens);
    screens.appendChild (makeScreen (1, true, { slice }).toValueTree(), nullptr);
    screens.setProperty (ModelIdentifiers::assFile, setupFile.getFullPathName(), nullptr);
}
}
