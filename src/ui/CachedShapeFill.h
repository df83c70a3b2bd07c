#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace trevix
{

/** One shape's fill kept as JUCE's software renderer builds it for a paint,
    so that painting the shape again with the same device transform (the same
    zoom, and the same origin of the window's repainted area) only fills its
    pixels: for the canvas, where thousands of small shapes are painted
    together and building each fill costs more than filling it. Any other
    transform, even one moved by whole pixels, builds the fill again: JUCE
    rounds each vertex where it lands, so a fill moved is not always the one
    it would build there.
*/
class CachedShapeFill
{
public:
    /** Where a paint can use kept fills: a software renderer without rotation
        whose clip holds the whole of an area in user space.
    */
    class Target
    {
    public:
        /** The target for shapes inside `area`, when there is one. It lasts
            while the context's state is neither saved away nor restored.
        */
        static std::optional<Target> find (juce::Graphics&, juce::Rectangle<int> area);

    private:
        friend class CachedShapeFill;
        Target (juce::RenderingHelpers::SoftwareRendererSavedState& s, juce::Rectangle<int> d) : state (&s), device (d) {}

        juce::RenderingHelpers::SoftwareRendererSavedState* state;
        juce::Rectangle<int> device;
    };

    /** Fills the path exactly as g.fillPath (path, transform) with the clip
        reduced to the target's area would, when the fill is a colour;
        otherwise draws nothing and returns false. The area must hold every
        pixel of the shape. Between calls the path may move but must not
        change its shape otherwise.
    */
    bool fill (const Target&, const juce::Path&, const juce::AffineTransform&);

    /** Frees what is kept; the next fill builds it again. */
    void reset() noexcept                       { table.reset(); }

    /** An area taller than this in pixels has no target: few such shapes fit
        in a view, their pixels cost more than building their fills, and
        keeping those would hold much memory.
    */
    static constexpr int maximumHeight = 64;

private:
    bool reuse (const juce::AffineTransform&, juce::Rectangle<float> pathBounds, juce::Rectangle<int> device) const;

    std::optional<juce::EdgeTable> table;
    juce::AffineTransform madeFor;          // the device transform the table was built with
    juce::Rectangle<float> pathBounds;
};

} // namespace trevix
