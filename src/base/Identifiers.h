#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <string_view>

namespace trevix
{

/** Every node, property and element name of the document, the preferences
    and the achievements file lives here, so reader and writer cannot drift.
*/
namespace ModelIdentifiers
{
#define TREVIX_DOCUMENT_IDS(X) \
    /* Document root and skeleton */ \
    X (Trevix,        "Trevix") \
    X (version,       "version") \
    X (sequences,     "sequences") \
    X (sequence,      "sequence") \
    X (steps,         "steps") \
    X (step,          "step") \
    X (slice,         "slice") \
    X (last,          "last") \
    X (index,         "index") \
    X (name,          "name") \
    X (uniqueId,      "uniqueId") \
    /* Imported setup */ \
    X (screens,       "screens") \
    X (screen,        "screen") \
    X (assFile,       "assFile") \
    X (x,             "x") \
    X (y,             "y") \
    X (enabled,       "enabled") \
    X (outputRes,     "outputRes") \
    X (inputRect,     "inputRect") \
    X (mask,          "mask") \
    X (outputPoints,  "outputPoints") \
    X (point,         "point") \
    X (orientation,   "orientation") \
    /* Grid and pattern of a sequence */ \
    X (grid,          "grid") \
    X (Border,        "Border") \
    X (axis,          "axis") \
    X (value,         "value") \
    X (Pattern,       "Pattern") \
    X (Parameter,     "Parameter") \
    X (id,            "id") \
    X (type,          "type")

#define TREVIX_ID(name, text) inline const juce::Identifier name { text };
    TREVIX_DOCUMENT_IDS (TREVIX_ID)
#undef TREVIX_ID
}

/** The same names as text, for what must know them before any Identifier exists. */
namespace ModelNames
{
#define TREVIX_ID(name, text) inline constexpr std::string_view name { text };
    TREVIX_DOCUMENT_IDS (TREVIX_ID)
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

/** What the program itself writes into the files it reads back: every name,
    and per element the attributes it may set on one that a file brought. The
    reader counts them as present already, so that a file within its limits
    stays within them once the program has written into it.
*/
namespace WrittenNames
{
#define TREVIX_ID_TEXT(name, text) ModelNames::name,

    inline constexpr std::string_view all[] = {
        TREVIX_DOCUMENT_IDS (TREVIX_ID_TEXT)
        PreferenceNames::root, PreferenceNames::lastUsedFile, PreferenceNames::fullPathName,
        PreferenceNames::app, PreferenceNames::version,
        AchievementNames::root, AchievementNames::achievement, AchievementNames::id,
        AchievementNames::count, AchievementNames::triggered, AchievementNames::title,
    };

#undef TREVIX_ID_TEXT

    struct Attributes
    {
        std::string_view tag;
        std::array<std::string_view, 4> names;   // unused ones empty
    };

    inline constexpr Attributes attributes[] = {
        { ModelNames::Trevix,       { ModelNames::version } },
        { ModelNames::sequences,    { ModelNames::last } },
        { ModelNames::sequence,     { ModelNames::index, ModelNames::name } },
        { ModelNames::steps,        { ModelNames::last } },
        { ModelNames::step,         { ModelNames::index } },
        { ModelNames::slice,        { ModelNames::name, ModelNames::uniqueId, ModelNames::enabled } },
        { ModelNames::screens,      { ModelNames::assFile, ModelNames::x, ModelNames::y } },
        { ModelNames::screen,       { ModelNames::uniqueId, ModelNames::name, ModelNames::enabled, ModelNames::outputRes } },
        { ModelNames::inputRect,    { ModelNames::orientation } },
        { ModelNames::outputPoints, { ModelNames::orientation } },
        { ModelNames::point,        { ModelNames::x, ModelNames::y } },
        { ModelNames::Border,       { ModelNames::axis, ModelNames::value } },
        { ModelNames::Parameter,    { ModelNames::id, ModelNames::type, ModelNames::value } },
        { PreferenceNames::lastUsedFile,   { PreferenceNames::fullPathName } },
        { PreferenceNames::app,            { PreferenceNames::version } },
        { AchievementNames::achievement,   { AchievementNames::id, AchievementNames::count,
                                             AchievementNames::triggered, AchievementNames::title } },
    };
}

#undef TREVIX_DOCUMENT_IDS

} // namespace trevix
