#include "ui/CachedShapeFill.h"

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
        pathBounds = path.getBounds();
    }

    state.fillWithSolidColour (*table, state.fillType.colour.getPixelARGB(), false);
    return true;
}

bool CachedShapeFill::reuse (const juce::AffineTransform& t, juce::Rectangle<float> bounds, juce::Rectangle<int> device) const
{
    // Only the very transform it was built with (see the class comment).
    return table.has_value() && bounds == pathBounds && t == madeFor
        && table->getMaximumBounds() == device;    // the clip was checked against the device area
}

} // namespace trevix
