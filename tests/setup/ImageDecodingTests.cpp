#include "support/TestSupport.h"
#include "setup/ImageDecoding.h"

namespace trevix::test
{

namespace
{
    juce::MemoryBlock encode (juce::ImageFileFormat&& format, const juce::Image& image)
    {
        juce::MemoryOutputStream out;
        EXPECT_TRUE (format.writeImageToStream (image, out));
        return out.getMemoryBlock();
    }

    juce::Image makeGradient (juce::Image::PixelFormat pixelFormat)
    {
        juce::Image image (pixelFormat, 37, 23, true);
        juce::Graphics g (image);
        g.setGradientFill (juce::ColourGradient (juce::Colours::red.withAlpha (0.2f), 0, 0,
                                                 juce::Colours::blue, 37, 23, false));
        g.fillEllipse (2, 2, 33, 19);
        return image;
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
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto expected = juce::ImageFileFormat::loadFrom (c.bytes.getData(), c.bytes.getSize());
        const auto decoded = decodeImage (c.bytes);
        ASSERT_TRUE (expected.isValid());
        ASSERT_EQ (decoded.getFormat(), expected.getFormat());
        ASSERT_EQ (decoded.getBounds(), expected.getBounds());

        for (int y = 0; y < expected.getHeight(); ++y)
            for (int x = 0; x < expected.getWidth(); ++x)
                ASSERT_EQ (decoded.getPixelAt (x, y).getARGB(), expected.getPixelAt (x, y).getARGB()) << x << ", " << y;
    }
}

} // namespace trevix::test
