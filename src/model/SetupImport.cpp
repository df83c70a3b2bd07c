/*
 * Fills a document's "screens" node from either the host's setup file for version 6 or 7 or a show
 * file, and later replaces the screens with the host's current file. loadInto keeps screens
 * already present; otherwise chooseSource picks the source from the detected host version and
 * whether the show file exists, asking the dialog service only when that does not decide. Each
 * import appends the screens, stores the source path under assFile and sets the canvas size as x
 * and y. reimportInto reads the host file once and takes it over only when it concerns the
 * document.
 */
#include "model/SetupImport.h"
#include "base/DialogService.h"
#include "base/Identifiers.h"
#include "setup/AdvancedOutputReader.h"
#include "setup/HostFolders.h"
#include "setup/SetupXml.h"
#include "setup/ShowFileReader.h"
#include "setup/WindowsPaths.h"

namespace trevix
{

namespace ids = ModelIdentifiers;

namespace
{
    void appendScreens (juce::ValueTree screensNode, const juce::Array<Screen>& screens)
    {
        for (auto& screen : screens)
            screensNode.appendChild (screen.toValueTree(), nullptr);
    }

    void setSize (juce::ValueTree screensNode, juce::Point<int> size)
    {
        screensNode.setProperty (ids::x, size.x, nullptr);
        screensNode.setProperty (ids::y, size.y, nullptr);
    }

    juce::File importFromHost (juce::ValueTree screensNode, int hostVersion)
    {
        // The path and the size come from the same file the screens were read from.
        auto setupFile = findHostSetupFile (getHostFolder (hostVersion));
        appendScreens (screensNode, readHostScreens (setupFile));

        screensNode.setProperty (ids::assFile, setupFile.getFullPathName(), nullptr);
        setSize (screensNode, readHostCompositionSize (setupFile));
        return setupFile;
    }

    juce::File importShowFile (juce::ValueTree screensNode)
    {
        auto setupFile = getTovraneShowFile();
        // The path stored is the show file's own, not the one Windows would open for it.
        screensNode.setProperty (ids::assFile, setupFile.getFullPathName(), nullptr);

        auto screens = readTovraneShowFile();
        // Normalising may change the screens, so it runs before they are appended; its result
        // becomes the canvas size.
        auto size = normaliseShowScreens (screens);
        appendScreens (screensNode, screens);
        setSize (screensNode, size);
        return setupFile;
    }

    SetupSource chooseSource()
    {
        const auto hostVersion = detectHostVersion();
        const bool showFilePresent = WindowsPaths::getFileWindowsWouldOpen (getTovraneShowFile()).existsAsFile();

        // With no host, the show file if present, else nothing; exactly one of version 6 or 7
        // without a show file picks that host. Any other mix goes to the chooser, and without a
        // dialog service nothing is imported.
        if (hostVersion == 0)
            return showFilePresent ? 2 : -1;

        if (hostVersion == 6 && ! showFilePresent)
            return 0;

        if (hostVersion == 7 && ! showFilePresent)
            return 1;

        if (auto* dialogs = DialogService::getCurrent())
            return dialogs->runVersionSelector (showFilePresent);

        return -1;
    }
}

namespace SetupImport
{
std::optional<juce::File> loadInto (juce::ValueTree screensNode)
{
    // A node with children counts as imported; its screens are not read again.
    if (screensNode.getNumChildren() > 0)
    {
        const auto path = screensNode[ids::assFile].toString();

        // A hand-edited relative path would resolve against the working folder.
        return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
    }

    switch (chooseSource())
    {
        case 0:     return importFromHost (screensNode, 6);
        case 1:     return importFromHost (screensNode, 7);
        case 2:     return importShowFile (screensNode);
        default:    return std::nullopt;
    }
}

bool reimportInto (juce::ValueTree screensNode)
{
    const auto path = screensNode[ids::assFile].toString();
    // Any stored path without the version-6 marker text, an empty one included, is treated as
    // version 7.
    const int hostVersion = path.contains ("Vellura Studio 6") ? 6 : 7;
    const auto current = findHostSetupFile (getHostFolder (hostVersion));

    // Read once: a file the host is still writing does not parse, and a second
    // read could catch it half-written although the first did not.
    const auto root = SetupXml::readFile (current);

    if (root == nullptr)
        return false;

    const auto currentScreens = readHostScreens (*root);
    bool takeOver = current.getFullPathName().equalsIgnoreCase (path);

    // Otherwise a shared screen id is enough: one current screen whose id a stored screen carries
    // makes the file this document's.
    for (int i = 0; i < currentScreens.size() && ! takeOver; ++i)
        for (auto screen : screensNode)
            if ((juce::int64) screen[ids::uniqueId] == currentScreens.getReference (i).uniqueId)
                takeOver = true;

    if (! takeOver)
        return false;

    juce::Array<juce::int64> switchedOff;

    // Only screen-level switches survive; slices come fresh from the host file with their own
    // enabled values.
    for (auto screen : screensNode)
        if (! (bool) screen[ids::enabled])
            switchedOff.add ((juce::int64) screen[ids::uniqueId]);

    screensNode.removeAllChildren (nullptr);
    // All properties go, so assFile and the size are set again below.
    screensNode.removeAllProperties (nullptr);

    for (auto screen : currentScreens)
    {
        if (switchedOff.contains (screen.uniqueId))
            screen.enabled = false;

        screensNode.appendChild (screen.toValueTree(), nullptr);
    }

    screensNode.setProperty (ids::assFile, current.getFullPathName(), nullptr);
    setSize (screensNode, readHostCompositionSize (*root));
    return true;
}
}

} // namespace trevix
