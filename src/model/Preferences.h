#pragma once

#include <juce_core/juce_core.h>

namespace trevix
{

/** The program folder ("Trevix" in the user's documents), created when missing. */
juce::File getAppFolder();

/** "preferences/preferences.xml" below the program folder, created empty when missing. */
juce::File getPreferencesFile();

/** The program version as kept in the preferences. */
juce::String getPreferencesVersionString();

/** The document the preferences name as the last used one: their path when it
    is absolute, else a default File. Existence is not checked.
*/
juce::File readLastUsedDocument();

struct StoredPreferences
{
    bool written = false;           ///< the file holds them now, also when it held them already
    bool versionChanged = false;    ///< it held no program version or another one before
};

/** Stores the last used document and this program's version in the
    preferences, keeping whatever else they hold.
*/
StoredPreferences storePreferences (const juce::File& lastUsedDocument);

} // namespace trevix
