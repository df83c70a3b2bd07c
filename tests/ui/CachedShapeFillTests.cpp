/*
 * Checks CachedShapeFill against JUCE's own path filling, pixel for pixel. Each test paints a
 * reference image with Graphics::fillPath under a device transform and colour. It then paints the
 * same shape through CachedShapeFill::Target::find and fill, and counts the pixels that differ. A
 * CachedShapeFill object is reused across paints, so later fills run on what it kept from an
 * earlier one: under the same transform, a moved one, or a new zoom. The last test covers find
 * declining a target and fill returning false without touching the canvas.
 */
#include "ui/CachedShapeFill.h"
#include <gtest/gtest.h>

#include <functional>

namespace trevix::test
{

namespace
{
    // Every test image starts filled with this colour, so a pixel differs from a blank image only
    // where something was drawn.
    const juce::Colour background (0xff16222d);

    // Joins the points in order into one closed subpath. The list must hold at least one point,
    // since its first element is read unconditionally.
    juce::Path polygon (std::initializer_list<juce::Point<float>> points)
    {
        juce::Path p;
        p.startNewSubPath (*points.begin());

        for (auto point = points.begin() + 1; point != points.end(); ++point)
            p.lineTo (*point);

        p.closeSubPath();
        return p;
    }

    // The shapes the canvas fills: turned and concave polygons, a thin sliver,
    // a dot, and a dashed outline with many edges on each line.
    std::vector<std::pair<const char*, juce::Path>> shapes()
    {
        juce::Path dot;
        dot.addEllipse (31.3f, 12.6f, 6.0f, 6.0f);

        juce::Path dashed;
        // Dash pattern of 8 units drawn, 8 units skipped, passed with its count of 2 below.
        const float dashes[] = { 8.0f, 8.0f };
        juce::PathStrokeType stroke (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
        juce::Path line;
        // Cuts the quadrilateral's outline into dashes, each already stroked at width 1 into a
        // small closed outline.
        stroke.createDashedStroke (line, polygon ({ { 10, 10 }, { 50, 12 }, { 48, 40 }, { 12, 38 } }), dashes, 2, {}, 1.0f);
        // Stroking those outlines again rings every dash's edges, so each scanline through the
        // shape crosses many edges.
        stroke.createStrokedPath (dashed, line);

        return { { "turned", polygon ({ { 14.2f, 8.0f }, { 40.7f, 15.1f }, { 33.0f, 41.9f }, { 8.6f, 33.3f } }) },
                 { "concave", polygon ({ { 10, 10 }, { 50, 10 }, { 50, 20 }, { 25, 20 }, { 25, 45 }, { 10, 45 } }) },
                 { "sliver", polygon ({ { 10, 20 }, { 55, 20.4f }, { 55, 21.1f }, { 10, 20.6f } }) },
                 { "dot", dot },
                 { "dashed", dashed } };
    }

    // The device transforms a canvas paints with: as is, moved by whole and
    // by part pixels, zoomed out and in.
    std::vector<std::pair<const char*, juce::AffineTransform>> transforms()
    {
        // scale(...).translated applies the scale first, so "fit" maps x to 0.75 x + 12.4 and y to
        // 0.75 y + 5.3.
        return { { "identity", {} },
                 { "whole pixels", juce::AffineTransform::translation (7.0f, 3.0f) },
                 { "part pixels", juce::AffineTransform::translation (3.37f, 1.61f) },
                 { "fit", juce::AffineTransform::scale (0.75f).translated (12.4f, 5.3f) },
                 { "zoomed in", juce::AffineTransform::scale (1.2f).translated (-3.25f, -2.5f) } };
    }

    // Serves both as the area handed to Target::find and as the clip of the reference fill, so
    // both paints are confined to the same pixels.
    const juce::Rectangle<int> area (4, 4, 56, 46);    // around every shape, in user space

    // Returns a new ARGB image filled with background, with draw's output on top. The default 130
    // x 110 holds area under each transform in transforms(): its far corner lands near (69, 58)
    // under "zoomed in".
    juce::Image paint (std::function<void (juce::Graphics&)> draw, int width = 130, int height = 110)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        g.fillAll (background);
        draw (g);
        return image;
    }

