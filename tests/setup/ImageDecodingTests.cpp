/*
 * Tests decodeImage and the map logo loader against images built in memory: PNGs and JPEGs written
 * by JUCE, plus GIFs and progressive JPEGs from ImageBuilders. Readable results are compared pixel
 * by pixel with what juce::ImageFileFormat::loadFrom gives for the same bytes. Inputs that declare
 * enormous sizes are decoded in a forked child through runInChild. That child either runs under a
 * capped address space or reads its own VmPeak from /proc, so an allocation sized by a declared
 * dimension ends or flags the child rather than the test process. The JpegScanLimits constants set
 * where progressive JPEGs stop being accepted.
 */
#include "support/TestSupport.h"
#include "setup/ImageDecoding.h"
#include "setup/MapDrawing.h"
#include "support/ImageBuilders.h"

#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace trevix::test
{

namespace
{
    // A failed write is recorded as a test failure, but the bytes written so far are still
    // returned.
    juce::MemoryBlock encode (juce::ImageFileFormat&& format, const juce::Image& image)
    {
        juce::MemoryOutputStream out;
        EXPECT_TRUE (format.writeImageToStream (image, out));
        return out.getMemoryBlock();
    }

    // A gradient ellipse on a cleared 37 x 23 image: the corners stay transparent while colour,
    // and alpha where the format has it, vary across the pixels.
    juce::Image makeGradient (juce::Image::PixelFormat pixelFormat)
    {
        juce::Image image (pixelFormat, 37, 23, true);
        juce::Graphics g (image);
        g.setGradientFill (juce::ColourGradient (juce::Colours::red.withAlpha (0.2f), 0, 0,
                                                 juce::Colours::blue, 37, 23, false));
        g.fillEllipse (2, 2, 33, 19);
        return image;
    }

    // Values in /proc/self/status are in kB, so a line "VmSize:  2048 kB" gives 2048 * 1024 =
    // 2097152 bytes; a missing key leaves an empty string and so gives 0.
    juce::int64 readStatus (const char* key)
    {
        const auto status = juce::File ("/proc/self/status").loadFileAsString();
        return status.fromFirstOccurrenceOf (key, false, false).getLargeIntValue() * 1024;
    }

    /** Runs the function in a forked child, with at most this much more
        address space than it starts with when room is above 0. The child's
        exit code, or 128 + the signal that ended it.
    */
    int runInChild (const std::function<int()>& body, juce::int64 room = 0)
    {
        // Only the child runs body, and it leaves through _exit, so atexit handlers and the test
        // framework's state in the child never run.
        const auto pid = ::fork();

        if (pid == 0)
        {
            if (room > 0)
            {
                // Limit = current virtual size + room: at 300 MiB mapped with 1536 MiB of room,
                // the child may map at most 1836 MiB, and larger allocations fail. The hard limit
                // stays unlimited.
                const struct rlimit limit { (rlim_t) (readStatus ("VmSize:") + room), RLIM_INFINITY };

                // Exit code 100 keeps a failed setrlimit apart from body's own results.
                if (::setrlimit (RLIMIT_AS, &limit) != 0)
                    ::_exit (100);
            }

            ::_exit (body());
        }

        int status = 0;

        // -1 when fork failed or the wait did not reap this child.
        if (pid < 0 || ::waitpid (pid, &status, 0) != pid)
            return -1;

        // For example, a child ended by SIGKILL (9) gives 137.
        return WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
    }

    bool isMidGrey (const juce::Image& image)
    {
        // Only the top-left and bottom-right pixels are sampled; a red channel within 1 of 128 at
        // both counts as mid-grey.
        for (auto point : { juce::Point<int>(), image.getBounds().getBottomRight() - juce::Point<int> (1, 1) })
            if (std::abs (image.getPixelAt (point.x, point.y).getRed() - 128) > 1)
                return false;

        // An invalid image fails here even when the corner test gave nothing away.
        return image.isValid();
    }
}

TEST (ImageDecoding, ReadableImagesComeOutAsJuceReadsThem)
{
    struct Case { const char* what; juce::MemoryBlock bytes; };
    const Case cases[] = {
        { "PNG with alpha", encode (juce::PNGImageFormat(), makeGradient (juce::Image::ARGB)) },
        { "opaque PNG", encode (juce::PNGImageFormat(), makeGradient (juce::Image::RGB)) },
        { "grey PNG", encode (juce::PNGImageFormat(), makeGradient (juce::Image::SingleChannel)) },
        { "JPEG", encode (juce::JPEGImageFormat(), makeGradient (juce::Image::RGB)) },
        { "progressive JPEG", ImageBuilders::makeProgressiveJpeg (37, 23, 5) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The reference decode uses JUCE's own reader on the same bytes.
        const auto expected = juce::ImageFileFormat::loadFrom (c.bytes.getData(), c.bytes.getSize());
        const auto decoded = decodeImage (c.bytes);
        ASSERT_TRUE (expected.isValid());
        // decodeImage must return the pixel format JUCE picks, not just the same colours.
        ASSERT_EQ (decoded.getFormat(), expected.getFormat());
        ASSERT_EQ (decoded.getBounds(), expected.getBounds());

        // An ASSERT inside the loops stops at the first differing pixel and prints its
        // coordinates.
        for (int y = 0; y < expected.getHeight(); ++y)
            for (int x = 0; x < expected.getWidth(); ++x)
                ASSERT_EQ (decoded.getPixelAt (x, y).getARGB(), expected.getPixelAt (x, y).getARGB()) << x << ", " << y;
    }
}

TEST (ImageDecoding, OnlyPngAndJpegAreDecodedToldApartByTheirContent)
{
    const auto png = encode (juce::PNGImageFormat(), makeGradient (juce::Image::ARGB));
    const auto jpeg = encode (juce::JPEGImageFormat(), makeGradient (juce::Image::RGB));
    EXPECT_TRUE (decodeImage (png).isValid());
    EXPECT_TRUE (decodeImage (jpeg).isValid());

    const auto readableGif = ImageBuilders::makeGif (1, 1);
    // Confirms that JUCE itself reads this GIF, so refusing it below comes from decodeImage
    // accepting only PNG and JPEG.
    ASSERT_TRUE (juce::ImageFileFormat::loadFrom (readableGif.getData(), readableGif.getSize()).isValid());

    struct Case { const char* what; juce::MemoryBlock bytes; };
    // Each of these must give an invalid image: a GIF JUCE can read, two degenerate GIFs, no bytes
    // at all, and text that starts with the GIF signature.
    const Case cases[] = {
        { "readable GIF", readableGif },
        { "GIF of an image 0 pixels wide", ImageBuilders::makeGif (0, 1) },
        { "GIF of 65535 x 65535 pixels", ImageBuilders::makeGif (65535, 65535) },
        { "nothing", {} },
        { "text", juce::MemoryBlock ("GIF89a is not a PNG", 19) },
    };

    for (const auto& c : cases)
        EXPECT_FALSE (decodeImage (c.bytes).isValid()) << c.what;
}

TEST (ImageDecoding, TheSizeLimitHoldsForEveryFileUnderAnAddressSpaceLimit)
{
    // Past the size a map may have, each declaring 4 or more GB of pixels.
    juce::MemoryBlock header;
    ImageBuilders::appendBytes (header, { 0, 0, 0x80, 0, 0, 0, 0x80, 0, 8, 6, 0, 0, 0 });   // 32768 x 32768 RGBA
    const auto png = encode (juce::PNGImageFormat(), makeGradient (juce::Image::ARGB));
    // The first 8 bytes are the real PNG's signature. Next comes the new IHDR chunk of 25 bytes
    // (length and type, 13 bytes of data, CRC), then the real PNG from pngHeaderEnd on, so only
    // the declared size differs from a readable file.
    juce::MemoryBlock hugePng (png.getData(), 8);
    hugePng.append (ImageBuilders::makePngChunk ("IHDR", header).getData(), 8 + 4 + 13);
    hugePng.append (static_cast<const char*> (png.getData()) + ImageBuilders::pngHeaderEnd,
                    png.getSize() - ImageBuilders::pngHeaderEnd);

    struct Case { const char* what; juce::MemoryBlock bytes; };
    const Case cases[] = {
        { "GIF", ImageBuilders::makeGif (65535, 65535) },
        { "PNG", hugePng },
        { "JPEG", ImageBuilders::makeProgressiveJpeg (65535, 65535, 1) },
    };

    // MapLogo looks in getMapLogoFolder, which lies under this temporary home.
    ScopedTempHome home;
    const auto logo = getMapLogoFolder().getChildFile ("logo.png");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (getMapLogoFolder().createDirectory());
        // Each case overwrites the same logo.png. The child gets 1536 MiB (1536 << 20) beyond its
        // start, less than the 4 GiB that 32768 x 32768 RGBA needs. It returns 0 only if MapLogo
        // gave no image; a decode that crashes or runs out ends the child with another code.
        ASSERT_TRUE (logo.replaceWithData (c.bytes.getData(), c.bytes.getSize()));

        // Room for any map-sized logo, far less than the sizes declared.
        EXPECT_EQ (runInChild ([] { return MapLogo().get().isValid() ? 1 : 0; }, (juce::int64) 1536 << 20), 0);
    }
}

TEST (ImageDecoding, PngChunksDeclaringHugeSizesTakeNoMemory)
{
    // Text and metadata chunk types, each built with a length field far beyond the file's end.
    for (auto* type : { "tEXt", "zTXt", "iTXt", "sPLT", "pCAL", "sCAL", "iCCP", "eXIf" })
    {
        SCOPED_TRACE (type);
        const auto bytes = ImageBuilders::makePngWithHugeChunk (type);
        // The whole file stays at most 61 bytes, so any large allocation can only come from a
        // chunk's declared length.
        EXPECT_LE (bytes.getSize(), 61u);

        const auto result = runInChild ([&bytes]
        {
            // VmPeak is the highest virtual size the process has reached, so comparing it with
            // VmSize before decoding also catches memory that was freed again before decodeImage
            // returned.
            const auto before = readStatus ("VmSize:");

            if (decodeImage (bytes).isValid())
                return 1;

            // 16 << 20 is 16 MiB; a result of 2 means the decode reached at least that much above
            // the starting size.
            return readStatus ("VmPeak:") - before < (16 << 20) ? 0 : 2;
        });

        EXPECT_EQ (result, 0) << "1: decoded, 2: took 16 MB or more";
    }

    // Chunks the reading skips leave the pixels as they are.
    const auto image = makeGradient (juce::Image::ARGB);
    // The same image is decoded with and without a tEXt chunk inserted after the header.
    const auto plain = decodeImage (encode (juce::PNGImageFormat(), image));
    const auto withText = decodeImage (ImageBuilders::withChunkAfterHeader (encode (juce::PNGImageFormat(), image),
                                                                            ImageBuilders::makePngChunk ("tEXt", juce::MemoryBlock ("Title\0Logo", 10))));
    ASSERT_TRUE (withText.isValid());

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ASSERT_EQ (withText.getPixelAt (x, y), plain.getPixelAt (x, y)) << x << ", " << y;
}

TEST (ImageDecoding, AProgressiveJpegPastTheScanLimitsIsRefused)
{
    using namespace JpegScanLimits;

    // 8192 x 1024 is 131072 blocks a scan: the blocks' limit comes first.
    constexpr int wideScans = (int) (maxScanBlocks / 131072);
    // Keeps the block limit, not the count of scans, as the deciding limit for the wide cases.
    static_assert (wideScans < maxScans);

    // readable is true when the image must decode to its mid-grey content.
    struct Case { int width, height, scans; bool readable; };
    const Case cases[] = {
        { 8, 8, maxScans, true },
        { 8, 8, maxScans + 1, false },
        { 8192, 1024, wideScans, true },
        { 8192, 1024, wideScans + 1, false },
    };

    for (const auto& c : cases)
    {
        const auto image = decodeImage (ImageBuilders::makeProgressiveJpeg (c.width, c.height, c.scans));
        // A refused JPEG gives an invalid image, and isMidGrey rejects that.
        EXPECT_EQ (isMidGrey (image), c.readable) << c.width << " x " << c.height << ", " << c.scans << " scans";
    }
}

} // namespace trevix::test
