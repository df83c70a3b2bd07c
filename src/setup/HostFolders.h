#pragma once

#include "base/ModelTypes.h"

namespace trevix
{

/** The data folder of one host version: "Vellura Studio 6" for 6, "Vellura
    Studio" for 7, in the user's documents folder; the documents folder itself
    for any other value. Existence is not checked.
*/
juce::File getHostFolder (int hostVersion);

/** Which host folders exist (a plain file of that name counts): 0 none, 6 or 7
    only that one, -1 both.
*/
HostVersion detectHostVersion();

/** The file holding the host's current Advanced Output setup: the preset that
    "Preferences/AdvancedOutput.xml" names (present or not), else that file
    itself; an empty File when the preferences file is missing or not readable.
*/
juce::File findHostSetupFile (const juce::File& hostFolder);

} // namespace trevix
