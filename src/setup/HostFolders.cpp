/*
 * Locates the host's data folder for each version and, through its preferences file, the setup
 * file currently in use.
 */
#include "setup/HostFolders.h"
#include "setup/SetupXml.h"

namespace trevix
{

juce::File getHostFolder (int hostVersion)
{
    auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);

    if (hostVersion == 6)
        return documents.getChildFile ("Vellura Studio 6");

    if (hostVersion == 7)
        return documents.getChildFile ("Vellura Studio");

    return documents;
}

HostVersion detectHostVersion()
{
    const bool hasVersion6 = getHostFolder (6).exists();
    const bool hasVersion7 = getHostFolder (7).exists();

    // With both folders present the version is ambiguous, which is reported as -1.
    if (hasVersion6 && hasVersion7)
        return -1;

    return hasVersion6 ? 6 : (hasVersion7 ? 7 : 0);
}

juce::File findHostSetupFile (const juce::File& hostFolder)
{
    auto preferences = hostFolder.getChildFile ("Preferences/AdvancedOutput.xml");
    auto xml = SetupXml::readFile (preferences);

    if (xml == nullptr)
        return {};

    auto& preset = xml->getStringAttribute ("presetFile");

    // For example, presetFile="Stage" gives "Presets/Advanced Output/Stage.xml" under the host
    // folder; an empty attribute falls back to the preferences file.
    if (preset.isNotEmpty())
        return hostFolder.getChildFile ("Presets/Advanced Output/" + preset + ".xml");

    return preferences;
}

} // namespace trevix