    // Compares whole 32-bit pixels, so a difference of one level in any channel counts. Only a's
    // size is walked, so b must be at least as large.
    int countDifferingPixels (const juce::Image& a, const juce::Image& b)
    {
        const juce::Image::BitmapData pixelsA (a, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData pixelsB (b, juce::Image::BitmapData::readOnly);
        int differing = 0;

        for (int y = 0; y < a.getHeight(); ++y)
        {
            auto* rowA = reinterpret_cast<const juce::uint32*> (pixelsA.getLinePointer (y));
            auto* rowB = reinterpret_cast<const juce::uint32*> (pixelsB.getLinePointer (y));

            for (int x = 0; x < a.getWidth(); ++x)
                differing += rowA[x] != rowB[x] ? 1 : 0;
        }

        return differing;
    }

    // True only if some pixel differs from a blank background image of the same size.
    bool showsAnything (const juce::Image& image)
    {
        return countDifferingPixels (image, paint ([] (juce::Graphics&) {}, image.getWidth(), image.getHeight())) > 0;
    }

    // Equal pixels, where the expected picture shows something at all.
    void expectSamePixels (const juce::Image& actual, const juce::Image& expected, const std::string& what)
    {
        EXPECT_EQ (countDifferingPixels (actual, expected), 0) << what;
        // Without this, an empty reference (a shape clipped out entirely, say) would let an
        // equally empty result pass.
        EXPECT_TRUE (showsAnything (expected)) << what;
    }

    // What JUCE itself paints for the shape, clipped to the area.
    void fillAsJuceDoes (juce::Graphics& g, const juce::Path& shape, const juce::AffineTransform& user,
                         juce::Rectangle<int> clip = area)
    {
        // Restores the clip when the function returns, so the reduced clip does not limit later
        // drawing on g.
        juce::Graphics::ScopedSaveState state (g);

        // reduceClipRegion returns false when nothing stays visible, and then no fill is
        // attempted.
        if (g.reduceClipRegion (clip))
            g.fillPath (shape, user);
    }
}

// Crosses 5 shapes, 5 device transforms, 2 user transforms and 2 colours, 100 cases in all. Each
// case gets a fresh CachedShapeFill that is painted twice and compared with the reference both
// times.
TEST (CachedShapeFill, FillsEveryPixelAsJuceDoesAndAgainFromWhatItKept)
{
    // A user transform as a slice has one (scaled to its seam) and none.
    const juce::AffineTransform users[] = { {}, juce::AffineTransform::scale (0.98f, 0.97f, 30.0f, 25.0f) };
    const juce::Colour colours[] = { juce::Colour (0xffff8c1a), juce::Colour (0x80405ad0) };

    for (auto& [shapeName, shape] : shapes())
    {
        for (auto& [transformName, device] : transforms())
        {
            for (auto& user : users)
            {
                for (auto colour : colours)
                {
                    const auto what = std::string (shapeName) + " / " + transformName + " / " + colour.toString().toStdString();
                    // A new object per case, so round 0 cannot reuse anything from an earlier
                    // case.
                    CachedShapeFill kept;

                    auto expected = paint ([&] (juce::Graphics& g)
                    {
                        g.addTransform (device);
                        g.setColour (colour);
                        fillAsJuceDoes (g, shape, user);
                    });

                    // Built on the first paint, taken as kept on the second.
                    for (int round = 0; round < 2; ++round)
                    {
                        auto actual = paint ([&] (juce::Graphics& g)
                        {
                            g.addTransform (device);
                            g.setColour (colour);
                            // Called after the device transform is added: find looks at the
                            // context's current transform and clip, as the refusal cases in the
                            // last test show.
                            auto target = CachedShapeFill::Target::find (g, area);
                            ASSERT_TRUE (target.has_value()) << what;
                            // fill returning true means it drew the shape itself, and the pixels
                            // must then equal JUCE's.
                            EXPECT_TRUE (kept.fill (*target, shape, user)) << what;
                        });

                        expectSamePixels (actual, expected, what + " round " + std::to_string (round));
                    }
                }
            }
        }
    }
}

// Seeded random slices and dots over a canvas, filled once and then moved as
// the window moves them: by whole pixels (another part of the window being
// repainted), by part of a pixel, and by a hair off whole pixels.
TEST (CachedShapeFill, AMovedFillIsPaintedAsJuceFillsItAtTheNewPlace)
{
    // A named way of drawing a random offset along one axis.
    struct Move
    {
        const char* name;
        std::function<float (juce::Random&)> distance;
    };

    // nextInt excludes its range end. Whole moves are integers from -100 to 100. Part moves add
    // 0.01 to 0.99 to an integer, so they never fall on a whole pixel. Off moves are an integer
    // plus or minus 1/1024.
    const Move moves[] =
    {
        { "whole pixels",       [] (juce::Random& r) { return (float) r.nextInt ({ -100, 101 }); } },
        { "part pixels",        [] (juce::Random& r) { return (float) r.nextInt ({ -100, 100 }) + 0.01f + 0.98f * r.nextFloat(); } },
        { "off whole pixels",   [] (juce::Random& r) { return (float) r.nextInt ({ -100, 101 }) + (r.nextBool() ? 1.0f : -1.0f) / 1024.0f; } },
    };

    const auto colour = juce::Colour (0xffff8c1a);
    const int width = 512, height = 384;
    const auto blank = paint ([] (juce::Graphics&) {}, width, height);
    // Fixed seed, so every run draws the same 900 cases and a reported case number can be
    // replayed.
    juce::Random random (27);

    for (auto& move : moves)
    {
        int differing = 0, cases = 300;
        std::string firstDiffering;

        for (int i = 0; i < cases; ++i)
        {
            // A slice somewhere on a 1920 x 1080 composition, or a dot.
            const juce::Point<float> centre (1920.0f * random.nextFloat(), 1080.0f * random.nextFloat());
            // Radius between 1 and 20 units; each corner below is placed at 40 to 100 percent of
            // it.
            const auto radius = 1.0f + 19.0f * random.nextFloat();
            juce::Path shape;

            // Every fifth case (i = 4, 9, 14, ...) is a 6-unit dot instead of a polygon.
            if (i % 5 == 4)
            {
                shape.addEllipse (centre.x - 3.0f, centre.y - 3.0f, 6.0f, 6.0f);
            }
            else
            {
                // 3 to 6 corners, since the range end 7 is excluded.
                const int corners = random.nextInt ({ 3, 7 });
                auto angle = juce::MathConstants<float>::twoPi * random.nextFloat();

                for (int c = 0; c < corners; ++c, angle += juce::MathConstants<float>::twoPi / (float) corners)
                {
                    const auto r = radius * (0.4f + 0.6f * random.nextFloat());
                    const juce::Point<float> corner (centre.x + r * std::cos (angle), centre.y + r * std::sin (angle));

                    if (c == 0)
                        shape.startNewSubPath (corner);
                    else
                        shape.lineTo (corner);
                }

                shape.closeSubPath();
            }

            // Zoomed as the view may be, the slice landing in the window, and moved from there.
            const auto zoom = 0.3f + random.nextFloat();
            // The centre lands at least 150 px inside the 512 x 384 image, so a 100 px move plus a
            // shape of at most 26 px radius (20 x 1.3) stays within the image.
            const juce::Point<float> from (150.0f + (float) (width - 300) * random.nextFloat(),
                                           150.0f + (float) (height - 300) * random.nextFloat());
            // Maps centre to from: zoom x centre + (from - centre x zoom) = from.
            const auto first = juce::AffineTransform::scale (zoom).translated (from - centre * zoom);
            // Two separate draws, one per axis, so x and y move by different amounts.
            const auto moved = first.translated (move.distance (random), move.distance (random));

            // Bounds grown by 2 units, then rounded out to whole units; both find and the
            // reference clip use this area.
            const auto shapeArea = shape.getBounds().expanded (2.0f).getSmallestIntegerContainer();
            CachedShapeFill kept;

            auto fillKept = [&] (const juce::AffineTransform& device)
            {
                return paint ([&] (juce::Graphics& g)
                {
                    g.addTransform (device);
                    g.setColour (colour);
                    auto target = CachedShapeFill::Target::find (g, shapeArea);
                    ASSERT_TRUE (target.has_value());
                    kept.fill (*target, shape, {});
                }, width, height);
            };

            // The first paint builds what is kept at the first place. Only the moved paint that
            // follows is compared.
            fillKept (first);
            auto actual = fillKept (moved);

            auto expected = paint ([&] (juce::Graphics& g)
            {
                g.addTransform (moved);
                g.setColour (colour);
                fillAsJuceDoes (g, shape, {}, shapeArea);
            }, width, height);

            // Stops the case if the reference is blank, since two blank pictures would compare
            // equal and prove nothing.
            ASSERT_GT (countDifferingPixels (expected, blank), 0) << move.name << " case " << i;

            // The post-increment compares the old count, so firstDiffering is set only for the
            // first failing case.
            if (countDifferingPixels (actual, expected) > 0 && differing++ == 0)
                firstDiffering = "case " + std::to_string (i);
        }

        EXPECT_EQ (differing, 0) << move.name << " of " << cases << ", first " << firstDiffering;
    }
}

// One CachedShapeFill is carried through six transforms, so every paint after the first follows
// one made under a different transform.
TEST (CachedShapeFill, AFillKeptIsRebuiltForEveryOtherZoomAndPlace)
{
    // The "turned" quadrilateral, the first entry of shapes().
    const auto shape = shapes().front().second;
    const auto colour = juce::Colour (0xffff8c1a);
    const auto fit = juce::AffineTransform::scale (0.75f).translated (12.4f, 5.3f);
    CachedShapeFill kept;

    // One kept fill through the moves a view makes, back to where it started.
    const std::pair<const char*, juce::AffineTransform> devices[] =
    {
        { "fit",                fit },
        { "whole pixels",       fit.translated (9.0f, 4.0f) },
        { "part of a pixel",    fit.translated (9.25f, 4.0f) },
        { "a hair",             fit.translated (9.25f + 1.0f / 1024.0f, 4.0f) },
        { "zoomed",             juce::AffineTransform::scale (1.3f) },
        { "fit again",          fit },
    };

    for (auto& [name, device] : devices)
    {
        auto expected = paint ([&] (juce::Graphics& g)
        {
            g.addTransform (device);
            g.setColour (colour);
            fillAsJuceDoes (g, shape, {});
        });

        auto actual = paint ([&] (juce::Graphics& g)
        {
            g.addTransform (device);
            g.setColour (colour);
            auto target = CachedShapeFill::Target::find (g, area);
            ASSERT_TRUE (target.has_value());
            kept.fill (*target, shape, {});
        });

        expectSamePixels (actual, expected, name);
    }
}

// find must decline when the clip cuts into the area, when the view is rotated, and when the area
// is one row taller than maximumHeight. fill must decline a gradient and paint nothing.
TEST (CachedShapeFill, LeavesToJuceWhatItCannotKeep)
{
    const auto shape = shapes().front().second;
    CachedShapeFill kept;

    struct Case
    {
        const char* name;
        std::function<void (juce::Graphics&)> prepare;
        juce::Rectangle<int> area;
    };

    // The clip keeps x 0 to 30, while area runs from x 4 to 60, so only part of the area stays
    // visible.
    const Case cases[] =
    {
        { "a clip that cuts the area",  [] (juce::Graphics& g) { g.reduceClipRegion (0, 0, 30, 110); }, area },
        { "a turned view",              [] (juce::Graphics& g) { g.addTransform (juce::AffineTransform::rotation (0.1f)); }, area },
        { "an area too tall to keep",   [] (juce::Graphics&) {}, area.withHeight (CachedShapeFill::maximumHeight + 1) },
    };

    for (auto& c : cases)
    {
        paint ([&] (juce::Graphics& g)
        {
            c.prepare (g);
            EXPECT_FALSE (CachedShapeFill::Target::find (g, c.area).has_value()) << c.name;
        });
    }

    // A gradient is not a colour: nothing drawn, and the caller fills it as usual.
    auto image = paint ([&] (juce::Graphics& g)
    {
        // The fill is a gradient rather than a single colour, which fill must refuse.
        g.setGradientFill (juce::ColourGradient (juce::Colours::red, 0, 0, juce::Colours::blue, 60, 0, false));
        auto target = CachedShapeFill::Target::find (g, area);
        ASSERT_TRUE (target.has_value());
        EXPECT_FALSE (kept.fill (*target, shape, {}));
    });

    // Every pixel must still be the background, showing fill drew nothing before returning false.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ASSERT_EQ (image.getPixelAt (x, y), background) << x << ", " << y;
}

} // namespace trevix::test
