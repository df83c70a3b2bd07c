#pragma once

#include <juce_core/juce_core.h>

namespace trevix
{

/** The integer at the start of a version part, saturated instead of wrapping. */
int parseVersionPart (const juce::String& part);

} // namespace trevix
