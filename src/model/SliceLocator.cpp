/*
 * Maps item ids to the screen and slice index where each is found, and tells whether those
 * positions still fit a screen list. locate records every screen's slice count and slice ids in
 * order, and matches compares new screens against that record.
 */
#include "model/SliceLocator.h"
#include <unordered_map>

namespace trevix
{

void SliceLocator::setItemIds (std::vector<juce::int64> ids)
{
    // Cleared so matches is false until locate runs for the new ids.
    itemIds = std::move (ids);
    locations.clear();
    locatedSliceIds.clear();
    locatedScreenSizes.clear();
}

bool SliceLocator::matches (const juce::Array<Screen>& screens) const
{
    // Sizes must agree first; then slice ids must match screen by screen, in order.
    if (locations.size() != itemIds.size() || (size_t) screens.size() != locatedScreenSizes.size())
        return false;

    size_t n = 0;

    for (int s = 0; s < screens.size(); ++s)
    {
        auto& slices = screens.getReference (s).slices;

        if (slices.size() != locatedScreenSizes[(size_t) s] || n + (size_t) slices.size() > locatedSliceIds.size())
            return false;

        for (auto& slice : slices)
            if (slice.uniqueId != locatedSliceIds[n++])
                return false;
    }

    return n == locatedSliceIds.size();
}

void SliceLocator::locate (const juce::Array<Screen>& screens)
{
    std::unordered_map<juce::int64, Location> lastSliceOf;
    locatedSliceIds.clear();
    locatedScreenSizes.clear();

    for (int s = 0; s < screens.size(); ++s)
    {
        auto& slices = screens.getReference (s).slices;
        locatedScreenSizes.push_back (slices.size());

        for (int k = 0; k < slices.size(); ++k)
        {
            // A duplicated id keeps its last position; ids not found keep the default Location.
            lastSliceOf[slices.getReference (k).uniqueId] = { s, k };
            locatedSliceIds.push_back (slices.getReference (k).uniqueId);
        }
    }

    locations.assign (itemIds.size(), {});

    for (size_t i = 0; i < itemIds.size(); ++i)
    {
        auto found = lastSliceOf.find (itemIds[i]);

        if (found != lastSliceOf.end())
            locations[i] = found->second;
    }
}

} // namespace trevix
