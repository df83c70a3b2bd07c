/*
 * Converts a Screen to and from its document node. The id, name and enabled flag are plain
 * properties, the resolution is one "width, height" text, and every child node is read back as a
 * Slice in stored order.
 */
#include "base/Screen.h"
#include "base/Identifiers.h"

namespace trevix
{

namespace ids = ModelIdentifiers;

Screen Screen::fromValueTree (juce::ValueTree tree)
{
    Screen screen;
    screen.uniqueId = (juce::int64) tree[ids::uniqueId];
    screen.name = tree[ids::name].toString();
    screen.enabled = (bool) tree[ids::enabled];

    auto resolution = tree[ids::outputRes].toString();
    auto comma = resolution.indexOfChar (',');

    // Without a comma the whole text is the width and the height stays 0, so "1920" gives 1920 by
    // 0.
    if (comma < 0)
    {
        screen.width = resolution.getIntValue();
    }
    else
    {
        screen.width = resolution.substring (0, comma).getIntValue();
        screen.height = resolution.substring (comma + 1).getIntValue();
    }

    // Each child is taken as a slice, whatever its type.
    for (auto child : tree)
        screen.slices.add (Slice::fromValueTree (child));

    return screen;
}

juce::ValueTree Screen::toValueTree() const
{
    juce::ValueTree tree (ids::screen);
    tree.setProperty (ids::uniqueId, uniqueId, nullptr);
    tree.setProperty (ids::name, name, nullptr);
    tree.setProperty (ids::enabled, enabled, nullptr);
    // Written as, for example, "1920, 1080", which the comma split in fromValueTree reads back.
    tree.setProperty (ids::outputRes, juce::String (width) + ", " + juce::String (height), nullptr);

    for (auto& slice : slices)
        tree.appendChild (slice.toValueTree(), nullptr);

    return tree;
}

} // namespace trevix
