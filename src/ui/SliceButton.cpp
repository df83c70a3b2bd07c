#include "ui/SliceButton.h"
#include "ui/Palette.h"

namespace trevix
{

namespace
{
    /** A slice button spans the whole preview but draws only around its slice:
        its own repaints are narrowed to that area, so a toggle or a hover does
        not repaint every other slice, and its painting is clipped to it.
    */
    class SliceRepaintArea : public juce::CachedComponentImage
    {
    public:
        explicit SliceRepaintArea (SliceButton& b) : button (b) {}

        void paint (juce::Graphics& g) override
        {
            // The parent has saved its state around this child.
            if (button.clipToPaintedArea (g))
                button.paintEntireComponent (g, false);
        }

        bool invalidate (const juce::Rectangle<int>&) override      { return true; }
        void releaseResources() override {}

        bool invalidateAll() override
        {
            if (! button.isHoldingRepaints())
                button.repaint (button.getPaintedArea());

            return false;
        }

    private:
        SliceButton& button;
    };

    /** Holds a toggle state without telling its listeners. Button::setToggleState
        does all its work at once and then only hears the change again, through
        one posted message per button: for a step lighting thousands of slices
        that is thousands of messages, each a copy of JUCE's whole queue.
    */
    class QuietToggleState : public juce::Value::ValueSource
    {
    public:
        juce::var getValue() const override                 { return state; }
        void setValue (const juce::var& newValue) override  { state = newValue; }

    private:
        juce::var state { false };
    };

    // Pulled in by half a pixel so neighbouring slices keep a visible seam.
    juce::Rectangle<float> findSeamArea (juce::Rectangle<float> bounds)
    {
        if (bounds.getWidth() > 1.0f && bounds.getHeight() > 1.0f)
            return { bounds.getX() + 0.5f, bounds.getY() + 0.5f,
                     juce::jmax (0.0f, bounds.getWidth() - 1.0f),
                     juce::jmax (0.0f, bounds.getHeight() - 1.0f) };

        return bounds;
    }
}

SliceButton::SliceButton (const Slice& s)
    : PathButton (s.getInputShape()),
      // Room for the outline's strokes and for the dot of a slice smaller than it.
      paintedArea (path.getBounds().expanded (dotDiameter).getSmallestIntegerContainer()),
      seamArea (findSeamArea (path.getBounds())),
      // A slice with no area keeps its own geometry instead of a division by zero.
      seamTransform (seamArea == path.getBounds() ? juce::AffineTransform()
                                                  : path.getTransformToScaleToFit (seamArea, false)),
      slice (s)
{
    setName (slice.name);
    getToggleStateValue().referTo (juce::Value (std::make_unique<QuietToggleState>().release()));

    // The bounds are always the whole preview, so clipping to them gains nothing,
    // and a clipped sibling makes JUCE look at every later sibling for each slice.
    setPaintingIsUnclipped (true);

    setCachedComponentImage (std::make_unique<SliceRepaintArea> (*this).release());
}

juce::Rectangle<int> SliceButton::getClipArea (juce::Graphics& g) const
{
    // The renderer sizes every fill to the whole clip, so a small slice would
    // cost as much as the view is tall. Far out, the clip keeps a pixel or two
    // around the painted area, so the edges that the renderer clamps to the
    // clip never come near what is drawn.
    auto area = paintedArea.toFloat();
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();

    if (scale > 0.0f && dotDiameter * scale < 2.0f)
        area = area.expanded (juce::jmin (2.0f / scale - dotDiameter, 1.0e6f));

    return area.getSmallestIntegerContainer();
}

bool SliceButton::clipToPaintedArea (juce::Graphics& g) const
{
    return g.reduceClipRegion (getClipArea (g));
}

void SliceButton::paintForParent (juce::Graphics& g)
{
    const auto area = getClipArea (g);

    if (! g.clipRegionIntersects (area))
        return;

    // A hovered or pressed slice may draw its name: painted the usual way.
    if (! isOver() && ! isDown())
    {
        keptFillTarget = CachedShapeFill::Target::find (g, area);

        if (keptFillTarget.has_value())
        {
            paint (g);
            keptFillTarget.reset();
            return;
        }
    }

    juce::Graphics::ScopedSaveState state (g);

    if (g.reduceClipRegion (area))
        paint (g);
}

void SliceButton::releaseCachedFills() noexcept
{
    shapeFill.reset();
    outlineFill.reset();
    dotFill.reset();
}

void SliceButton::fillShape (juce::Graphics& g, CachedShapeFill& kept, const juce::Path& shape,
                             const juce::AffineTransform& transform)
{
    if (! (keptFillTarget.has_value() && kept.fill (*keptFillTarget, shape, transform)))
        g.fillPath (shape, transform);
}

void SliceButton::setShowDot (bool shouldShowDot)
{
    showDot = shouldShowDot;
    repaint();
}

void SliceButton::setDisabled (bool isSwitchedOff)
{
    disabled = isSwitchedOff;
    repaint();
}

bool SliceButton::hitTest (int x, int y)
{
    return containsPoint (x, y);
}

void SliceButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    auto shapeArea = seamArea;

    if (disabled)
    {
        g.setColour (Palette::midBlue);
        fillShape (g, outlineFill, getDashedOutline (seamTransform));
    }
    else
    {
        if (down)
            shapeArea = shapeArea.reduced (shapeArea.getWidth() * 0.01f, shapeArea.getHeight() * 0.01f);

        auto colour = highlighted ? Palette::midBlue.brighter (0.1f) : Palette::midBlue;

        if (getToggleState())
            colour = highlighted ? Palette::highlight : Palette::orange;

        g.setColour (colour);
        fillShape (g, shapeFill, path, seamTransform);
    }

    if (highlighted && shapeArea.getWidth() > 32.0f && shapeArea.getHeight() > 32.0f)
    {
        g.setColour (Palette::darkBlue);
        g.setFont (Palette::flatFontWithTypeface().withHeight (labelHeight).boldened());
        g.drawFittedText (getName(), shapeArea.toNearestInt(), juce::Justification::centred, 1);
    }
    else if (showDot)
    {
        g.setColour (getToggleState() ? Palette::darkOrange : Palette::orange);
        auto centre = shapeArea.getCentre();
        juce::Rectangle<float> dotArea (centre.x - dotDiameter * 0.5f, centre.y - dotDiameter * 0.5f, dotDiameter, dotDiameter);

        // The ellipse Graphics::fillEllipse would fill, made again only when it moves.
        if (dot.isEmpty() || dotMadeFor != dotArea)
        {
            dot.clear();
            dot.addEllipse (dotArea);
            dotMadeFor = dotArea;
        }

        fillShape (g, dotFill, dot);
    }
}

const juce::Path& SliceButton::getDashedOutline (const juce::AffineTransform& transform)
{
    // The polygon and so the transform never change, and the outline is all
    // straight lines, which stroke the same at every zoom: made once, on the
    // first paint that needs it.
    if (! dashedOutline.has_value())
    {
        const float dashes[] = { 8.0f, 8.0f };
        juce::PathStrokeType stroke (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
        juce::Path dashed;
        stroke.createDashedStroke (dashed, path, dashes, juce::numElementsInArray (dashes), {}, 1.0f);

        dashedOutline.emplace();
        stroke.createStrokedPath (*dashedOutline, dashed, transform);
    }

    return *dashedOutline;
}

} // namespace trevix
