/*
 * Keeps two owned lists of line components, vertical in xBorders and horizontal in yBorders, and
 * keeps this component's bounds fitted around them. Line positions are in this component's space,
 * while the model holds canvas positions, so getX() and getY() are added on the way out and
 * subtracted on the way in. Moving, duplicating or deleting a line reaches the model through
 * bordersChanged(true). The selfChange flag makes the sequenceChanged that follows skip the
 * rebuild. Presses, drags and releases are passed to the enclosing ZoomportComponent.
 */
#include "ui/ResizableGridComponent.h"
#include "ui/ZoomportComponent.h"

#include <algorithm>
#include <limits>

namespace trevix
{

ResizableGridComponent::ResizableGridComponent()
{
    // This component takes no clicks itself; only its lines do.
    setInterceptsMouseClicks (false, true);
}

GridBorderComponent* ResizableGridComponent::addBorder (int position, bool vertical)
{
    auto* border = (vertical ? xBorders : yBorders).add (std::make_unique<GridBorderComponent> (position, vertical));

    border->onMoved = [this] { bordersChanged (true); };
    border->onHover = [this, border] { selectBorder (border); };
    // The copy is placed on the original's centre, but its orientation comes from the caller and
    // can differ from the original's.
    border->onDuplicate = [this, border] (bool isVertical) { addBorder (border->getCentre(), isVertical); };

    addAndMakeVisible (border);
    return border;
}

void ResizableGridComponent::selectBorder (GridBorderComponent* border)
{
    // Selecting the line that is already selected does nothing.
    if (border == selected)
        return;

    if (selected != nullptr)
        selected->setHighlighted (false);

    selected = border;

    if (selected != nullptr)
        selected->showHighlight (true);
}

void ResizableGridComponent::bordersChanged (bool commit)
{
    if (xBorders.isEmpty() || yBorders.isEmpty())
        return;

    // Sentinels that the first line replaces; the early return guarantees at least one line in
    // each list.
    int minX = std::numeric_limits<int>::max(), maxRight = std::numeric_limits<int>::min();
    int minY = std::numeric_limits<int>::max(), maxBottom = std::numeric_limits<int>::min();

    for (auto* b : xBorders)
    {
        minX = juce::jmin (minX, b->getX());
        maxRight = juce::jmax (maxRight, b->getRight());
    }

    for (auto* b : yBorders)
    {
        minY = juce::jmin (minY, b->getY());
        maxBottom = juce::jmax (maxBottom, b->getBottom());
    }

    // Spans from the leftmost vertical line's left edge to the rightmost one's right edge, and
    // likewise in y. Example: vertical lines at x 10 and 90, each 6 px wide, give a width of 86
    // and move the origin right by 10.
    const juce::Rectangle<int> newBounds (getX() + minX, getY() + minY, maxRight - minX, maxBottom - minY);

    if (newBounds == getBounds())
    {
        // Unchanged bounds tell the parent nothing by themselves; the canvas still re-fits.
        if (auto* parent = getParentComponent())
            parent->childBoundsChanged (this);
    }
    else
    {
        setBounds (newBounds);
    }

    juce::Array<int> xs, ys;

    for (auto* b : xBorders)
    {
        // Shifting by minX cancels the origin's move, so the line stays in place on screen;
        // vertical lines take the full new height.
        b->setBounds (b->getX() - minX, b->getY(), b->getWidth(), getHeight());
        // getX() is already the new origin here, so the centre comes out in canvas space.
        xs.add (getX() + b->getCentre());
    }

    for (auto* b : yBorders)
    {
        b->setBounds (b->getX(), b->getY() - minY, getWidth(), b->getHeight());
        ys.add (getY() + b->getCentre());
    }

    std::sort (xs.begin(), xs.end());
    std::sort (ys.begin(), ys.end());

    if (commit && model != nullptr)
    {
        selfChange = true;
        model->setGrid (xs, ys);
    }
}

void ResizableGridComponent::rebuildBorders (const GridLines& lines)
{
    // Two empty lists keep the present lines, which are still refitted below.
    if (! lines.x.isEmpty() || ! lines.y.isEmpty())
    {
        // Cleared first because clear() deletes the selected line.
        selected = nullptr;
        xBorders.clear();
        yBorders.clear();

        for (auto x : lines.x)
            addBorder (x - getX(), true);

        for (auto y : lines.y)
            addBorder (y - getY(), false);
    }

    // No commit: these positions came from the model.
    bordersChanged (false);
}

void ResizableGridComponent::sequenceChanged()
{
    selected = nullptr;

    // After this component's own setGrid the lines already match the model; rebuilding would
    // replace the line objects that made the change.
    if (! selfChange && model != nullptr)
        rebuildBorders (model->getGrid());

    selfChange = false;
}

bool ResizableGridComponent::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    const bool deleteKey = key.getKeyCode() == 8 || key.getKeyCode() == juce::KeyPress::deleteKey;
    const auto mods = key.getModifiers();

    if (! deleteKey || mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown() || selected == nullptr)
        return false;

    auto* target = selected;
    selected = nullptr;
    bool removed = false;

    for (auto* borders : { &yBorders, &xBorders })
    {
        // Each list keeps at least two lines; horizontal lines are searched first, and at most one
        // line is removed.
        if (! removed && borders->size() > 2 && borders->contains (target))
        {
            borders->removeObject (target);
            removed = true;
        }
    }

    // A line that stays is no longer selected, so it must not look it.
    if (! removed)
        target->showHighlight (false);

    // Refits and commits whether or not a line was removed.
    bordersChanged (true);

    // The key still reaches the main component's own handling.
    return false;
}

void ResizableGridComponent::mouseExit (const juce::MouseEvent&)
{
    repaint();
}

void ResizableGridComponent::mouseDown (const juce::MouseEvent& e)
{
    // Handled as if pressed on the enclosing ZoomportComponent; nothing happens when there is
    // none.
    if (auto* zoomport = findParentComponentOfClass<ZoomportComponent>())
        zoomport->mouseDown (e);
}

void ResizableGridComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (auto* zoomport = findParentComponentOfClass<ZoomportComponent>())
        zoomport->mouseDrag (e);
}

void ResizableGridComponent::mouseUp (const juce::MouseEvent& e)
{
    if (auto* zoomport = findParentComponentOfClass<ZoomportComponent>())
        zoomport->mouseUp (e);
}

} // namespace trevix
