#include "setup/MapDrawing.h"

#include "base/SafeFile.h"
#include "setup/ImageDecoding.h"

#include <cmath>

namespace trevix
{

namespace
{
    constexpr juce::uint32 white = 0xffffffff;
    constexpr juce::uint32 black = 0xff000000;
    constexpr juce::uint32 red = 0xffff0000;

    // Maps are labelled in this family; the default look-and-feel maps it to a
    // face carried among the resources, so label widths match on every machine.
    const char* const labelFamily = "Impact";

    /** Clips to the path. Clipping to its bounds first keeps JUCE's edge
        table to the size of the shape instead of the whole image.
    */
    void clipTo (juce::Graphics& g, const juce::Path& path)
    {
        g.reduceClipRegion (path.getBounds().getSmallestIntegerContainer());
        g.reduceClipRegion (path);
    }

    juce::Colour darkened (juce::Colour colour)
    {
        constexpr float factor = 5.0f / 7.0f;
        return juce::Colour ((juce::uint8) ((float) colour.getRed() * factor),
                             (juce::uint8) ((float) colour.getGreen() * factor),
                             (juce::uint8) ((float) colour.getBlue() * factor),
                             colour.getAlpha());
    }

    /** The logo folder's first jpg, else png, else jpeg file (extensions in
        any letter case), or an invalid image.
    */
    juce::Image loadLogo()
    {
        const auto folder = getMapLogoFolder();

        if (! folder.isDirectory())
            return {};

        const auto files = folder.findChildFiles (juce::File::findFiles, false, "*");

        for (auto* extension : { ".jpg", ".png", ".jpeg" })
        {
            for (const auto& file : files)
            {
                if (! file.getFileExtension().equalsIgnoreCase (extension))
                    continue;

                // JUCE's own reader would wait for ever on a FIFO of that name.
                juce::MemoryBlock data;

                if (! SafeFile::readRegularFile (file, SafeFile::maxFileBytes, data))
                    return {};

                return decodeImage (data);
            }
        }

        return {};
    }

    /** Draws the logo centred in the area; returns half the logo box's height
        (the labels' offset), or 0 when there is no logo to draw.
    */
    int drawLogo (juce::Graphics& g, juce::Rectangle<float> area, const MapLogo& mapLogo)
    {
        const auto wholeWidth = (int) area.getWidth();
        const auto wholeHeight = (int) area.getHeight();

        if (wholeWidth <= 400 || wholeHeight <= 400)
            return 0;

        const auto& logo = mapLogo.get();

        if (! logo.isValid())
            return 0;

        const auto boxWidth = juce::jmin ((float) wholeWidth * 0.5f, 300.0f);
        const auto boxHeight = juce::jmin ((float) wholeHeight * 0.5f, 300.0f);
        const juce::Rectangle<float> box (area.getX() + (area.getWidth() - boxWidth) * 0.5f,
                                          area.getY() + (area.getHeight() - boxHeight) * 0.5f,
                                          boxWidth, boxHeight);

        if (! g.isClipEmpty())
            g.drawImage (logo, box, juce::RectanglePlacement::centred);

        return juce::jmin (wholeHeight / 2, 300) / 2;
    }

    /** Sets the font to the given label height (JUCE's font height being
        three quarters of it) and returns the label's box width: the text's
        width plus 8 pixels on each side. When that is wider than the widest
        label allowed, the height shrinks in proportion once and the width is
        measured again.
    */
    int fitLabel (juce::Graphics& g, juce::Font& font, const juce::String& text, float& labelHeight, float widest)
    {
        font.setHeight (labelHeight * 0.75f);
        g.setFont (font);
        auto width = font.getStringWidth (text) + 16;

        if ((float) width > widest)
        {
            labelHeight = labelHeight * widest / (float) width;
            font.setHeight (labelHeight * 0.75f);
            g.setFont (font);
            width = font.getStringWidth (text) + 16;
        }

        return width;
    }

