#include "setup/PluginInstaller.h"
#include "base/DialogService.h"
#include "base/SafeFile.h"
#include "setup/HostFolders.h"
#include "BinaryData.h"

namespace trevix
{

namespace
{
    const char* const effectsFolderName = "Extra Effects";
    const char* const pluginExtension = ".dll";

    juce::File getEffectsFolder (const juce::File& hostFolder)
    {
        return hostFolder.getChildFile (effectsFolderName);
    }

    bool isPlainFileName (const juce::ZipFile::ZipEntry& entry)
    {
        const auto& name = entry.filename;

        return name.isNotEmpty()
            && ! name.containsAnyOf ("/\\")
            && name != "."
            && name != ".."
            && ! entry.isSymbolicLink;
    }
}

namespace
{
    // Far above any plug-in; an entry claiming more is damage.
    constexpr juce::int64 maxPluginBytes = 256 * 1024 * 1024;

    /** Writes one entry through the checked writer: the file appears under its
        name only when every byte is on disk, so a plug-in cut short by a full
        disk counts as missing and is unpacked again at the next start.
    */
    bool unpackEntry (juce::ZipFile& archive, int index, const juce::File& folder, bool overwrite)
    {
        const auto* entry = archive.getEntry (index);
        const auto target = folder.getChildFile (entry->filename);

        if (! overwrite && target.existsAsFile())
            return true;

        if (entry->uncompressedSize < 0 || entry->uncompressedSize > maxPluginBytes || ! folder.createDirectory())
            return false;

        std::unique_ptr<juce::InputStream> in (archive.createStreamForEntry (index));
        juce::MemoryBlock bytes;

        if (in == nullptr
            || in->readIntoMemoryBlock (bytes, maxPluginBytes + 1) != (size_t) entry->uncompressedSize)
            return false;

        // A link named like a plug-in is replaced, so nothing lands outside the folder.
        return SafeFile::replaceWithData (target, bytes.getData(), bytes.getSize(), SafeFile::Links::replace);
    }
}

juce::StringArray getPluginBaseNames()
{
    return { "FFGLTrevix", "FFGLScatter", "FFGLPulse", "FFGLEdger", "FFGLMosaic", "FFGLPicker" };
}

void installPlugins (const juce::StringArray& baseNames, bool force)
{
    if (force)
    {
        reinstallPlugins (baseNames);
        return;
    }

    installMissingPlugins (7, baseNames);
    installMissingPlugins (6, baseNames);
}

void reinstallPlugins (const juce::StringArray& baseNames, const PluginFileDeleter& deleteFile)
{
    for (auto version : { 7, 6 })
    {
        const auto hostFolder = getHostFolder (version);

        if (! hostFolder.exists())
            continue;

        const auto effects = getEffectsFolder (hostFolder);
        juce::StringArray fileNames;

        for (const auto& baseName : baseNames)
            fileNames.add (baseName + pluginExtension);

        if (deletePluginFilesWithRetry (effects, fileNames, deleteFile))
            unzipPlugins (version, effects, true);
    }
}

void installMissingPlugins (int hostVersion, const juce::StringArray& baseNames)
{
    const auto hostFolder = getHostFolder (hostVersion);

    if (! hostFolder.exists())
        return;

    const auto effects = getEffectsFolder (hostFolder);
    juce::StringArray present;

    // The name up to the last dot of the file name; the extension is not
    // compared. A link that leads nowhere is listed, but is no plug-in.
    for (const auto& file : effects.findChildFiles (juce::File::findFiles, false, "*"))
        if (file.existsAsFile())
            present.add (file.getFileNameWithoutExtension());

    for (const auto& baseName : baseNames)
    {
        if (! present.contains (baseName))
        {
            unzipPlugins (hostVersion, effects, false);
            return;
        }
    }
}

bool deletePluginFilesWithRetry (const juce::File& folder, const juce::StringArray& fileNames,
                                 const PluginFileDeleter& deleteFile)
{
    const auto remove = [&deleteFile] (const juce::File& file)
    {
        return deleteFile != nullptr ? deleteFile (file) : file.deleteFile();
    };

    for (;;)
    {
        bool failed = false;

        for (const auto& name : fileNames)
        {
            const auto file = folder.getChildFile (name);

            if (file.existsAsFile() && ! remove (file))
                failed = true;
        }

        if (! failed)
            return true;

        // A file that can never be deleted must not keep the user here: only
        // "OK" tries again.
        auto* dialogs = DialogService::getCurrent();

        if (dialogs == nullptr)
            return false;

        const auto answer = dialogs->showDialog ("Can't update plugins",
                                                 "This usually happens when Vellura Studio is running, so please close Vellura Studio and hit OK",
                                                 { "OK", "Skip" });

        if (answer != 0)
            return false;
    }
}

bool unzipPlugins (int hostVersion, const juce::File& folder, bool overwrite)
{
    if (hostVersion == 7)
        return unzipPluginArchive (BinaryData::PluginsV7_zip, (size_t) BinaryData::PluginsV7_zipSize, folder, overwrite);

    if (hostVersion == 6)
        return unzipPluginArchive (BinaryData::PluginsV6_zip, (size_t) BinaryData::PluginsV6_zipSize, folder, overwrite);

    return false;
}

bool unzipPluginArchive (const void* data, size_t size, const juce::File& folder, bool overwrite)
{
    juce::MemoryInputStream stream (data, size, false);
    juce::ZipFile archive (stream);

    for (int i = 0; i < archive.getNumEntries(); ++i)
    {
        const auto* entry = archive.getEntry (i);

        if (entry == nullptr || ! isPlainFileName (*entry) || ! unpackEntry (archive, i, folder, overwrite))
            return false;
    }

    return true;
}

} // namespace trevix
