#pragma once

#include "base/Slice.h"
#include "base/PathButton.h"
#include "ui/CachedShapeFill.h"
#include "ui/MultiDragButton.h"

#include <optional>

namespace trevix
{

/** One slice on the canvas: a toggle button shaped like the slice's input
    polygon. Its bounds are the whole preview, so only the polygon takes the mouse.
*/
class SliceButton : public MultiDragButton,
                    public PathButton
{
public:
    explicit SliceButton (const Slice& slice);

    void setShowDot (bool shouldShowDot);
    bool isShowingDot() const noexcept                  { return showDot; }

    bool isDisabled() const noexcept                    { return disabled; }
    void setDisabled (bool isSwitchedOff);

    juce::int64 getUniqueId() const noexcept            { return slice.uniqueId; }
    Slice getSlice() const                              { return slice; }

    /** Where painting can change pixels: the slice's bounds with room for its outline and dot. */
    juce::Rectangle<int> getPaintedArea() const noexcept   { return paintedArea; }

    /** Narrows the clip to the painted area; false when nothing of it is left.
        The caller saves and restores the state around it.
    */
    bool clipToPaintedArea (juce::Graphics&) const;

    /** Paints the button in its current state as its parent would, for a
        parent that paints its slices itself. The caller saves and restores
        the state around all of them: the colour and font are left as set.
    */
    void paintForParent (juce::Graphics&);

    /** Frees the fills kept from earlier paints, for when the zoom changed. */
    void releaseCachedFills() noexcept;

    /** While held, a change of state does not repaint the button: for an owner
        that has already repainted everything the change can touch.
    */
    void holdRepaints (bool shouldHold) noexcept        { repaintsHeld = shouldHold; }
    bool isHoldingRepaints() const noexcept             { return repaintsHeld; }

    bool hitTest (int x, int y) override;
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    static constexpr float labelHeight = 24.0f;
    static constexpr float dotDiameter = 6.0f;

private:
    /** The dashed line around a switched-off slice, as a shape to fill. */
    const juce::Path& getDashedOutline (const juce::AffineTransform& transform);

    /** Where the clip goes around the painted area at this zoom. */
    juce::Rectangle<int> getClipArea (juce::Graphics&) const;

    void fillShape (juce::Graphics&, CachedShapeFill&, const juce::Path&, const juce::AffineTransform& = {});

    const juce::Rectangle<int> paintedArea;
    const juce::Rectangle<float> seamArea;          // the shape's bounds, pulled in for the seam
    const juce::AffineTransform seamTransform;      // fits the shape to seamArea
    Slice slice;
    bool disabled = false;
    bool showDot = false;
    bool repaintsHeld = false;
    std::optional<juce::Path> dashedOutline;

    // Set while painting for the parent with every fill kept.
    std::optional<CachedShapeFill::Target> keptFillTarget;
    CachedShapeFill shapeFill, outlineFill, dotFill;
    juce::Path dot;
    juce::Rectangle<float> dotMadeFor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliceButton)
};

} // namespace trevix
