#include "ui/CanvasContainer.h"

namespace trevix
{

CanvasContainer::CanvasContainer()
{
    setInterceptsMouseClicks (false, true);
}

CanvasContainer::~CanvasContainer()
{
    deleteAllChildren();
}

void CanvasContainer::fitToChildren()
{
    juce::Rectangle<int> area;
    auto found = false;

    for (auto* child : getChildren())
    {
        if (child->getWidth() > 0 && child->getHeight() > 0)
        {
            area = found ? area.getUnion (child->getBounds()) : child->getBounds();
            found = true;
        }
    }

    if (! found)
        return;

    // A union that only moved keeps the canvas where it is.
    if (area.getWidth() == lastFittedSize.x && area.getHeight() == lastFittedSize.y)
        return;

    // After the first fit the zoomport has placed the canvas: it moves by as
    // much as the union's corner did, so the children keep their place on
    // screen instead of the whole picture jumping under a dragged grid line.
    auto bounds = area.expanded (margin);

    if (! lastFittedSize.isOrigin())
        bounds.setPosition (getPosition() + area.getPosition() - lastFittedOrigin);

    lastFittedSize = { area.getWidth(), area.getHeight() };
    lastFittedOrigin = area.getPosition();
    setBounds (bounds);

    auto shift = juce::AffineTransform::translation ((float) (margin - area.getX()),
                                                     (float) (margin - area.getY()));

    for (auto* child : getChildren())
        child->setTransform (shift);
}

void CanvasContainer::childrenChanged()                     { fitToChildren(); }
void CanvasContainer::childBoundsChanged (juce::Component*) { fitToChildren(); }
void CanvasContainer::resized() {}
void CanvasContainer::paint (juce::Graphics&) {}

} // namespace trevix
