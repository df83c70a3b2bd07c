#pragma once

#include <juce_graphics/juce_graphics.h>
#include <vector>

namespace trevix::test
{
/** What a paint routine filled, in order: the colour, the area covered and,
    for glyphs, the font. Lets a test check what was drawn without comparing
    pixels.
*/
struct Recording
{
    struct Fill
    {
        juce::Colour colour;
        juce::Rectangle<float> area;    // for a glyph: its origin only
        bool isGlyph = false;
        juce::Font font;
    };

    std::vector<Fill> fills;

    std::vector<Fill> getGlyphs() const     { return select (true); }
    std::vector<Fill> getShapes() const     { return select (false); }

private:
    std::vector<Fill> select (bool glyphs) const
    {
        std::vector<Fill> result;

        for (const auto& f : fills)
            if (f.isGlyph == glyphs)
                result.push_back (f);

        return result;
    }
};

/** Renders like JUCE's software renderer and records every fill. */
class RecordingContext : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    RecordingContext (const juce::Image& image, Recording& target)
        : juce::LowLevelGraphicsSoftwareRenderer (image), recording (target)
    {
    }

    void fillRect (const juce::Rectangle<int>& r, bool replace) override
    {
        record (r.toFloat());
        LowLevelGraphicsSoftwareRenderer::fillRect (r, replace);
    }

    void fillRect (const juce::Rectangle<float>& r) override
    {
        record (r);
        LowLevelGraphicsSoftwareRenderer::fillRect (r);
    }

    void fillRectList (const juce::RectangleList<float>& list) override
    {
        record (list.getBounds());
        LowLevelGraphicsSoftwareRenderer::fillRectList (list);
    }

    void fillPath (const juce::Path& path, const juce::AffineTransform& t) override
    {
        record (path.getBoundsTransformed (t));
        LowLevelGraphicsSoftwareRenderer::fillPath (path, t);
    }

    void drawGlyph (int glyphNumber, const juce::AffineTransform& t) override
    {
        record ({ t.getTranslationX(), t.getTranslationY(), 0.0f, 0.0f }, true);
        LowLevelGraphicsSoftwareRenderer::drawGlyph (glyphNumber, t);
    }

private:
    Recording& recording;

    void record (juce::Rectangle<float> area, bool isGlyph = false)
    {
        const auto& fill = stack->fillType;
        recording.fills.push_back ({ fill.colour, area, isGlyph, getFont() });
    }
};

/** Runs paint (juce::Graphics&) on a transparent image of the given size and
    returns what it filled.
*/
template <typename Paint>
Recording recordPainting (int width, int height, Paint&& paint)
{
    Recording recording;
    RecordingContext context (juce::Image (juce::Image::ARGB, juce::jmax (1, width), juce::jmax (1, height), true),
                              recording);
    juce::Graphics g (context);
    paint (g);
    return recording;
}
}
