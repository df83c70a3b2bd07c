#pragma once

#include <juce_core/juce_core.h>

namespace trevix
{

/** Every node, property and element name of the document, the preferences
    and the achievements file lives here, so reader and writer cannot drift.
*/
namespace ModelIdentifiers
{
#define TREVIX_ID(name, text) inline const juce::Identifier name { text };

    // Document root and skeleton
    TREVIX_ID (Trevix,        "Trevix")
    TREVIX_ID (version,       "version")
    TREVIX_ID (sequences,     "sequences")
    TREVIX_ID (sequence,      "sequence")
    TREVIX_ID (steps,         "steps")
    TREVIX_ID (step,          "step")
    TREVIX_ID (slice,         "slice")
    TREVIX_ID (last,          "last")
    TREVIX_ID (index,         "index")
    TREVIX_ID (name,          "name")
    TREVIX_ID (uniqueId,      "uniqueId")

    // Imported setup
    TREVIX_ID (screens,       "screens")
    TREVIX_ID (screen,        "screen")
    TREVIX_ID (assFile,       "assFile")
    TREVIX_ID (x,             "x")
    TREVIX_ID (y,             "y")
    TREVIX_ID (enabled,       "enabled")
    TREVIX_ID (outputRes,     "outputRes")
    TREVIX_ID (inputRect,     "inputRect")
    TREVIX_ID (mask,          "mask")
    TREVIX_ID (outputPoints,  "outputPoints")
    TREVIX_ID (point,         "point")
    TREVIX_ID (orientation,   "orientation")

    // Grid and pattern of a sequence
    TREVIX_ID (grid,          "grid")
    TREVIX_ID (Border,        "Border")
    TREVIX_ID (axis,          "axis")
    TREVIX_ID (value,         "value")
    TREVIX_ID (Pattern,       "Pattern")
    TREVIX_ID (Parameter,     "Parameter")
    TREVIX_ID (id,            "id")
    TREVIX_ID (type,          "type")

#undef TREVIX_ID
}

/** Element and attribute names of the preferences file. */
namespace PreferenceNames
{
    inline constexpr const char* root          = "preferences";
    inline constexpr const char* lastUsedFile  = "lastusedfile";
    inline constexpr const char* fullPathName  = "fullpathname";
    inline constexpr const char* app           = "app";
    inline constexpr const char* version       = "version";
}

/** Element and attribute names of the achievements file. */
namespace AchievementNames
{
    inline constexpr const char* root          = "achievements";
    inline constexpr const char* achievement   = "achievement";
    inline constexpr const char* id            = "id";
    inline constexpr const char* count         = "count";
    inline constexpr const char* triggered     = "triggered";
    inline constexpr const char* title         = "title";
}

} // namespace trevix
