#include "setup/ImageDecoding.h"
#include "setup/MapExport.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <png.h>
#include <jpeglib.h>
#include <vector>

namespace trevix
{

namespace
{
    /*  Each library reports an error by a long jump back into the function
        that set it up; those functions hold nothing with a destructor, and
        everything they fill lives with their caller.
    */

    // Eight-bit RGBA, four bytes a pixel, as JUCE's readers have it before
    // they make the image.
    struct Pixels
    {
        int width = 0, height = 0;
        bool hasAlpha = false;
        std::vector<juce::uint8> rgba;

        bool setSize (juce::uint32 w, juce::uint32 h)
        {
            if (w > (juce::uint32) MapLimits::maxSide || h > (juce::uint32) MapLimits::maxSide
                || ! isDrawableMapSize ({ (int) w, (int) h }))
                return false;

            width = (int) w;
            height = (int) h;
            return true;
        }

        juce::uint8* row (int y)  { return rgba.data() + (size_t) y * (size_t) width * 4; }
    };

    juce::Image toImage (Pixels& pixels)
    {
        juce::Image image (pixels.hasAlpha ? juce::Image::ARGB : juce::Image::RGB, pixels.width, pixels.height, pixels.hasAlpha);
        const juce::Image::BitmapData dest (image, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < pixels.height; ++y)
        {
            const auto* src = pixels.row (y);
            auto* line = dest.getLinePointer (y);

            for (int x = 0; x < pixels.width; ++x, src += 4, line += dest.pixelStride)
            {
                if (pixels.hasAlpha)
                {
                    auto* pixel = reinterpret_cast<juce::PixelARGB*> (line);
                    pixel->setARGB (src[3], src[0], src[1], src[2]);
                    pixel->premultiply();
                }
                else
                {
                    reinterpret_cast<juce::PixelRGB*> (line)->setARGB (0xff, src[0], src[1], src[2]);
                }
            }
        }

        return image;
    }

    //==============================================================================
    struct PngSource
    {
        const juce::uint8* data;
        size_t size, position = 0;
    };

    void readPngBytes (png_structp png, png_bytep out, png_size_t numBytes)
    {
        auto& source = *static_cast<PngSource*> (png_get_io_ptr (png));

        if (numBytes > source.size - source.position)
            png_error (png, "cut off");

        std::memcpy (out, source.data + source.position, numBytes);
        source.position += numBytes;
    }

    void failPng (png_structp png, png_const_charp)  { png_longjmp (png, 1); }
    void ignorePngWarning (png_structp, png_const_charp) {}

    // The transformations of JUCE's reader: eight-bit RGBA whatever the file holds.
    bool readPngHeader (png_structp png, png_infop info, PngSource& source, Pixels& pixels)
    {
        if (setjmp (png_jmpbuf (png)) != 0)
            return false;

        png_set_read_fn (png, &source, readPngBytes);
        png_read_info (png, info);

        png_uint_32 width = 0, height = 0;
        int bitDepth = 0, colourType = 0;
        png_get_IHDR (png, info, &width, &height, &bitDepth, &colourType, nullptr, nullptr, nullptr);

        if (bitDepth == 16)
            png_set_strip_16 (png);

        if (colourType == PNG_COLOR_TYPE_PALETTE || bitDepth < 8)
            png_set_expand (png);

        if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb (png);

        const bool transparent = png_get_valid (png, info, PNG_INFO_tRNS) != 0;

        if (transparent)
            png_set_expand (png);

        png_set_add_alpha (png, 0xff, PNG_FILLER_AFTER);
        pixels.hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || transparent;
        return pixels.setSize (width, height);
    }

    bool readPngRows (png_structp png, png_infop info, png_bytepp rows)
    {
        if (setjmp (png_jmpbuf (png)) != 0)
            return false;

        png_read_image (png, rows);
        png_read_end (png, info);
        return true;
    }

