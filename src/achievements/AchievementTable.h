#pragma once

#include "achievements/Achievement.h"

#include <vector>

namespace trevix
{

/** The program's 24 achievements. Every event names its achievement here and
    is counted through the model's list:
    @code
    achievements.progress (Achievements::fullHouse);
    @endcode
*/
namespace Achievements
{
    /** One name per achievement, in table order. */
    enum Index
    {
        notTheSizeOfTheBoat,    // "It's not the size of the boat..."
        maybeYesMaybeNo,        // "Maybe Yes, Maybe No"
        doubleDigits,           // "Double Digits!"
        tripleDigits,           // "Triple Digits!"
        screenJunkie,           // "Screen Junkie"
        sliceJunkie,            // "Slice Junkie"
        tweaker,                // "Tweaker"
        waitTheresMore,         // "Wait! There's more?"
        fourToTheFloor,         // "Four to the Floor"
        fullHouse,              // "Full House"
        blinkyBlink,            // "BlinkyBlink"
        inYourFace,             // "In Your Face"
        repetitiveStrain,       // "Repetitive Strain"
        marathon,               // "Marathon"
        pixelHunter,            // "Pixel Hunter"
        waltzingMathilda,       // "Waltzing Mathilda"
        minimalist,             // "Minimalist"
        overAndOver,            // "Over and over and over again"
        trustTheProcess,        // "Trust the Process"
        justShowingOff,         // "Okay, now you're just showing off"
        puttingInTheWork,       // "Putting in the Work"
        ghostbuster,            // "Ghostbuster"
        thePlonder,             // "The Plonder"
        looper,                 // "Looper"
        numAchievements
    };

    /** All constants in table order: count 0, locked. */
    const std::vector<Achievement>& getAll();

    /** The constant of one achievement. */
    const Achievement& get (Index index);
}

/** The constant with exactly that title, or nullptr. For reading titles
    back (the achievements file keeps them), not for counting events.
*/
const Achievement* findAchievementByTitle (const juce::String& title);

} // namespace trevix
