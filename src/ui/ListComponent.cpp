/*
 * A FoldableContent that owns a column of components. setItems takes the items, resized stacks
 * them from y 0 without gaps, and any change to a child's bounds makes the list size itself to fit
 * again, so FoldableContent::resized tells the panel.
 */
#include "ui/ListComponent.h"

namespace trevix
{

void ListComponent::setItems (const juce::Array<juce::Component*>& newItems)
{
    // OwnedArray deletes the previous items here.
    items.clear();

    for (auto* item : newItems)
    {
        items.add (item);
        addAndMakeVisible (item);
    }

    updateSize();
}

void ListComponent::updateSize()
{
    if (items.isEmpty())
    {
        // An empty list collapses to zero size at the origin.
        setBounds (0, 0, 0, 0);
        return;
    }

    int height = 0;

    for (auto* item : items)
        height += item->getHeight();

    // The list always goes back to 0,0, and only the last item sets the width.
    setBounds (0, 0, juce::jmax (0, items.getLast()->getWidth()), juce::jmax (0, height));
}

void ListComponent::resized()
{
    {
        // Moving an item changes no height: no need to measure again for each one.
        const juce::ScopedValueSetter<bool> guard (stacking, true);
        int y = 0;

        for (auto* item : items)
        {
            item->setTopLeftPosition (item->getX(), y);
            y += item->getHeight();
        }
    }

    FoldableContent::resized();
}

void ListComponent::childBoundsChanged (juce::Component*)
{
    if (! stacking)
        updateSize();
}

} // namespace trevix
