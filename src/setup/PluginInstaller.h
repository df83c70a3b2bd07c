#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace trevix
{

/** The maker's effect plug-ins travel inside the program as one ZIP archive
    per host version and are copied into each installed host's "Extra
    Effects" folder; the program never loads them.
*/

/** Deletes one file; true when it is gone. Tests stand in one that fails,
    since the files a running host holds open cannot be had otherwise.
*/
using PluginFileDeleter = std::function<bool (const juce::File&)>;

/** The entry point, once per start: with force (the program's version
    changed) every installed host's plug-ins are replaced, host 7 first;
    otherwise each host's archive is unpacked, without overwriting, when one
    of the plug-ins is missing.
*/
void installPlugins (const juce::StringArray& baseNames, bool force);

/** Deletes the named plug-ins of every installed host (7, then 6) and unpacks
    its archive over them. A host whose old files cannot be deleted and whose
    user gives up keeps its old files.
*/
void reinstallPlugins (const juce::StringArray& baseNames, const PluginFileDeleter& deleteFile = {});

/** Unpacks the host's archive, without overwriting, when one of the base
    names has no file in the host's "Extra Effects" folder. A file counts by
    its name without extension, in exact letter case.
*/
void installMissingPlugins (int hostVersion, const juce::StringArray& baseNames);

/** Deletes the named files of the folder. While one cannot be deleted, asks
    the user to close the host: "OK" tries again, "Skip" gives up, and so does
    a dialog that cannot be shown. True when every named file is gone.
*/
bool deletePluginFilesWithRetry (const juce::File& folder, const juce::StringArray& fileNames,
                                 const PluginFileDeleter& deleteFile = {});

/** Unpacks the archive of host version 7 or 6 into the folder (created when
    missing), entry by entry, stopping at the first that fails. Each file is
    written through the checked writer, so it appears whole or not at all, and
    a symbolic link of its name is replaced, never followed. Any other version
    does nothing. True when every entry was unpacked.
*/
bool unzipPlugins (int hostVersion, const juce::File& folder, bool overwrite);

/** Unpacks a ZIP archive held in memory as unzipPlugins does. Refuses, and
    stops at, any entry that is not a plain file name at the archive's top
    level: a path, "..", a folder or a link.
*/
bool unzipPluginArchive (const void* data, size_t size, const juce::File& folder, bool overwrite);

/** The plug-in base names, in installation order. */
juce::StringArray getPluginBaseNames();

} // namespace trevix
