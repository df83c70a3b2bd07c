#pragma once

#include "base/Screen.h"
#include <vector>

namespace trevix
{

/** For views that show one item per slice id: where each item's slice is in
    the screens, so that a change of the enabled flags is taken over in one pass
    instead of searching every item for every slice. Where several slices share
    an id, an item follows the last of them, as a pass over every slice that
    sets every matching item would leave it.
*/
class SliceLocator
{
public:
    /** The ids of the items, in item order. */
    void setItemIds (std::vector<juce::int64> ids);

    /** Calls visit (itemIndex, screen, slice) for every item whose id is in
        the screens. The locations are worked out again when the screens are no
        longer those of the last call.
    */
    template <typename Visitor>
    void forEachItem (const juce::Array<Screen>& screens, Visitor&& visit)
    {
        if (! matches (screens))
            locate (screens);

        for (size_t i = 0; i < locations.size(); ++i)
        {
            const auto location = locations[i];

            if (location.screen >= 0)
            {
                auto& screen = screens.getReference (location.screen);
                visit ((int) i, screen, screen.slices.getReference (location.slice));
            }
        }
    }

private:
    struct Location { int screen = -1, slice = -1; };

    bool matches (const juce::Array<Screen>& screens) const;
    void locate (const juce::Array<Screen>& screens);

    std::vector<juce::int64> itemIds;
    std::vector<Location> locations;
    std::vector<juce::int64> locatedSliceIds;    // every slice id of the screens the locations refer to
    std::vector<int> locatedScreenSizes;
};

} // namespace trevix
