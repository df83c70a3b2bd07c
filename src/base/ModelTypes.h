#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <limits>
#include <new>

namespace trevix
{

/** The value as a float, or 0 when it is not a finite float ("inf", "nan", or
    out of float's range). Coordinates read from files end up in float-to-int
    conversions, which are undefined for such values.
*/
inline float toFiniteFloat (double value) noexcept
{
    if (! std::isfinite (value) || std::abs (value) > (double) std::numeric_limits<float>::max())
        return 0.0f;

    return (float) value;
}

/** Array::ensureStorageAllocated, which throws std::bad_alloc where JUCE's
    own growth leaves a null buffer behind for the next add to write through.
    For arrays grown to a size a file decides.
*/
template <typename ArrayType>
void allocateOrThrow (ArrayType& array, int numElements)
{
    array.ensureStorageAllocated (numElements);

    if (numElements > 0 && array.getRawDataPointer() == nullptr)
        throw std::bad_alloc();
}

/** The ids of the slices lit in one step (also a clipboard, a grid band or cell). */
using SliceIdList = juce::Array<juce::int64>;

/** What the step generator returns: one id list per step. */
using StepList = juce::Array<SliceIdList>;

/** The vertices of a polygon, in pixels. */
using PointList = juce::Array<juce::Point<float>>;

/** Which host folders were found: 0 none, 6, 7, or -1 for both. */
using HostVersion = int;

/** The host chooser's answer: 0 host version 6, 1 host version 7, 2 the show
    file; anything else means cancelled.
*/
using SetupSource = int;

} // namespace trevix
