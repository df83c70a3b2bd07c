/*
 * Keeps the 24 achievements as a constant table and turns it, once, into Achievement values that
 * the rest of the program copies. getAll builds the vector on its first call, get indexes it by
 * the Index enum, and findAchievementByTitle searches it by exact title. Row order must match the
 * Index enum, because get uses the enum value as the vector position.
 */
#include "achievements/AchievementTable.h"

#include <iterator>

namespace trevix
{

namespace
{
    // One row, passed unchanged to Achievement's constructor. With threshold 99 ("Double
    // Digits!"), progress raises the count from 0 to 99 over 99 events, and the 100th event
    // unlocks when a banner can be shown; with threshold 0 the first event unlocks.
    struct Entry
    {
        const char* title;
        const char* description;
        int threshold;      // events counted before the one that unlocks
        bool perSession;    // the count restarts at every start
    };

    // Titles are the keys of the achievements file: changing one orphans its stored state.
    constexpr Entry table[] =
    {
        { "It's not the size of the boat...",   "Use an input map with a resolution bigger than 8192x4096",       0,   false },
        { "Maybe Yes, Maybe No",                "Toggle the same slice 16 times in a row",                        15,  false },
        { "Double Digits!",                     "Create 100 Trevix files",                                        99,  false },
        { "Triple Digits!",                     "Create 1000 Trevix files",                                       999, false },
        { "Screen Junkie",                      "Use an output setup with more than 20 screens",                  0,   false },
        { "Slice Junkie",                       "Use an output setup with more than 2000 slices",                 0,   false },
        { "Tweaker",                            "Update the output setup more than 10 times in a single session", 9,   true  },
        { "Wait! There's more?",                "Add a new sequence",                                             0,   false },
        { "Four to the Floor",                  "Set 4 sequences to 4 beats",                                     0,   false },
        { "Full House",                         "Use all 16 sequences",                                           0,   false },
        { "BlinkyBlink",                        "BlinkyBlink",                                                    0,   false },
        { "In Your Face",                       "Toggle on all the slices in a single step",                      0,   false },
        { "Repetitive Strain",                  "Add 100 steps by hand in a single session",                      99,  true  },
        { "Marathon",                           "Have Trevix running for more than 24 hours",                     0,   false },
        { "Pixel Hunter",                       "Click a 1 pixel slice",                                          0,   false },
        { "Waltzing Mathilda",                  "Multicopy a step to every 3rd step",                             0,   false },
        { "Minimalist",                         "Open an output setup with a single slice",                       0,   false },
        { "Over and over and over again",       "Multicopy a step to every other step",                           0,   false },
        { "Trust the Process",                  "Do a Save As... action 10 times in a single session",            9,   true  },
        { "Okay, now you're just showing off",  "Create a chase with more than 64 steps",                         0,   false },
        { "Putting in the Work",                "Toggle 1000 slices in a single session",                         999, true  },
        { "Ghostbuster",                        "Make 25 ghost slices visible again",                             24,  false },
        { "The Plonder",                        "Hit play 100 times in a single session",                         99,  true  },
        { "Looper",                             "Play 1000 sequences in loop",                                    999, false },
    };

    // Only the count is checked: a reordered row still compiles but makes an Index name refer to
    // another achievement.
    static_assert (std::size (table) == Achievements::numAchievements, "one name per achievement");
}

namespace Achievements
{
const std::vector<Achievement>& getAll()
{
    // A function-local static: the lambda runs once, on the first call, and the references handed
    // out stay valid for the rest of the process.
    static const std::vector<Achievement> constants = []
    {
        std::vector<Achievement> result;
        // Reserved so emplace_back never reallocates while the vector is filled.
        result.reserve (std::size (table));

        for (auto& entry : table)
            result.emplace_back (entry.title, entry.description, entry.threshold, entry.perSession);

        return result;
    }();

    return constants;
}

const Achievement& get (Index index)
{
    // Callers must pass an enum value below numAchievements, which is itself not a valid index;
    // the assertion checks this only in debug builds.
    jassert (index >= 0 && index < numAchievements);
    return getAll()[(size_t) index];
}
}

const Achievement* findAchievementByTitle (const juce::String& title)
{
    // Comparison is exact and case-sensitive; the table's titles are all distinct, so at most one
    // entry matches, and the pointer refers into the static vector.
    for (auto& achievement : Achievements::getAll())
        if (achievement.getTitle() == title)
            return &achievement;

    return nullptr;
}

} // namespace trevix
