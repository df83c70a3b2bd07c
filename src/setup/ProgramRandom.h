#pragma once

#include <juce_core/juce_core.h>

namespace trevix
{

/** The program's one pseudo-random source: a 32-bit linear congruential
    generator that starts at state 1 and is never reseeded, so the n-th shuffle
    after start is the same on every run.
*/
namespace ProgramRandom
{
    /** Advances the state and returns a value from 0 to 32767. */
    int nextDraw();

    /** Puts the state back to where it is when the program starts (tests only). */
    void resetToProgramStart();
}

} // namespace trevix
