#include "ui/CachedShapeFill.h"

#include <cmath>

namespace trevix
{

namespace
{
    using SoftwareState = juce::RenderingHelpers::SoftwareRendererSavedState;
    using RectangleListRegion = juce::RenderingHelpers::ClipRegions<SoftwareState>::RectangleListRegion;

    // The software renderer keeps its state in a protected member; a member
    // pointer taken inside a derived class reaches it in any renderer.
    struct RendererState : public juce::LowLevelGraphicsSoftwareRenderer
    {
        static SoftwareState* of (juce::Graphics& g)
        {
            auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&g.getInternalContext());
            return renderer != nullptr ? &*(renderer->*(&RendererState::stack)) : nullptr;
        }
    };

    // Where the renderer puts a rectangle of user space when it clips to it.
    std::optional<juce::Rectangle<int>> toDevice (const SoftwareState& state, juce::Rectangle<int> area)
    {
        if (state.transform.isOnlyTranslated)
            return state.transform.translated (area);

        if (state.transform.isRotated)
            return {};

        return state.transform.transformed (area);
    }

    // A whole number of pixels, to within what float arithmetic on device coordinates leaves.
    std::optional<int> wholePixels (float distance)
    {
        const auto rounded = std::round (distance);

        if (std::abs (distance - rounded) > 1.0f / 512.0f || std::abs (rounded) > 1.0e6f)
            return {};

        return (int) rounded;
    }
}

std::optional<CachedShapeFill::Target> CachedShapeFill::Target::find (juce::Graphics& g, juce::Rectangle<int> area)
{
    auto* state = RendererState::of (g);

    if (state == nullptr || state->clip == nullptr)
        return {};

    auto device = toDevice (*state, area);
    auto* region = dynamic_cast<const RectangleListRegion*> (state->clip.get());

    if (! device.has_value() || device->getHeight() > maximumHeight
          || region == nullptr || ! region->clip.containsRectangle (*device))
        return {};

    return Target (*state, *device);
}

bool CachedShapeFill::fill (const Target& target, const juce::Path& path, const juce::AffineTransform& transform)
{
    auto& state = *target.state;

    if (! state.fillType.isColour())
        return false;

    // With the clip reduced to the area, the renderer builds the fill to the
    // area's bounds: the same table, whose clipping then changes nothing.
    const auto t = state.transform.getTransformWith (transform);

    if (! reuse (t, path.getBounds(), target.device))
    {
        if (path.isEmpty() || ! path.getBoundsTransformed (t).getSmallestIntegerContainer().intersects (target.device))
        {
            table.reset();    // what Graphics::fillPath and the renderer skip, skipped too
            return true;
        }

        table.emplace (target.device, path, t);
        table->optimiseTable();
        madeFor = t;
        moved = {};
        pathBounds = path.getBounds();
    }

    state.fillWithSolidColour (*table, state.fillType.colour.getPixelARGB(), false);
    return true;
}

bool CachedShapeFill::reuse (const juce::AffineTransform& t, juce::Rectangle<float> bounds, juce::Rectangle<int> device)
{
    if (! table.has_value() || bounds != pathBounds
          || t.mat00 != madeFor.mat00 || t.mat01 != madeFor.mat01
          || t.mat10 != madeFor.mat10 || t.mat11 != madeFor.mat11)
        return false;

    // Moved by whole pixels (another part of the window being repainted, say),
    // the kept table is moved with it: the same pixels, moved.
    const auto dx = wholePixels (t.mat02 - madeFor.mat02);
    const auto dy = wholePixels (t.mat12 - madeFor.mat12);

    if (! dx.has_value() || ! dy.has_value())
        return false;

    const juce::Point<int> shift (*dx, *dy);

    if (shift != moved)
    {
        table->translate ((float) (shift.x - moved.x), shift.y - moved.y);
        moved = shift;
    }

    // The clip was checked against the device area: the table must lie there.
    return table->getMaximumBounds() == device;
}

} // namespace trevix
