#include "support/TestSupport.h"
#include "setup/MapImages.h"
#include "support/SliceBuilders.h"

namespace trevix::test
{

using namespace trevix::test;

namespace
{
    constexpr juce::uint32 white = 0xffffffff;
    constexpr juce::uint32 black = 0xff000000;

    MapShape rectangleShape (float x, float y, float w, float h, const juce::String& name = {})
    {
        return { makeRectangle (x, y, x + w, y + h), name, 0.0f };
    }

    /** How many pixels from (x, y) on, stepping by (dx, dy), have the colour. */
    int runLength (const juce::Image& image, int x, int y, int dx, int dy, juce::uint32 colour)
    {
        int length = 0;

        while (juce::isPositiveAndBelow (x, image.getWidth()) && juce::isPositiveAndBelow (y, image.getHeight())
               && pixel (image, x, y) == colour)
        {
            ++length;
            x += dx;
            y += dy;
        }

        return length;
    }

    void writeSolidImage (juce::ImageFileFormat&& format, const juce::File& file, juce::Colour colour)
    {
        juce::Image image (juce::Image::RGB, 20, 20, false);
        image.clear (image.getBounds(), colour);
        file.getParentDirectory().createDirectory();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (format.writeImageToStream (image, out));
    }
}

TEST (MapDrawing, CheckerCellsTileTheAreaWithSquareishCells)
{
    struct Case { float w, h; int columns, rows; };

    const Case cases[] =
    {
        { 240, 480, 3, 6 },     // (120, 120) and (80, 80) tie; the later pair wins
        { 480, 250, 6, 3 },     // only the width divides: 120 and 80 leave 10, the later wins
        { 250, 130, 3, 1 },     // nothing divides: 80-pixel cells
        { 124, 90, 1, 1 },
        { 1920, 1080, 16, 9 },
        { 0, 0, 1, 1 },
        { 90, 480, 1, 6 },      // only the height divides: 120 and 96 and 80 leave 90, 90, 10
    };

    for (const auto& c : cases)
    {
        const auto cells = computeCheckerCells ({ 7.0f, 3.0f, c.w, c.h });
        EXPECT_EQ (cells, std::make_pair (c.columns, c.rows)) << c.w << " x " << c.h;
    }
}

TEST (MapDrawing, MakeMapShapeTakesTheSidesShapeAndOrientation)
{
    auto slice = makeSlice (1, 0, 0, 10, 10);
    slice.name = "S";
    slice.inputOrientation = 0.5f;
    slice.outputRect = makeRectangle (20, 20, 40, 40);
    slice.outputOrientation = 1.5f;

    const auto input = makeMapShape (slice, true);
    EXPECT_EQ (input.points, slice.inputRect);
    EXPECT_EQ (input.orientation, 0.5f);
    EXPECT_EQ (input.name, "S");

    slice.mask = makeRectangle (1, 1, 5, 5);
    slice.outputContour = makeRectangle (21, 21, 30, 30);
    EXPECT_EQ (makeMapShape (slice, true).points, slice.mask);

    const auto output = makeMapShape (slice, false);
    EXPECT_EQ (output.points, slice.outputContour);
    EXPECT_EQ (output.orientation, 1.5f);
}

TEST (MapDrawing, CheckerboardTakesTheHueOfThePositionFromTheTopLeftCorner)
{
    struct Case { float hue; juce::uint32 first, second; };

    const Case cases[] =
    {
        { 0.0f, 0xffff0000, 0xffb60000 },           // hue 1 - 0: red, then red * 5/7
        { 1.0f / 3.0f, 0xff0000ff, 0xff0000b6 },    // hue 1 - 1/3: blue
    };

    for (const auto& c : cases)
    {
        // 240 x 480 at (10, 10): 80-pixel cells.
        const auto image = drawShape (rectangleShape (10, 10, 240, 480), 260, 500, c.hue);

        EXPECT_EQ (pixel (image, 70, 30), c.first) << c.hue;
        EXPECT_EQ (pixel (image, 110, 30), c.second) << c.hue;
        EXPECT_EQ (pixel (image, 70, 110), c.second) << c.hue;
        EXPECT_EQ (pixel (image, 190, 190), c.first) << c.hue;
    }
}

TEST (MapDrawing, OutlineShowsItsInnerHalfAndNothingLeavesTheShape)
{
    const auto image = drawShape (rectangleShape (10, 10, 240, 480), 260, 500);

    EXPECT_EQ (pixel (image, 130, 9), 0u) << "outside stays transparent";
    EXPECT_EQ (pixel (image, 130, 10), white) << "inner half of the 2-pixel outline";
    EXPECT_EQ (pixel (image, 130, 11), 0xffb60000u);
    EXPECT_EQ (pixel (image, 9, 130), 0u);
    EXPECT_EQ (pixel (image, 10, 130), white);

    // Red corner dots, clipped to the shape.
    EXPECT_EQ (pixel (image, 12, 12), 0xffff0000u);
    EXPECT_EQ (pixel (image, 247, 487), 0xffff0000u);
    EXPECT_EQ (pixel (image, 8, 8), 0u);
}

TEST (MapDrawing, OnlyShapesOfMoreThanThreePointsGetACircle)
{
    // The circle of side 240 about (130, 250) crosses (130, 130), which the
    // triangle covers too: there only the rectangle's circle blends into the checkerboard.
    PointList triangle;
    using P = juce::Point<float>;
    triangle.add (P { 10, 10 }, P { 250, 10 }, P { 10, 490 });

    const auto withCircle = drawShape (rectangleShape (10, 10, 240, 480), 260, 500);
    const auto without = drawShape ({ triangle, {}, 0.0f }, 260, 500);

    EXPECT_EQ (pixel (without, 130, 130), 0xffff0000u);
    EXPECT_NE (pixel (withCircle, 130, 130), 0xffff0000u);
    EXPECT_NE (pixel (withCircle, 130, 129), 0xffff0000u);
}

TEST (MapDrawing, NameBoxEndsWhereTheCoordinatesBoxBeginsAtTheCentre)
{
    // 400 x 200 with its centre at (200, 200): name label 32 high, coordinates 24.
    // An empty name leaves the name box bare: 16 pixels of black.
    const auto image = drawShape (rectangleShape (0, 100, 400, 200), 400, 400);

    EXPECT_EQ (runLength (image, 195, 199, 0, -1, black), 32);
    EXPECT_EQ (runLength (image, 192, 190, 1, 0, black), 16);

    // The coordinates box: white from the centre line down, wider than its text.
    const auto left = 200 - runLength (image, 200, 200, -1, 0, white) + 1;
    EXPECT_LT (left, 192);
    EXPECT_EQ (runLength (image, left + 2, 200, 0, 1, white), 24);
    EXPECT_NE (pixel (image, left + 2, 199), white);
}

TEST (MapDrawing, LabelBoxesAreCentredToTheFractionOfAPixel)
{
    // 300 x 200 with its centre at (200, 200), in the middle of a checker cell.
    // A box's edge pixels are covered in part; from that part each edge is
    // found to a fraction of a pixel, and a box of odd width stays centred.
    struct Row { int y; juce::uint32 box; };
    const Row rows[] = { { 169, black }, { 201, white } };    // inside each box, above its text

    for (auto* name : { "", "I", "II", "III", "W", "Slice 7" })
    {
        const auto image = drawShape (rectangleShape (50, 100, 300, 200, name), 400, 400);

        for (auto& row : rows)
        {
            SCOPED_TRACE (juce::String (name) + " at y " + juce::String (row.y));

            // How much of a pixel the box covers, against the background beside
            // it; the checkerboard of hue 0 is red, so black shows in red and
            // white in green.
            auto channel = [&] (int x)
            {
                const juce::Colour c (pixel (image, x, row.y));
                return row.box == black ? c.getFloatRed() : c.getFloatGreen();
            };

            auto coverage = [&] (int x, int outside)
            {
                const auto boxLevel = row.box == black ? 0.0f : 1.0f;
                return (channel (x) - channel (outside)) / (boxLevel - channel (outside));
            };

            int left = 200, right = 200;
            while (pixel (image, left, row.y) == row.box)
                --left;
            while (pixel (image, right, row.y) == row.box)
                ++right;

            const auto leftEdge = (float) left + 1.0f - coverage (left, left - 2);
            const auto rightEdge = (float) right + coverage (right, right + 2);
            EXPECT_NEAR ((leftEdge + rightEdge) * 0.5f, 200.0f, 0.05f) << leftEdge << " to " << rightEdge;
        }
    }
}

TEST (MapDrawing, ANameTooWideForTheShapeShrinksItsLabel)
{
    const auto image = drawShape (rectangleShape (0, 100, 400, 200, "A RATHER LONG SLICE NAME THAT WILL NOT FIT"), 400, 400);

    // Widest label: 90 % of 400, for the text scaled once; the 16 pixels of
    // margin do not scale, so the box may end up to 16 wider. Find it by its bottom row.
    int left = 0;
    while (left < 200 && pixel (image, left, 199) != black)
        ++left;

    const auto width = runLength (image, left, 199, 1, 0, black);
    const auto height = runLength (image, left + 2, 199, 0, -1, black);

    EXPECT_GT (width, 300);
    EXPECT_LE (width, 376);
    EXPECT_GT (height, 8);
    EXPECT_LT (height, 32);
}

TEST (MapDrawing, LogoFromTheLogoFolderOnlyAbove400PixelsAndJpgFirst)
{
    ScopedTempHome home;
    const auto folder = getMapLogoFolder();
    writeSolidImage (juce::PNGImageFormat(), folder.getChildFile ("a.png"), juce::Colours::blue);
    writeSolidImage (juce::JPEGImageFormat(), folder.getChildFile ("b.JPG"), juce::Colour (0xff00ff00));

    const auto isGreen = [] (juce::uint32 argb)
    {
        const juce::Colour c (argb);
        return c.getGreen() > 200 && c.getRed() < 60 && c.getBlue() < 60;
    };

    // 401 wide and high about (250, 250): a logo box of 200.5; the labels move
    // down by half of it (100) plus the name height (32).
    const auto large = drawShape (rectangleShape (49.5f, 49.5f, 401, 401), 500, 500);
    EXPECT_TRUE (isGreen (pixel (large, 250, 160)));
    EXPECT_TRUE (isGreen (pixel (large, 250, 240)));
    EXPECT_TRUE (isGreen (pixel (large, 245, 349)));
    EXPECT_EQ (runLength (large, 245, 381, 0, -1, black), 32);

    // 400.9 is 400 whole pixels: no logo, labels at the centre.
    const auto small = drawShape (rectangleShape (50, 50, 400.9f, 400.9f), 500, 500);
    EXPECT_FALSE (isGreen (pixel (small, 250, 160)));
    EXPECT_FALSE (isGreen (pixel (small, 250, 240)));
    EXPECT_GE (runLength (small, 245, 249, 0, -1, black), 31);
}

TEST (MapDrawing, TheLogoIsLookedUpOnceAndKept)
{
    ScopedTempHome home;
    const auto folder = getMapLogoFolder();
    const MapLogo none;
    EXPECT_FALSE (none.get().isValid());

    writeSolidImage (juce::PNGImageFormat(), folder.getChildFile ("a.png"), juce::Colours::blue);
    const MapLogo logo;
    ASSERT_TRUE (logo.get().isValid());
    EXPECT_FALSE (none.get().isValid()) << "no second look when there was none";

    ASSERT_TRUE (folder.deleteRecursively());
    ASSERT_TRUE (logo.get().isValid());
    EXPECT_EQ (logo.get().getPixelAt (3, 3), juce::Colours::blue);
}

TEST (MapDrawing, ContextComesBackAsItWasButWhite)
{
    useEmbeddedFonts();
    juce::Image image (juce::Image::ARGB, 100, 100, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::green);
    g.setFont (juce::Font (11.0f));
    g.reduceClipRegion (10, 10, 50, 50);

    rectangleShape (0, 0, 80, 80, "X").draw (g, 0.5f);

    EXPECT_EQ (g.getCurrentFont(), juce::Font (11.0f));
    EXPECT_EQ (g.getClipBounds(), juce::Rectangle<int> (10, 10, 50, 50));

    g.fillRect (15, 15, 1, 1);
    EXPECT_EQ (pixel (image, 15, 15), white);
}

TEST (MapDrawing, SizeLabelSitsTenPixelsInFromTheBottomRight)
{
    useEmbeddedFonts();

    {
        juce::Image image (juce::Image::ARGB, 1920, 1080, true);
        juce::Graphics g (image);
        drawSizeLabel ({ 1920, 1080 }, g);

        EXPECT_EQ (runLength (image, 1907, 1069, 0, -1, black), 60);
        EXPECT_EQ (pixel (image, 1907, 1070), 0u);
        EXPECT_EQ (pixel (image, 1910, 1040), 0u);

        // Text plus 8 pixels a side; the white glyphs lie inside.
        const auto width = runLength (image, 1909, 1012, -1, 0, black);
        EXPECT_GT (width, 150);
        EXPECT_LT (width, 400);

        int glyphPixels = 0;
        for (int x = 1910 - width; x < 1910; ++x)
            glyphPixels += pixel (image, x, 1040) == white ? 1 : 0;
        EXPECT_GT (glyphPixels, 10);
    }

    {
        // Box of 40 x 30 at (-10, -10): partly outside the image.
        juce::Image image (juce::Image::ARGB, 40, 30, true);
        juce::Graphics g (image);
        drawSizeLabel ({ 40, 30 }, g);

        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), (x < 30 && y < 20) ? 255 : 0) << x << ", " << y;
    }
}

} // namespace trevix::test
