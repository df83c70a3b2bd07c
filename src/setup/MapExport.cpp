/*
 * Draws pixel maps of the enabled slices and writes them as PNG files. collectMapSlices fixes one
 * order of slices, and each slice's hue is its place in that order over the count, so a slice has
 * the same colour on the input map and on every output map. An output map draws only those
 * collected slices whose uniqueId the screen also holds. writeOutputMaps gives every screen one
 * MapLogo, so the logo is read once, and one list of taken names, so screens of the same name get
 * different files. The export functions ask a MapExportChooser, move the last export folder and
 * report failed writes in one dialog.
 */
#include "setup/MapExport.h"

#include "base/DialogService.h"
#include "base/SafeFile.h"

namespace trevix
{

namespace
{
    const char* const chooserTitle = "Export Pixelmap as...";

    // The longest name a folder takes (NAME_MAX), in bytes.
    constexpr int maxNameBytes = 255;

    // Names that differ only in letter case name one file on Windows, two here.
   #if JUCE_WINDOWS
    constexpr bool namesIgnoreCase = true;
   #else
    constexpr bool namesIgnoreCase = false;
   #endif

    /** The longest start of the text that takes at most maxBytes in UTF-8, cut
        between characters.
    */
    juce::String cutToBytes (const juce::String& text, int maxBytes)
    {
        // Walks the text one character at a time, adding the UTF-8 size of each and stopping
        // before the one that would pass maxBytes. For example, "aé" with maxBytes 2 keeps "a",
        // because 'a' takes 1 byte and 'é' 2 more.
        auto end = text.getCharPointer();
        int bytes = 0;

        while (! end.isEmpty())
        {
            const auto size = (int) juce::CharPointer_UTF8::getBytesRequiredFor (*end);

            if (bytes + size > maxBytes)
                break;

            bytes += size;
            ++end;
        }

        // When maxBytes is 0 or less, the loop stops at the first character and the result is
        // empty.
        return juce::String (text.getCharPointer(), end);
    }

    void useDesktopWhenEmpty (juce::File& lastExportFolder)
    {
        if (lastExportFolder.getFullPathName().isEmpty())
            lastExportFolder = juce::File::getSpecialLocation (juce::File::userDesktopDirectory);
    }

    /** Draws the shapes from the last to the first, so the first lies on top;
        the hue of each comes from its place in the collected list.
    */
    juce::Image drawMap (juce::Point<int> size, int sliceCount,
                         const std::function<void (juce::Graphics&, int index, float huePosition)>& drawSlice)
    {
        if (! isDrawableMapSize (size))
            return {};

        juce::Image image (juce::Image::ARGB, size.x, size.y, true);
        juce::Graphics g (image);

        // n runs from sliceCount - 1 down to 0, so the hue stays below 1: four slices get 0.75,
        // 0.5, 0.25 and then 0. With no slices, only the size label is drawn.
        for (int n = sliceCount; --n >= 0;)
            drawSlice (g, n, (float) n / (float) sliceCount);

        // Drawn after every shape, so the stamp lies on top.
        drawSizeLabel (size, g);
        return image;
    }

    juce::String makeLegalName (const juce::String& name)
    {
        juce::String legal;

        for (auto c : name)
            legal << (c == '/' || c == '\\' || c < 0x20 || c == 0x7f ? juce::juce_wchar ('_') : c);

        return legal.isEmpty() ? juce::String ("Screen") : legal;
    }

    /** One message for the whole export, however many maps failed: they all
        go to one folder, and a long list would push the reason out of sight.
    */
    void showWriteError (const juce::Array<juce::File>& failed)
    {
        constexpr int namesListed = 5;
        auto* dialogs = DialogService::getCurrent();

        if (dialogs == nullptr || failed.isEmpty())
            return;

        // With 7 failures, 5 names are listed followed by "and 2 more maps"; with 3 failures the
        // list reads "a, b and c".
        const auto listed = juce::jmin (namesListed, failed.size());
        const auto more = failed.size() - listed;
        juce::String list;

        for (int i = 0; i < listed; ++i)
            list << (i == 0 ? "" : (i == listed - 1 && more == 0 ? " and " : ", ")) << failed.getReference (i).getFileName();

        if (more > 0)
            list << " and " << more << " more maps";

        // The folder is taken from the first failure; writeOutputMaps puts every map in one
        // folder.
        dialogs->showDialog ("Oh no! Export error...",
                             "I couldn't write " + list + " in " + failed.getFirst().getParentDirectory().getFullPathName()
                                 + ". Is the folder still there, with room and permission to write?",
                             { "Ok" });
    }

    class DialogServiceMapExportChooser : public MapExportChooser
    {
    public:
        juce::File chooseInputMapFile (const juce::File& proposed) override
        {
            if (auto* dialogs = DialogService::getCurrent())
                return dialogs->browseForFileToSave (chooserTitle, proposed, "*.png").value_or (juce::File());

            return {};
        }

