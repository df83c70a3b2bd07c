/*
 * Keeps the one generator state at file scope; each draw advances it, and a reset restores 1.
 */
#include "setup/ProgramRandom.h"

namespace trevix
{

namespace
{
    juce::uint32 state = 1;
}

int ProgramRandom::nextDraw()
{
    state = state * 214013u + 2531011u;
    return (int) ((state >> 16) & 0x7fff);
}

void ProgramRandom::resetToProgramStart()
{
    state = 1;
}

} // namespace trevix
