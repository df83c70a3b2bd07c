/*
 * Maps the eight PatternSettings fields to Parameter children of a Pattern tree through one table
 * of member pointers, so reading and writing share the same ids and order. toValueTree writes
 * every field with its id, a type of "i" or "b" and its value; fromValueTree looks up each child's
 * id in the table and leaves the default for any field no child names.
 */
#include "base/PatternSettings.h"
#include "base/Identifiers.h"

namespace trevix
{

namespace ids = ModelIdentifiers;

namespace
{
    // The fields in their stored order, each with its id; an int field has no flag.
    struct Field
    {
        const char* id;
        // Exactly one of the two member pointers is set in each entry; which one decides how the
        // value is read and written.
        int PatternSettings::* intField;
        bool PatternSettings::* flagField;
    };

    const Field fields[] = {
        { "grain",   &PatternSettings::grain,  nullptr },
        { "flipX",   nullptr,                  &PatternSettings::flipX },
        { "flipY",   nullptr,                  &PatternSettings::flipY },
        { "repeat",  &PatternSettings::repeat, nullptr },
        { "block",   &PatternSettings::block,  nullptr },
        { "mirrorX", nullptr,                  &PatternSettings::mirrorX },
        { "mirrorY", nullptr,                  &PatternSettings::mirrorY },
        { "random",  nullptr,                  &PatternSettings::random },
    };
}

PatternSettings PatternSettings::fromValueTree (juce::ValueTree tree)
{
    PatternSettings settings;

    // The order of the children does not matter; when two children carry the same id, the later
    // one's value stands.
    for (auto child : tree)
    {
        auto id = child[ids::id].toString();

        for (auto& field : fields)
        {
            // A child whose id matches no entry is skipped.
            if (id != field.id)
                continue;

            // The stored type property is not read: the kind of the field alone decides whether
            // the value becomes an int or a flag.
            if (field.intField != nullptr)
                settings.*field.intField = (int) child[ids::value];
            else
                settings.*field.flagField = (bool) child[ids::value];
        }
    }

    return settings;
}

juce::ValueTree PatternSettings::toValueTree() const
{
    juce::ValueTree tree (ids::Pattern);

    for (auto& field : fields)
    {
        juce::ValueTree parameter (ids::Parameter);
        parameter.setProperty (ids::id, juce::String (field.id), nullptr);
        parameter.setProperty (ids::type, juce::String (field.intField != nullptr ? "i" : "b"), nullptr);

        if (field.intField != nullptr)
            parameter.setProperty (ids::value, this->*field.intField, nullptr);
        else
            parameter.setProperty (ids::value, this->*field.flagField, nullptr);

        tree.appendChild (parameter, nullptr);
    }

    return tree;
}

bool PatternSettings::operator== (const PatternSettings& other) const
{
    return grain == other.grain && flipX == other.flipX && flipY == other.flipY
        && repeat == other.repeat && block == other.block && mirrorX == other.mirrorX
        && mirrorY == other.mirrorY && random == other.random;
}

} // namespace trevix