        juce::File chooseOutputFolder (const juce::File& start) override
        {
            if (auto* dialogs = DialogService::getCurrent())
                return dialogs->browseForDirectory (chooserTitle, start).value_or (juce::File());

            return {};
        }
    };
}

//==============================================================================
bool isDrawableMapSize (juce::Point<int> size)
{
    // size.x is widened before the multiply, so 16384 x 16384 cannot overflow int. 16384 x 4096
    // passes, while 16384 x 8192 exceeds maxPixels.
    return size.x > 0 && size.y > 0
        && size.x <= MapLimits::maxSide && size.y <= MapLimits::maxSide
        && (juce::int64) size.x * size.y <= MapLimits::maxPixels;
}

juce::Array<Slice> collectMapSlices (const juce::Array<Screen>& screens)
{
    juce::Array<Slice> collected;

    for (const auto& screen : screens)
        if (screen.enabled)
            for (const auto& slice : screen.slices)
                if (slice.enabled)
                    collected.add (slice);

    return collected;
}

juce::Image drawInputMap (const juce::Array<Screen>& screens, juce::Point<int> size, const MapLogo& logo)
{
    const auto collected = collectMapSlices (screens);

    return drawMap (size, collected.size(), [&] (juce::Graphics& g, int n, float hue)
    {
        makeMapShape (collected.getReference (n), true).draw (g, hue, logo);
    });
}

juce::Image drawOutputMap (const juce::Array<Slice>& collected, const Screen& screen, const MapLogo& logo)
{
    return drawMap ({ screen.width, screen.height }, collected.size(), [&] (juce::Graphics& g, int n, float hue)
    {
        const auto& slice = collected.getReference (n);

        // A slice is drawn here only when the screen owns a slice with its uniqueId. Its hue still
        // comes from its place in the collected list.
        for (const auto& own : screen.slices)
            if (own.uniqueId == slice.uniqueId)
                makeMapShape (slice, false).draw (g, hue, logo);
    });
}

juce::File withPngExtension (const juce::File& chosen)
{
    if (chosen.hasFileExtension ("png"))
        return chosen;

    return SafeFile::childOf (chosen.getParentDirectory(), chosen.getFileNameWithoutExtension() + ".png");
}

juce::String makeOutputMapFileName (const juce::String& screenName, juce::StringArray& namesTaken)
{
    const auto stem = makeLegalName (screenName);
    juce::String name;

    // The stem is cut so that the whole name, number and ".png" included, fits.
    for (int number = 1; name.isEmpty() || namesTaken.contains (name, namesIgnoreCase); ++number)
    {
        // Number 1 adds only ".png", and later numbers add " (n).png". For number 2 that ending is
        // 8 bytes, which leaves 247 bytes for the stem. The loop keeps counting while the name is
        // already taken.
        const juce::String ending ((number > 1 ? " (" + juce::String (number) + ")" : juce::String()) + ".png");
        name = cutToBytes (stem, maxNameBytes - (int) ending.getNumBytesAsUTF8()) + ending;
    }

    // Recording the name makes the next screen of the same name get a number.
    namesTaken.add (name);
    return name;
}

bool writeMapImage (const juce::Image& image, const juce::File& target)
{
    if (! image.isValid() || target.getFileName().isEmpty())
        return false;

    juce::MemoryOutputStream encoded;

    // The PNG is encoded in memory first, so a failed encode never touches the target.
    if (! juce::PNGImageFormat().writeImageToStream (image, encoded))
        return false;

    // A link where the map goes is replaced, as deleting and writing would:
    // the map stays in the folder the user chose.
    return SafeFile::replaceWithData (target, encoded.getData(), encoded.getDataSize(), SafeFile::Links::replace);
}

MapFiles writeOutputMaps (const juce::File& folder, const juce::Array<Screen>& screens)
{
    const auto collected = collectMapSlices (screens);
    // All screens share this one logo, so its file is read once per export.
    const MapLogo logo;
    juce::StringArray namesTaken;
    MapFiles files;

    for (const auto& screen : screens)
    {
        // A skipped screen returns before a name is made, so it takes none from namesTaken.
        if (! screen.enabled || ! isDrawableMapSize ({ screen.width, screen.height }))
            continue;

        const auto target = SafeFile::childOf (folder, makeOutputMapFileName (screen.name, namesTaken));

        if (writeMapImage (drawOutputMap (collected, screen, logo), target))
            files.written.add (target);
        else
            files.failed.add (target);
    }

    return files;
}

//==============================================================================
MapExportChooser& getDialogServiceMapExportChooser()
{
    // Built on the first call and shared by every export after that.
    static DialogServiceMapExportChooser chooser;
    return chooser;
}

void exportInputMap (juce::File& lastExportFolder, const juce::String& baseName,
                     const juce::Array<Screen>& screens, juce::Point<int> size,
                     MapExportChooser& chooser)
{
    // The map is drawn before anything is asked, so an undrawable size opens no chooser.
    const auto image = drawInputMap (screens, size);

    if (! image.isValid())
        return;

    useDesktopWhenEmpty (lastExportFolder);

    const auto chosen = chooser.chooseInputMapFile (SafeFile::childOf (lastExportFolder, baseName + ".png"));

    // An empty File means the user cancelled, and lastExportFolder is left as it was.
    if (chosen == juce::File())
        return;

    const auto target = withPngExtension (chosen);
    // The folder is remembered even when the write below fails.
    lastExportFolder = target.getParentDirectory();

    // No target at all when the chooser gave no whole path: tell of what it gave.
    if (! writeMapImage (image, target))
        showWriteError ({ target == juce::File() ? chosen : target });
}

void exportOutputMaps (juce::File& lastExportFolder, const juce::Array<Screen>& screens,
                       MapExportChooser& chooser)
{
    useDesktopWhenEmpty (lastExportFolder);

    const auto folder = chooser.chooseOutputFolder (lastExportFolder);

    if (folder == juce::File())
        return;

    lastExportFolder = folder;
    // showWriteError shows nothing when the failed list is empty.
    showWriteError (writeOutputMaps (folder, screens).failed);
}

} // namespace trevix
