/*
 * A foldable panel: a header band over a viewport that shows one FoldableContent and scrolls
 * vertically only. The content reports each resize through onResize, which calls updateLayout to
 * fit the viewport to the content and the panel to the viewport. setSizeAndMaxHeight fixes the
 * width and the height limit from the owner's layout; once it has been called, updateLayout stops
 * deriving them from the content. A mouse up on the panel itself, outside the viewport, toggles
 * folded, animates the bounds to the header or to the opened height, and tells onFold, while paint
 * draws the name and the chevron in the header.
 */
#include "ui/FoldableComponent.h"

namespace trevix
{

void FoldableContent::resized()
{
    // setContent sets this to its panel's updateLayout and clears it before the content is
    // replaced or the panel goes.
    if (onResize)
        onResize();
}

//==============================================================================
FoldableComponent::FoldableComponent (bool startFolded)
    : folded (startFolded)
{
    // Vertical bar only: updateLayout narrows the content to the visible width, so there is never
    // anything to scroll sideways.
    viewport.setScrollBarsShown (true, false);
    addAndMakeVisible (viewport);

    // A click inside the panel passes the focus up to the editor, which holds the keys.
    viewport.setWantsKeyboardFocus (false);
}

FoldableComponent::~FoldableComponent()
{
    // The content may call back while the viewport deletes it.
    if (content != nullptr)
        content->onResize = nullptr;
}

// One ms per pixel of distance, clamped to 250..500: 30 to 400 px takes 370 ms, 30 to 40 px takes
// 250 and 30 to 900 px takes 500.
int FoldableComponent::getFoldDuration (int currentHeight, int targetHeight)
{
    return juce::jlimit (250, 500, std::abs (currentHeight - targetHeight));
}

void FoldableComponent::toggleFold()
{
    // Flipped first, so the target height and the onFold argument both describe the new state.
    folded = ! folded;

    // Folding leaves the viewport's bounds alone, since resized is not overridden, so opening
    // returns to the header plus that same viewport height, capped by maxHeight.
    const int target = folded ? headerHeight
                              : juce::jmin (headerHeight + viewport.getHeight(), maxHeight);

    // Keeps x, y and the stored width and ends at full opacity; only the panel's bounds animate,
    // and the viewport is clipped by them.
    juce::Desktop::getInstance().getAnimator().animateComponent (this, { getX(), getY(), width, target }, 1.0f,
                                                                 getFoldDuration (getHeight(), target),
                                                                 false, 0.0, 0.0);
    // animateComponent returns at once, so this runs as the animation starts, not when it ends.
    if (onFold)
        onFold (! folded);
}

void FoldableComponent::mouseUp (const juce::MouseEvent&)
{
    toggleFold();
}

void FoldableComponent::resetHeaderHeight()
{
    headerHeight = 25;
}

void FoldableComponent::setSizeAndMaxHeight (int newWidth, int newMaxHeight)
{
    // With sizeSet true, updateLayout keeps this width and maxHeight instead of taking them from
    // the content.
    width = newWidth;
    maxHeight = newMaxHeight;
    sizeSet = true;

    // A folded panel takes the 30 px header and an open one the full limit; updateLayout then
    // trims the open height to the content.
    setBounds (getX(), getY(), newWidth, folded ? 30 : newMaxHeight);
    headerHeight = 30;

    // The viewport starts under the header, or at the bottom of a panel shorter than 30 px, so its
    // height is never negative.
    const int h = juce::jmin (getHeight(), 30);
    viewport.setBounds (0, h, width, getHeight() - h);
    updateLayout();
}

void FoldableComponent::setContent (FoldableContent* newContent)
{
    // Cleared before the viewport deletes the old content, so that deletion cannot call back into
    // updateLayout.
    if (content != nullptr)
        content->onResize = nullptr;

    // true gives the viewport ownership, so it deletes the previously viewed component here.
    viewport.setViewedComponent (newContent, true);
    content = newContent;

    if (content != nullptr)
        content->onResize = [this] { updateLayout(); };

    // Also runs when the content is null; updateLayout then returns at once.
    updateLayout();
}

void FoldableComponent::updateLayout()
{
    if (content == nullptr)
        return;

    // Content exactly as tall as the viewport has nowhere to scroll.
    const int scrollRange = content->getHeight() - viewport.getHeight();
    // The scroll position is kept as a fraction of the range: 60 px down a 200 px range is 0.3,
    // restored after the resize by the last line.
    const double relativePosition = scrollRange > 0 ? (double) viewport.getViewPositionY() / (double) scrollRange : 0.0;

    // Without the owner's layout, the width comes from the panel or else from the content, and the
    // limit is the content's height plus the header, so the open panel shows all of it.
    if (! sizeSet)
    {
        width = getWidth() != 0 ? getWidth() : content->getWidth();
        maxHeight = content->getHeight() + headerHeight;
        const int h = juce::jmin (maxHeight, headerHeight);
        viewport.setBounds (0, h, width, maxHeight - h);
    }

    // The visible width leaves out a scroll bar when one shows; jmax keeps it from going negative.
    const int visibleWidth = juce::jmax (0, viewport.getMaximumVisibleWidth());
    content->setBounds (content->getX(), content->getY(), visibleWidth, content->getHeight());

    // A scroll bar that came or went changes the room once more.
    const int widthAfter = juce::jmax (0, viewport.getMaximumVisibleWidth());

    if (widthAfter != visibleWidth)
        content->setBounds (content->getX(), content->getY(), widthAfter, content->getHeight());

    // As tall as the content but no taller than the room under the header: content 400, maxHeight
    // 300 and header 30 give 270, with scrolling.
    viewport.setSize (viewport.getWidth(), juce::jmax (0, juce::jmin (content->getHeight(), maxHeight - headerHeight)));

    setBounds (getX(), getY(), width,
               folded ? headerHeight : juce::jmin (headerHeight + viewport.getHeight(), maxHeight));

    // The horizontal proportion has no effect, because the content is exactly as wide as the
    // visible area.
    viewport.setViewPositionProportionately (1.0, relativePosition);
}

void FoldableComponent::drawFoldArrow (juce::Graphics& g, juce::Point<float> size, juce::Point<float> centre, float thickness) const
{
    juce::Path chevron;
    // A '>' size.x wide and 2 * size.y tall around centre; open, it turns a quarter turn clockwise
    // about centre so that it points down.
    chevron.startNewSubPath (centre.x - size.x / 2.0f, centre.y - size.y);
    chevron.lineTo (centre.x + size.x / 2.0f, centre.y);
    chevron.lineTo (centre.x - size.x / 2.0f, centre.y + size.y);

    const auto rotation = folded ? juce::AffineTransform()
                                 : juce::AffineTransform::rotation (juce::MathConstants<float>::halfPi, centre.x, centre.y);

    g.strokePath (chevron, juce::PathStrokeType (thickness, juce::PathStrokeType::beveled, juce::PathStrokeType::butt), rotation);
}

void FoldableComponent::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::white);
    // The name starts at x 35, right of the arrow, on one line and with no horizontal squashing,
    // so long names are cut short.
    g.drawFittedText (getName(), 35, 0, juce::jmax (0, getWidth() - 35), juce::jmax (0, headerHeight),
                      juce::Justification::centredLeft, 1, 1.0f);
    // Centred 15 px from the left and halfway down the header, so it follows headerHeight.
    drawFoldArrow (g, { 5.0f, 5.0f }, { 15.0f, (float) headerHeight / 2.0f }, 2.0f);
}

} // namespace trevix
