/*
 * A draggable grid line, drawn as a 32 px band centred on the line's position whose long side is 1
 * px until the owner sizes it. Hovering and setHighlighted bring the band to the front and change
 * the colour of its dashes. A drag moves the band with a ComponentDragger and then restores the
 * coordinate along the line, so the line moves only across itself. Holding Alt during a drag asks
 * the owner for a copy, once per drag.
 */
#include "ui/GridBorderComponent.h"
#include "ui/Palette.h"

namespace trevix
{

GridBorderComponent::GridBorderComponent (int position, bool isVertical)
    : vertical (isVertical)
{
    // Centred on the position: position 100 gives x 84 and width 32, so getCentre returns 84 + 16
    // = 100.
    if (vertical)
        setBounds (position - thickness / 2, 0, thickness, 1);
    else
        setBounds (0, position - thickness / 2, 1, thickness);
}

int GridBorderComponent::getCentre() const noexcept
{
    return vertical ? getX() + getWidth() / 2 : getY() + getHeight() / 2;
}

void GridBorderComponent::showHighlight (bool shouldBeHighlighted)
{
    highlighted = shouldBeHighlighted;

    // toFront(false) raises the band above crossing lines without taking the keyboard focus.
    if (highlighted)
        toFront (false);

    repaint();
}

void GridBorderComponent::setHighlighted (bool shouldBeHighlighted)
{
    showHighlight (shouldBeHighlighted);

    if (highlighted && onHover)
        onHover();
}

void GridBorderComponent::mouseEnter (const juce::MouseEvent&)
{
    setHighlighted (true);
}

void GridBorderComponent::mouseExit (const juce::MouseEvent&)
{
    // Leaving clears any highlight, including one set by the owner through showHighlight, and
    // never calls onHover.
    highlighted = false;
    repaint();
}

void GridBorderComponent::mouseDown (const juce::MouseEvent& e)
{
    // Reset at each press, so every drag may duplicate once.
    duplicated = false;
    downPosition = getPosition();
    dragger.startDraggingComponent (this, e);
}

void GridBorderComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mods.isAltDown() && ! duplicated)
    {
        duplicated = true;

        // The copy stays where the line stands now; the line itself moves on.
        if (onDuplicate)
            onDuplicate (vertical);
    }

    dragger.dragComponent (this, e, nullptr);

    auto bounds = getBounds();

    // The dragger moves in both directions; the coordinate along the line is put back from
    // mouseDown.
    if (vertical)
        bounds.setY (downPosition.y);
    else
        bounds.setX (downPosition.x);

    setBounds (bounds);

    if (onMoved)
        onMoved();
}

juce::Colour GridBorderComponent::getLineColour() const
{
    return highlighted || isMouseOver() ? Palette::highlight : Palette::lightBlue;
}

void GridBorderComponent::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    // A 2 px strip in the middle of the band: 32 reduced by 15 on each side, and the length
    // shortened by 16 px at each end.
    const auto strip = vertical ? getLocalBounds().reduced (juce::jmax (0, w / 2 - 1), thickness / 2)
                                : getLocalBounds().reduced (thickness / 2, juce::jmax (0, h / 2 - 1));

    // Cells 2 by 4 for a vertical line (4 by 2 across): alternating the line colour with
    // transparent gives 4 px dashes and 4 px gaps.
    g.fillCheckerBoard (strip.toFloat(), vertical ? 2.0f : 4.0f, vertical ? 4.0f : 2.0f,
                        getLineColour(), juce::Colours::transparentBlack);
}

} // namespace trevix
