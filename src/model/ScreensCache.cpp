/*
 * Caches the "screens" children of a document root as Screen records and drops them when the
 * listened tree reports a change under that node. get() rebuilds the records only when they are
 * missing: it moves its listener to a new root, converts each child once and adds up the slices
 * into totalSliceCount. When an "enabled" property changes on a screen or a slice, the cached
 * record is patched in place instead of dropped. Any other change below "screens", removal of the
 * node itself or a redirect resets the optional, so the next get() converts everything again.
 */
#include "model/ScreensCache.h"
#include "base/Identifiers.h"

namespace trevix
{

namespace ids = ModelIdentifiers;

ScreensCache::~ScreensCache()
{
    // The tree can outlive the cache, so the listener is removed before the object goes.
    listenedTree.removeListener (this);
}

const juce::Array<Screen>& ScreensCache::get (const juce::ValueTree& root)
{
    // ValueTree comparison is by shared node, so a copy of the same root keeps both the listener
    // and the records.
    if (listenedTree != root)
        listenTo (root);

    if (! screens.has_value())
    {
        juce::Array<Screen> records;
        totalSliceCount = 0;

        for (auto child : root.getChildWithName (ids::screens))
        {
            records.add (Screen::fromValueTree (child));
            // Counted while converting, so getTotalSliceCount needs no second pass over the
            // records.
            totalSliceCount += records.getReference (records.size() - 1).slices.size();
        }

        screens = std::move (records);
    }

    return *screens;
}

void ScreensCache::listenTo (const juce::ValueTree& root)
{
    // The old tree stops calling back before the new one is listened to, and records of the old
    // root are dropped.
    listenedTree.removeListener (this);
    listenedTree = root;
    listenedTree.addListener (this);
    screens.reset();
}

void ScreensCache::invalidateIfAffected (const juce::ValueTree& changed)
{
    // With nothing cached there is nothing to drop.
    if (! screens.has_value())
        return;

    auto screensNode = listenedTree.getChildWithName (ids::screens);

    // Any change on the screens node or deeper drops all records, not only the one concerned.
    if (changed == screensNode || changed.isAChildOf (screensNode))
        screens.reset();
}

void ScreensCache::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // Switching slices on and off is frequent (a dragged rectangle switches
    // each slice it crosses): keep the records in step instead of converting
    // every screen again.
    if (property == ids::enabled && screens.has_value())
    {
        auto screensNode = listenedTree.getChildWithName (ids::screens);
        auto parent = tree.getParent();

        // A slice sits one level lower, under its screen; the validity check in the second test
        // keeps a parentless tree's invalid grandparent from matching a missing screens node.
        if (parent == screensNode)
        {
            // Example: toggling the screen at index 2 of "screens" updates record 2; an index
            // outside the records falls through to invalidation.
            const int screenIndex = screensNode.indexOf (tree);

            if (juce::isPositiveAndBelow (screenIndex, screens->size()))
            {
                screens->getReference (screenIndex).enabled = (bool) tree[property];
                return;
            }
        }
        else if (parent.getParent() == screensNode && screensNode.isValid())
        {
            const int screenIndex = screensNode.indexOf (parent);
            const int sliceIndex = parent.indexOf (tree);

            if (juce::isPositiveAndBelow (screenIndex, screens->size())
                 && juce::isPositiveAndBelow (sliceIndex, screens->getReference (screenIndex).slices.size()))
            {
                screens->getReference (screenIndex).slices.getReference (sliceIndex).enabled = (bool) tree[property];
                return;
            }
        }
    }

    invalidateIfAffected (tree);
}

void ScreensCache::valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree&)
{
    // An added screen or slice changes indices and counts, so the records go.
    invalidateIfAffected (parent);
}

void ScreensCache::valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int)
{
    // A removed "screens" node is no longer below the root: compare by type.
    if (parent == listenedTree && child.getType() == ids::screens)
        screens.reset();
    else
        invalidateIfAffected (parent);
}

void ScreensCache::valueTreeChildOrderChanged (juce::ValueTree& parent, int, int)
{
    // Reordering changes the indices the records are kept by.
    invalidateIfAffected (parent);
}

void ScreensCache::valueTreeRedirected (juce::ValueTree&)
{
    // A redirected tree may hold other content altogether, so nothing cached is kept.
    screens.reset();
}

} // namespace trevix
