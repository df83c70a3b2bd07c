#pragma once

#include "ui/FoldableComponent.h"

namespace trevix
{

/** Stacks its items from the top and takes their size: the width of the last
    one and the sum of their heights.
*/
class ListComponent : public FoldableContent
{
public:
    /** Deletes the previous items and takes ownership of these, in order. */
    void setItems (const juce::Array<juce::Component*>& newItems);

    void updateSize();

    int getNumItems() const noexcept                        { return items.size(); }
    juce::Component* getItem (int index) const noexcept     { return items[index]; }

    void paint (juce::Graphics&) override {}
    void resized() override;
    void childBoundsChanged (juce::Component*) override;

private:
    juce::OwnedArray<juce::Component> items;
    bool stacking = false;
};

} // namespace trevix
