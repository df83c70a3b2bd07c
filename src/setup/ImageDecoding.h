#pragma once

#include <juce_graphics/juce_graphics.h>

namespace trevix
{

/** How much decoding a progressive JPEG may take. Each scan goes over the
    8 x 8 blocks of its colour channels again, up to 40 ns a block even when
    its data says nothing, so a small file of one scan repeated can take
    minutes. An ordinary progressive JPEG has about ten scans that go over its
    blocks about five times (colour at half resolution) to ten times; past
    either bound a file is refused. At the largest size a logo may have, the
    scans then add at most about 0.3 s to the 0.8 s any image of that size
    takes.
*/
namespace JpegScanLimits
{
    constexpr int maxScans = 256;

    /** Blocks of all scans together: 8 passes over one channel of an image
        of 8192 x 8192 pixels.
    */
    constexpr juce::int64 maxScanBlocks = (juce::int64) 8 * 1024 * 1024;
}

/** A PNG or JPEG image from a file's bytes, told apart by their content
    whatever the file's name, decoded as JUCE's readers decode them; or an
    invalid image when the bytes are neither, no readable image, larger than
    a map may be, or a JPEG past JpegScanLimits.

    JUCE's PNG and JPEG readers return from the libraries' error handlers,
    which neither library allows (a damaged or cut-off file crashes them), and
    its other readers crash on damaged files too. Nothing here takes much
    more memory than the image's own pixels: the size is checked before any
    pixel is allocated, and a PNG's chunks that hold no pixels are skipped
    unread, whatever size they declare.
*/
juce::Image decodeImage (const juce::MemoryBlock& data);

} // namespace trevix
