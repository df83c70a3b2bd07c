#include "ui/SliceButton.h"
#include "ui/Palette.h"

namespace trevix
{

namespace
{
    /** A slice button spans the whole preview but draws only around its slice:
        its own repaints are narrowed to that area, so a toggle or a hover does
        not repaint every other slice. Painting itself is unchanged.
    */
    class SliceRepaintArea : public juce::CachedComponentImage
    {
    public:
        explicit SliceRepaintArea (SliceButton& b) : button (b) {}

        void paint (juce::Graphics& g) override                     { button.paintEntireComponent (g, false); }
        bool invalidate (const juce::Rectangle<int>&) override      { return true; }
        void releaseResources() override {}

        bool invalidateAll() override
        {
            button.repaint (button.getPaintedArea());
            return false;
        }

    private:
        SliceButton& button;
    };
}

SliceButton::SliceButton (const Slice& s)
    : PathButton (s.getInputShape()),
      slice (s)
{
    setName (slice.name);

    // The bounds are always the whole preview, so clipping to them gains nothing,
    // and a clipped sibling makes JUCE look at every later sibling for each slice.
    setPaintingIsUnclipped (true);

    setCachedComponentImage (std::make_unique<SliceRepaintArea> (*this).release());
}

juce::Rectangle<int> SliceButton::getPaintedArea() const
{
    // Room for the outline's strokes and for the dot of a slice smaller than it.
    return path.getBounds().expanded (dotDiameter).getSmallestIntegerContainer();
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
    if (! g.clipRegionIntersects (getPaintedArea()))
        return;

    auto bounds = path.getBounds();

    auto area = bounds;

    // Pulled in by half a pixel so neighbouring slices keep a visible seam.
    if (bounds.getWidth() > 1.0f && bounds.getHeight() > 1.0f)
        area = { bounds.getX() + 0.5f, bounds.getY() + 0.5f,
                 juce::jmax (0.0f, bounds.getWidth() - 1.0f),
                 juce::jmax (0.0f, bounds.getHeight() - 1.0f) };

    // A slice with no area keeps its own geometry instead of a division by zero.
    auto transform = area == bounds ? juce::AffineTransform()
                                    : path.getTransformToScaleToFit (area, false);

    if (disabled)
    {
        const float dashes[] = { 8.0f, 8.0f };
        juce::PathStrokeType stroke (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
        juce::Path outline;
        stroke.createDashedStroke (outline, path, dashes, juce::numElementsInArray (dashes), {}, 1.0f);

        g.setColour (Palette::midBlue);
        g.strokePath (outline, stroke, transform);
    }
    else
    {
        if (down)
            area = area.reduced (area.getWidth() * 0.01f, area.getHeight() * 0.01f);

        auto colour = highlighted ? Palette::midBlue.brighter (0.1f) : Palette::midBlue;

        if (getToggleState())
            colour = highlighted ? Palette::highlight : Palette::orange;

        g.setColour (colour);
        g.fillPath (path, transform);
    }

    if (highlighted && area.getWidth() > 32.0f && area.getHeight() > 32.0f)
    {
        g.setColour (Palette::darkBlue);
        g.setFont (Palette::flatFontWithTypeface().withHeight (labelHeight).boldened());
        g.drawFittedText (getName(), area.toNearestInt(), juce::Justification::centred, 1);
    }
    else if (showDot)
    {
        g.setColour (getToggleState() ? Palette::darkOrange : Palette::orange);
        auto centre = area.getCentre();
        g.fillEllipse (centre.x - dotDiameter * 0.5f, centre.y - dotDiameter * 0.5f, dotDiameter, dotDiameter);
    }
}

} // namespace trevix
