#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace trevix
{

/** The grid of one sequence: x positions of the vertical lines and y positions
    of the horizontal lines, in canvas pixels and in list order (not sorted).
*/
struct GridLines
{
    juce::Array<int> x;
    juce::Array<int> y;

    /** A detached "grid" node: one "Border" per line, all x lines first. */
    juce::ValueTree toValueTree() const;

    /** Replaces both lists with the lines of a "grid" node. A child whose
        "axis" is not exactly "x" is a horizontal line; a position already in
        its list is skipped.
    */
    void fromValueTree (const juce::ValueTree& node);
};

} // namespace trevix
