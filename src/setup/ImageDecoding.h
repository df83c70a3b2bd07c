#pragma once

#include <juce_graphics/juce_graphics.h>

namespace trevix
{

/** A PNG or JPEG image from a file's bytes, as JUCE's own readers make it
    (other formats go to them), or an invalid image when the bytes are no
    readable image or one larger than a map may be.

    JUCE's PNG and JPEG readers return from the libraries' error handlers,
    which neither library allows: a damaged or cut-off file crashes them.
*/
juce::Image decodeImage (const juce::MemoryBlock& data);

} // namespace trevix
