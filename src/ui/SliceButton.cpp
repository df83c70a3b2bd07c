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
}

SliceButton::SliceButton (const Slice& s)
    : PathButton (s.getInputShape()),
      // Room for the outline's strokes and for the dot of a slice smaller than it.
      paintedArea (path.getBounds().expanded (dotDiameter).getSmallestIntegerContainer()),
      slice (s)
{
    setName (slice.name);

    // The bounds are always the whole preview, so clipping to them gains nothing,
    // and a clipped sibling makes JUCE look at every later sibling for each slice.
    setPaintingIsUnclipped (true);

    setCachedComponentImage (std::make_unique<SliceRepaintArea> (*this).release());
}

bool SliceButton::clipToPaintedArea (juce::Graphics& g) const
{
    // The renderer sizes every fill to the whole clip, so a small slice would
    // cost as much as the view is tall. Far out, the clip keeps a pixel or two
    // around the painted area, so the edges that the renderer clamps to the
    // clip never come near what is drawn.
    auto area = paintedArea.toFloat();
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();

    if (scale > 0.0f && dotDiameter * scale < 2.0f)
        area = area.expanded (juce::jmin (2.0f / scale - dotDiameter, 1.0e6f));

    return g.reduceClipRegion (area.getSmallestIntegerContainer());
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
    auto bounds = path.getBounds();
    auto shapeArea = bounds;

    // Pulled in by half a pixel so neighbouring slices keep a visible seam.
    if (bounds.getWidth() > 1.0f && bounds.getHeight() > 1.0f)
        shapeArea = { bounds.getX() + 0.5f, bounds.getY() + 0.5f,
                      juce::jmax (0.0f, bounds.getWidth() - 1.0f),
                      juce::jmax (0.0f, bounds.getHeight() - 1.0f) };

    if (disabled)
    {
        g.setColour (Palette::midBlue);
        g.fillPath (getDashedOutline (shapeArea != bounds ? path.getTransformToScaleToFit (shapeArea, false)
                                                          : juce::AffineTransform()));
    }
    else
    {
        // A slice with no area keeps its own geometry instead of a division by zero.
        auto transform = shapeArea == bounds ? juce::AffineTransform()
                                             : path.getTransformToScaleToFit (shapeArea, false);

        if (down)
            shapeArea = shapeArea.reduced (shapeArea.getWidth() * 0.01f, shapeArea.getHeight() * 0.01f);

        auto colour = highlighted ? Palette::midBlue.brighter (0.1f) : Palette::midBlue;

        if (getToggleState())
            colour = highlighted ? Palette::highlight : Palette::orange;

        g.setColour (colour);
        g.fillPath (path, transform);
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
        g.fillEllipse (centre.x - dotDiameter * 0.5f, centre.y - dotDiameter * 0.5f, dotDiameter, dotDiameter);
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
