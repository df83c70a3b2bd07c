#pragma once

#include "base/PathButton.h"
#include "base/Slice.h"

#include <optional>
#include <utility>

namespace trevix
{

/** The logo drawn into large shapes: the first jpg, else png, else jpeg file
    of the logo folder, read like every other file (a regular file of at most
    SafeFile::maxFileBytes) and decoded from memory by decodeImage (PNG or
    JPEG by its content, nothing else). Looked up on first use
    and kept, so that one export reads it once.
*/
class MapLogo
{
public:
    /** The logo, or an invalid image when there is none that can be read. */
    const juce::Image& get() const;

private:
    mutable std::optional<juce::Image> image;
};

/** One slice as drawn on a pixel map: its polygon on one side, its name and
    the rotation the host gave it.
*/
class MapShape : public PathButton
{
public:
    MapShape (PointList polygon, juce::String shapeName, float shapeOrientation);

    /** Draws the test pattern clipped to the shape: a checkerboard in the hue
        of the given position (0 to 1), circle, diagonals, the logo on large
        shapes, the name and coordinate labels, the outline and corner dots.
        Leaves the context's clip, transform and font as they were and its
        colour white.

        Labels are set in "Impact", so the default look-and-feel decides which
        face that is. The logo is the one given, which the maps of one export
        share; by default it is looked up for this shape alone.
    */
    void draw (juce::Graphics& g, float huePosition, const MapLogo& logo = {}) const;

    juce::String name;
    float orientation = 0.0f;
};

/** The slice's input shape (mask, else input rectangle) when input is true,
    else its output shape (contour, else output rectangle), each with its own
    orientation.
*/
MapShape makeMapShape (Slice slice, bool input);

/** Columns and rows of a checkerboard over the area, each at least 1: square-ish
    cells of 64 to 124 pixels that tile the area exactly where possible.
*/
std::pair<int, int> computeCheckerCells (juce::Rectangle<float> area);

/** Stamps "w x h" in a black box 10 pixels in from the bottom-right corner of
    the context's clip area.
*/
void drawSizeLabel (juce::Point<int> size, juce::Graphics& g);

/** Where map drawing looks for a logo image: "Trevix/logo" in the user's
    documents folder.
*/
juce::File getMapLogoFolder();

} // namespace trevix
