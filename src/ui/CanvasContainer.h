#pragma once

#include "ui/ZoomableComponent.h"

namespace trevix
{

/** The zoomport's content in the editor: sizes itself around its children
    with a margin, and owns them.
*/
class CanvasContainer : public ZoomableComponent
{
public:
    CanvasContainer();

    /** Deletes every child, the last added first. */
    ~CanvasContainer() override;

    /** Adds a child that this container will own and returns it. */
    template <typename ComponentType>
    ComponentType* addOwnedChild (std::unique_ptr<ComponentType> child, bool visible)
    {
        auto* raw = child.release();
        addChildComponent (raw);
        raw->setVisible (visible);
        return raw;
    }

    /** Sets the container's bounds to the children's union plus the margin,
        unless that union's size is unchanged since the last fit; after the
        first fit the children keep their place in the parent.
    */
    void fitToChildren();

    static constexpr int margin = 100;

    void childrenChanged() override;
    void childBoundsChanged (juce::Component*) override;
    void resized() override;
    void paint (juce::Graphics&) override;

private:
    juce::Point<int> lastFittedSize;
    juce::Point<int> lastFittedOrigin;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CanvasContainer)
};

} // namespace trevix
