#pragma once

#include <juce_core/juce_core.h>

/** Makes sure the maker's effect plug-ins are in every installed host's effects
    folder; with force, replaces them all.
*/
void installPlugins (const juce::StringArray& baseNames, bool force);

/** The plug-in base names, in installation order. */
juce::StringArray getPluginBaseNames();
