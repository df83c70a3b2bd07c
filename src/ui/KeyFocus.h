#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace trevix
{

/** Gives the keyboard focus to the nearest showing parent of a component that
    wants it, below its window: the component that holds the editor's keys.
    False when there is none.
*/
bool focusNearestKeyHolder (juce::Component& from);

} // namespace trevix
