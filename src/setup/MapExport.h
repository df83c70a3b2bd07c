#pragma once

#include "base/Screen.h"
#include "setup/MapDrawing.h"

namespace trevix
{

/** Pixel maps of the imported setup: one input map of the composition and one
    output map per enabled screen, every enabled slice drawn as a test pattern.

    Drawing, naming and writing are separate from the dialogs that ask where
    to, so each can be used on its own.
*/

/** The largest map drawn: 16384 pixels a side and 8192 x 8192 pixels in all
    (256 MB of image). Sizes come from the host's file; beyond this they are
    taken for damage rather than a real output.
*/
namespace MapLimits
{
    constexpr int maxSide = 16384;
    constexpr juce::int64 maxPixels = (juce::int64) 8192 * 8192;
}

/** True when an image of this size is worth drawing: both sides at least 1
    and within MapLimits.
*/
bool isDrawableMapSize (juce::Point<int> size);

/** Copies of the enabled slices of the enabled screens, screens in order and
    each screen's slices in order. A slice's place in this list sets its colour
    on every map.
*/
juce::Array<Slice> collectMapSlices (const juce::Array<Screen>& screens);

/** The input map of the given composition size: every collected slice's input
    shape (the first on top) and the size stamp, on a transparent image. An
    invalid image when the size is not drawable.
*/
juce::Image drawInputMap (const juce::Array<Screen>& screens, juce::Point<int> size, const MapLogo& logo = {});

/** One screen's output map: the output shapes of those collected slices that
    belong to the screen, in the colours of the input map, and the size stamp.
    An invalid image when the screen's size is not drawable.
*/
juce::Image drawOutputMap (const juce::Array<Slice>& collected, const Screen& screen, const MapLogo& logo = {});

/** The chosen file when its extension is png in any letter case, else the
    file of the same name with its extension replaced by ".png".
*/
juce::File withPngExtension (const juce::File& chosen);

/** A file name for a screen's map that stays inside the folder it is written
    to: separators and control characters become "_", an empty name becomes
    "Screen", and ".png" is added; a name longer than a folder takes (255
    bytes in all) is cut between characters. A name already in namesTaken
    (compared as the file system does: exactly, or ignoring letter case on
    Windows) gets " (2)", " (3)"... The result is added to namesTaken.
*/
juce::String makeOutputMapFileName (const juce::String& screenName, juce::StringArray& namesTaken);

/** Writes the image as PNG to a temporary file beside the target, checks that
    every byte reached the disk, then renames it over the target; a failed
    write leaves the target as it was. A symbolic link at the target is
    replaced, never followed. True when the target now holds the map.
*/
bool writeMapImage (const juce::Image& image, const juce::File& target);

/** The maps an export wrote and those it could not write. */
struct MapFiles
{
    juce::Array<juce::File> written, failed;
};

/** Writes the output map of every enabled screen of drawable size into the
    folder, replacing files of the same name.
*/
MapFiles writeOutputMaps (const juce::File& folder, const juce::Array<Screen>& screens);

//==============================================================================
/** Asks where maps go. The exports ask the installed DialogService; tests
    may answer without one. An empty File means cancelled.
*/
class MapExportChooser
{
public:
    virtual ~MapExportChooser() = default;

    /** The file for the input map, starting at the proposed one. */
    virtual juce::File chooseInputMapFile (const juce::File& proposed) = 0;

    /** The folder for the output maps, starting at the given one. */
    virtual juce::File chooseOutputFolder (const juce::File& start) = 0;
};

/** The installed DialogService's save and folder choosers, titled "Export
    Pixelmap as..."; with no service installed every question is cancelled.
*/
MapExportChooser& getDialogServiceMapExportChooser();

/** Draws the input map, asks for the file (base name + ".png" in the last
    export folder, which starts as the desktop) and writes it as a ".png" file;
    the last export folder becomes the file's folder. Nothing is asked or
    written when the size is not drawable. A map that could not be written is
    told through the installed DialogService.
*/
void exportInputMap (juce::File& lastExportFolder, const juce::String& baseName,
                     const juce::Array<Screen>& screens, juce::Point<int> size,
                     MapExportChooser& chooser = getDialogServiceMapExportChooser());

/** Asks for a folder (starting at the last export folder, the desktop at
    first), which becomes the last export folder, and writes the output maps
    into it. The maps that could not be written are told in one message
    through the installed DialogService.
*/
void exportOutputMaps (juce::File& lastExportFolder, const juce::Array<Screen>& screens,
                       MapExportChooser& chooser = getDialogServiceMapExportChooser());

} // namespace trevix
