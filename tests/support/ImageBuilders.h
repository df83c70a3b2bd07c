#pragma once

#include <juce_graphics/juce_graphics.h>

#include <initializer_list>

namespace trevix::test
{
/** Image files built byte by byte, for the shapes no encoder writes. */
namespace ImageBuilders
{
    inline void appendBytes (juce::MemoryBlock& block, std::initializer_list<int> bytes)
    {
        for (auto b : bytes)
        {
            const auto byte = (juce::uint8) b;
            block.append (&byte, 1);
        }
    }

    inline void appendBigEndian (juce::MemoryBlock& block, juce::uint32 value, int numBytes)
    {
        for (int shift = (numBytes - 1) * 8; shift >= 0; shift -= 8)
            appendBytes (block, { (int) ((value >> shift) & 0xff) });
    }

    //==============================================================================
    /** A GIF of a 1 x 1 screen holding one image of the size given, with a
        two-colour palette and the data of a single pixel: 35 bytes.
    */
    inline juce::MemoryBlock makeGif (int imageWidth, int imageHeight)
    {
        juce::MemoryBlock gif ("GIF89a", 6);
        appendBytes (gif, { 1, 0, 1, 0, 0x80, 0, 0,     // screen 1 x 1, a palette of two
                            0, 0, 0, 0xff, 0xff, 0xff,
                            ',', 0, 0, 0, 0,             // image at (0, 0)
                            imageWidth & 0xff, imageWidth >> 8, imageHeight & 0xff, imageHeight >> 8, 0,
                            2, 2, 0x44, 0x01, 0,         // clear, pixel 0, end
                            ';' });
        return gif;
    }

    //==============================================================================
    inline juce::uint32 crc32 (const juce::uint8* data, size_t size, juce::uint32 crc = 0)
    {
        crc = ~crc;

        for (size_t i = 0; i < size; ++i)
        {
            crc ^= data[i];

            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }

        return ~crc;
    }

    /** A PNG chunk: length, type, data and checksum. */
    inline juce::MemoryBlock makePngChunk (const char* type, const juce::MemoryBlock& data)
    {
        juce::MemoryBlock chunk;
        appendBigEndian (chunk, (juce::uint32) data.getSize(), 4);
        chunk.append (type, 4);
        chunk.append (data.getData(), data.getSize());
        const auto* typeAndData = static_cast<const juce::uint8*> (chunk.getData()) + 4;
        appendBigEndian (chunk, crc32 (typeAndData, chunk.getSize() - 4), 4);
        return chunk;
    }

    constexpr size_t pngHeaderEnd = 8 + 25;   // signature and header chunk

    /** The PNG with the chunk put right after its header chunk. */
    inline juce::MemoryBlock withChunkAfterHeader (const juce::MemoryBlock& png, const juce::MemoryBlock& chunk)
    {
        juce::MemoryBlock result (png.getData(), pngHeaderEnd);
        result.append (chunk.getData(), chunk.getSize());
        result.append (static_cast<const char*> (png.getData()) + pngHeaderEnd, png.getSize() - pngHeaderEnd);
        return result;
    }

    /** A 1 x 1 PNG cut off in a chunk of this type right after its header
        chunk, the chunk declaring the largest size a PNG chunk may have.
    */
    inline juce::MemoryBlock makePngWithHugeChunk (const char* type)
    {
        juce::MemoryOutputStream png;
        juce::PNGImageFormat().writeImageToStream (juce::Image (juce::Image::ARGB, 1, 1, true), png);
        juce::MemoryBlock result (png.getData(), pngHeaderEnd);
        appendBigEndian (result, 0x7fffffff, 4);
        result.append (type, 4);
        result.append ("key\0some text", 13);
        return result;
    }

    //==============================================================================
    /** What each scan of makeProgressiveJpeg holds, both the cheapest to
        write for the time they take to decode.
    */
    enum class JpegScan
    {
        detail,     // the first pass over all blocks' fine detail, as runs of 16384 empty blocks: a few bytes
        average     // every block's average, unchanged from the last: one bit a block
    };

    /** A grey progressive JPEG of the size given whose every scan is the same.
        It decodes as mid-grey.
    */
    inline juce::MemoryBlock makeProgressiveJpeg (int width, int height, int numScans, JpegScan kind = JpegScan::detail)
    {
        juce::MemoryBlock jpeg;
        const auto segment = [&jpeg] (int marker, const juce::MemoryBlock& body)
        {
            appendBytes (jpeg, { 0xff, marker });
            appendBigEndian (jpeg, (juce::uint32) body.getSize() + 2, 2);
            jpeg.append (body.getData(), body.getSize());
        };

        const auto bytes = [] (std::initializer_list<int> list)
        {
            juce::MemoryBlock block;
            appendBytes (block, list);
            return block;
        };

        appendBytes (jpeg, { 0xff, 0xd8 });

        juce::MemoryBlock quantisation;
        appendBytes (quantisation, { 0 });

        for (int i = 0; i < 64; ++i)
            appendBytes (quantisation, { 1 });

        segment (0xdb, quantisation);
        segment (0xc2, bytes ({ 8, height >> 8, height & 0xff, width >> 8, width & 0xff, 1, 1, 0x11, 0 }));

        // Table 0 of each kind has one code, "0": for the averages a change of
        // 0, for the detail a run of 2^14 empty blocks and 14 more bits.
        const auto detail = kind == JpegScan::detail;
        segment (0xc4, bytes ({ detail ? 0x10 : 0x00, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, detail ? 0xe0 : 0 }));

        const auto blocks = (juce::int64) ((width + 7) / 8) * ((height + 7) / 8);
        juce::MemoryBlock scan = bytes ({ 0xff, 0xda, 0, 8, 1, 1, 0x00, detail ? 1 : 0, detail ? 63 : 0, 0 });

        // All zero bits; the last byte is padded with ones.
        const auto numBits = detail ? (blocks + 16383) / 16384 * 15 : blocks;
        scan.setSize (scan.getSize() + (size_t) (numBits / 8), true);

        if (numBits % 8 != 0)
            appendBytes (scan, { 0xff >> (numBits % 8) });

        for (int i = 0; i < numScans; ++i)
            jpeg.append (scan.getData(), scan.getSize());

        appendBytes (jpeg, { 0xff, 0xd9 });
        return jpeg;
    }
}
}