    /*  libpng reads a text, palette-suggestion or calibration chunk whole into
        memory it allocates and clears at the size the chunk declares, up to
        2 GB, before it finds that the file holds far less; its cap on a
        chunk's size is only a warning when it reads. None of those chunks
        changes the pixels as they are read here (as by JUCE's reader: no gamma
        or colour profile applied), so every chunk but the image's own
        (header, palette, transparency, data, end) is skipped unread. The caps
        stay for whatever libpng would keep regardless.
    */
    void limitPng (png_structp png)
    {
        png_set_user_limits (png, (png_uint_32) MapLimits::maxSide, (png_uint_32) MapLimits::maxSide);
        png_set_chunk_malloc_max (png, 64 * 1024);
        png_set_chunk_cache_max (png, 32);
        png_set_keep_unknown_chunks (png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    }

    juce::Image decodePng (const juce::MemoryBlock& data)
    {
        auto png = png_create_read_struct (PNG_LIBPNG_VER_STRING, nullptr, failPng, ignorePngWarning);
        auto info = png != nullptr ? png_create_info_struct (png) : nullptr;

        if (png != nullptr)
            limitPng (png);

        PngSource source { static_cast<const juce::uint8*> (data.getData()), data.getSize() };
        Pixels pixels;
        bool read = false;

        if (info != nullptr && readPngHeader (png, info, source, pixels))
        {
            pixels.rgba.resize ((size_t) pixels.width * (size_t) pixels.height * 4);
            std::vector<png_bytep> rows ((size_t) pixels.height);

            for (int y = 0; y < pixels.height; ++y)
                rows[(size_t) y] = pixels.row (y);

            read = readPngRows (png, info, rows.data());
        }

        png_destroy_read_struct (&png, info != nullptr ? &info : nullptr, nullptr);
        return read ? toImage (pixels) : juce::Image();
    }

    //==============================================================================
    struct JpegErrors
    {
        jpeg_error_mgr manager;
        std::jmp_buf jump;
    };

    void failJpeg (j_common_ptr info)       { std::longjmp (reinterpret_cast<JpegErrors*> (info->err)->jump, 1); }
    void ignoreJpegMessage (j_common_ptr)   {}

    // Called before each step of reading (a row of blocks of a scan, or the
    // next marker), so a scan past the limits is refused before it is decoded.
    struct JpegScans
    {
        jpeg_progress_mgr manager {};
        int counted = 0;
        juce::int64 blocks = 0;
    };

    void checkJpegScans (j_common_ptr common)
    {
        auto* info = reinterpret_cast<j_decompress_ptr> (common);
        auto& scans = *reinterpret_cast<JpegScans*> (info->progress);

        for (; scans.counted < info->input_scan_number; ++scans.counted)
            for (int i = 0; i < info->comps_in_scan; ++i)
                scans.blocks += (juce::int64) info->cur_comp_info[i]->width_in_blocks
                                  * (juce::int64) info->cur_comp_info[i]->height_in_blocks;

        if (scans.counted > JpegScanLimits::maxScans || scans.blocks > JpegScanLimits::maxScanBlocks)
            info->err->error_exit (common);
    }

    bool startJpeg (jpeg_decompress_struct& info, JpegErrors& errors, const juce::MemoryBlock& data, Pixels& pixels)
    {
        if (setjmp (errors.jump) != 0)
            return false;

        jpeg_mem_src (&info, static_cast<const unsigned char*> (data.getData()), (unsigned long) data.getSize());
        jpeg_read_header (&info, TRUE);
        info.out_color_space = JCS_RGB;
        jpeg_calc_output_dimensions (&info);

        if (! pixels.setSize (info.output_width, info.output_height))
            return false;

        jpeg_start_decompress (&info);
        return true;
    }

    // A file cut off short is a warning to the library, which fills the rest
    // in grey, as JUCE's reader shows it.
    bool readJpegRows (jpeg_decompress_struct& info, JpegErrors& errors, Pixels& pixels, juce::uint8* rowBuffer)
    {
        if (setjmp (errors.jump) != 0)
            return false;

        while (info.output_scanline < info.output_height)
        {
            auto* dest = pixels.row ((int) info.output_scanline);
            JSAMPROW row[] = { rowBuffer };

            if (jpeg_read_scanlines (&info, row, 1) != 1)
                return false;

            for (int x = 0; x < pixels.width; ++x)
            {
                std::memcpy (dest + x * 4, rowBuffer + x * 3, 3);
                dest[x * 4 + 3] = 0xff;
            }
        }

        jpeg_finish_decompress (&info);
        return true;
    }

    juce::Image decodeJpeg (const juce::MemoryBlock& data)
    {
        jpeg_decompress_struct info;
        JpegErrors errors;
        info.err = jpeg_std_error (&errors.manager);
        errors.manager.error_exit = failJpeg;
        errors.manager.output_message = ignoreJpegMessage;
        jpeg_create_decompress (&info);

        JpegScans scans;
        scans.manager.progress_monitor = checkJpegScans;
        info.progress = &scans.manager;

        Pixels pixels;
        bool read = false;

        if (startJpeg (info, errors, data, pixels))
        {
            pixels.rgba.resize ((size_t) pixels.width * (size_t) pixels.height * 4);
            std::vector<juce::uint8> rowBuffer ((size_t) pixels.width * 3);
            read = readJpegRows (info, errors, pixels, rowBuffer.data());
        }

        jpeg_destroy_decompress (&info);
        return read ? toImage (pixels) : juce::Image();
    }
}

juce::Image decodeImage (const juce::MemoryBlock& data)
{
    const auto* bytes = static_cast<const juce::uint8*> (data.getData());
    const auto size = data.getSize();

    // By content, whatever the file is called. JUCE's readers of other
    // formats are not used: its GIF reader overruns its buffers on a damaged
    // file and allocates whatever size the file declares.
    if (size >= 8 && png_sig_cmp (bytes, 0, 8) == 0)
        return decodePng (data);

    if (size >= 24 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff)
        return decodeJpeg (data);

    return {};
}

} // namespace trevix
