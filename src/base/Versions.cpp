/*
 * Reads the leading integer of one version part, clamping instead of overflowing.
 */
#include "base/Versions.h"

#include <limits>

namespace trevix
{

int parseVersionPart (const juce::String& part)
{
    auto p = part.getCharPointer().findEndOfWhitespace();
    const bool negative = *p == '-';

    if (negative)
        ++p;

    juce::int64 value = 0;
    // Allowing one more on the negative side lets "-2147483648" come out as the smallest int,
    // while "99999999999" stops at 2147483647. A part without digits gives 0, and "3.2" gives 3.
    const juce::int64 limit = (juce::int64) std::numeric_limits<int>::max() + (negative ? 1 : 0);

    for (auto c = *p; c >= '0' && c <= '9'; c = *++p)
        value = juce::jmin (limit, value * 10 + (c - '0'));

    return (int) (negative ? -value : value);
}

} // namespace trevix
