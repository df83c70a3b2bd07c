/*
 * Converts grid lines to and from a "grid" ValueTree that holds one "Border" child per line,
 * carrying its axis and position.
 */
#include "setup/GridLines.h"
#include "base/Identifiers.h"

namespace trevix
{

namespace ids = ModelIdentifiers;

juce::ValueTree GridLines::toValueTree() const
{
    juce::ValueTree node (ids::grid);

    auto addLines = [&node] (const juce::Array<int>& positions, const char* axis)
    {
        for (auto position : positions)
        {
            juce::ValueTree border (ids::Border);
            border.setProperty (ids::axis, axis, nullptr);
            border.setProperty (ids::value, position, nullptr);
            node.appendChild (border, nullptr);
        }
    };

    addLines (x, "x");
    addLines (y, "y");
    return node;
}

void GridLines::fromValueTree (const juce::ValueTree& node)
{
    // Cleared first, so the node replaces the lines instead of adding to them.
    x.clearQuick();
    y.clearQuick();

    for (auto child : node)
    {
        auto& list = child[ids::axis].toString() == "x" ? x : y;
        list.addIfNotAlreadyThere ((int) child[ids::value]);
    }
}

} // namespace trevix