    void drawLabel (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> box,
                    juce::Colour background, juce::Colour foreground)
    {
        g.setColour (background);
        g.fillRect (box);
        g.setColour (foreground);
        g.drawText (text, box, juce::Justification::centred, true);
    }
}

//==============================================================================
const juce::Image& MapLogo::get() const
{
    if (! image.has_value())
        image = loadLogo();

    return *image;
}

//==============================================================================
MapShape::MapShape (PointList polygon, juce::String shapeName, float shapeOrientation)
    : PathButton (std::move (polygon)),
      name (std::move (shapeName)),
      orientation (shapeOrientation)
{
}

MapShape makeMapShape (Slice slice, bool input)
{
    if (input)
        return { slice.getInputShape(), slice.name, slice.inputOrientation };

    return { slice.getOutputShape(), slice.name, slice.outputOrientation };
}

juce::File getMapLogoFolder()
{
    return juce::File (juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getFullPathName()
                       + "/Trevix/logo");
}

void MapShape::draw (juce::Graphics& g, float huePosition, const MapLogo& logo) const
{
    const auto centre = path.getBounds().getCentre();
    const auto rotation = juce::AffineTransform::rotation (orientation, centre.x, centre.y);

    // The area the shape would cover if it were not rotated, about the same centre.
    auto unrotated = path;
    unrotated.applyTransform (juce::AffineTransform::rotation (-orientation, centre.x, centre.y));
    const auto area = unrotated.getBounds();
    const auto width = area.getWidth();
    const auto height = area.getHeight();

    g.setColour (juce::Colour (white));
    g.saveState();
    clipTo (g, path);
    g.addTransform (rotation);

    const auto [columns, rows] = computeCheckerCells (area);
    const auto cellWidth = width / (float) columns;
    const auto cellHeight = height / (float) rows;
    const juce::Colour first (1.0f - huePosition, 1.0f, 1.0f, (juce::uint8) 255);

    // A flat shape has no cells; JUCE asserts on a cell of size zero.
    if (cellWidth > 0.0f && cellHeight > 0.0f)
        g.fillCheckerBoard (area, cellWidth, cellHeight, first, darkened (first));

    // Triangles get no circle.
    if (points.size() > 3)
    {
        const auto side = juce::jmin (width, height);
        g.drawEllipse (juce::Rectangle<float> (side, side).withCentre (centre), 1.0f);
    }

    g.drawLine (area.getX(), area.getY(), area.getRight(), area.getBottom());
    g.drawLine (area.getX(), area.getBottom(), area.getRight(), area.getY());

    const auto logoOffset = drawLogo (g, area, logo);

    const auto centreX = area.getX() + width * 0.5f;
    const auto centreY = area.getY() + height * 0.5f;
    const auto widest = (float) (int) width * 0.9f;

    juce::Font font (labelFamily, "Regular", 1.0f);

    auto nameHeight = juce::jmin ((float) (int) height * 0.33f, 32.0f);
    const auto nameWidth = fitLabel (g, font, name, nameHeight, widest);
    const auto offset = logoOffset > 0 ? (float) (logoOffset + (int) nameHeight) : 0.0f;

    drawLabel (g, name, { centreX - (float) nameWidth * 0.5f, centreY - nameHeight + offset, (float) nameWidth, nameHeight },
               juce::Colour (black), juce::Colour (white));

    const auto coordinates = juce::String (juce::roundToInt (area.getX())) + ", " + juce::String (juce::roundToInt (area.getY()))
                           + " // " + juce::String (juce::roundToInt (width)) + " x " + juce::String (juce::roundToInt (height));
    auto coordinatesHeight = nameHeight * 0.75f;
    const auto coordinatesWidth = fitLabel (g, font, coordinates, coordinatesHeight, widest);

    drawLabel (g, coordinates, { centreX - (float) coordinatesWidth * 0.5f, centreY + offset, (float) coordinatesWidth, coordinatesHeight },
               juce::Colour (white), juce::Colour (black));

    g.restoreState();

    // Clipped to the shape, only the inner half of the outline and of each dot shows.
    g.saveState();
    clipTo (g, path);
    g.strokePath (path, juce::PathStrokeType (2.0f));
    g.setColour (juce::Colour (red));

    // The closing element repeats the last point, so the last corner gets two dots.
    for (juce::Path::Iterator it (path); it.next();)
        g.fillEllipse (it.x1 - 5.0f, it.y1 - 5.0f, 10.0f, 10.0f);

    g.restoreState();
}

//==============================================================================
std::pair<int, int> computeCheckerCells (juce::Rectangle<float> area)
{
    const auto width = juce::roundToInt (area.getWidth());
    const auto height = juce::roundToInt (area.getHeight());

    juce::Array<int> widthSizes, heightSizes;

    for (int size = 124; size >= 64; size -= 4)
    {
        if (width % size == 0)
            widthSizes.add (size);

        if (height % size == 0)
            heightSizes.add (size);
    }

    if (widthSizes.isEmpty() && heightSizes.isEmpty())
        return { juce::jmax (1, (int) std::floor (width / 80.0)),
                 juce::jmax (1, (int) std::floor (height / 80.0)) };

    // The size that leaves the smallest remainder of the other side; the later
    // (smaller) size wins a tie.
    const auto bestFit = [] (const juce::Array<int>& sizes, int otherSide)
    {
        auto best = sizes.getFirst();

        for (auto size : sizes)
            if (otherSide % size <= otherSide % best)
                best = size;

        return best;
    };

    int cellWidth = 0, cellHeight = 0;

    if (heightSizes.isEmpty())
    {
        cellWidth = cellHeight = bestFit (widthSizes, height);
    }
    else if (widthSizes.isEmpty())
    {
        cellWidth = cellHeight = bestFit (heightSizes, width);
    }
    else
    {
        // The most nearly square pair; the later pair wins a tie.
        auto smallestDifference = std::numeric_limits<int>::max();

        for (auto x : widthSizes)
        {
            for (auto y : heightSizes)
            {
                if (std::abs (x - y) <= smallestDifference)
                {
                    smallestDifference = std::abs (x - y);
                    cellWidth = x;
                    cellHeight = y;
                }
            }
        }
    }

    return { juce::jmax (1, width / cellWidth), juce::jmax (1, height / cellHeight) };
}

void drawSizeLabel (juce::Point<int> size, juce::Graphics& g)
{
    const auto text = juce::String (size.x) + " x " + juce::String (size.y);
    const juce::Font font (labelFamily, "Bold", 45.0f);
    g.setFont (font);

    const auto clip = g.getClipBounds();
    const auto boxWidth = juce::jmin (font.getStringWidth (text) + 16, clip.getWidth());
    const auto boxHeight = juce::jmin (60, clip.getHeight());
    const juce::Rectangle<int> box (clip.getRight() - boxWidth - 10, clip.getBottom() - boxHeight - 10, boxWidth, boxHeight);

    g.setColour (juce::Colour (black));
    g.fillRect (box);
    g.setColour (juce::Colour (white));
    g.drawText (text, box, juce::Justification::centred, true);
}

} // namespace trevix
