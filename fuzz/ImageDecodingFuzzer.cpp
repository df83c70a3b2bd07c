// The logo's decoder: any bytes, as read from the logo folder.
#include "FuzzSupport.h"
#include "setup/ImageDecoding.h"
#include "setup/MapExport.h"

#include <cstdlib>

using namespace trevix;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto image = decodeImage (juce::MemoryBlock (data, size));

    if (image.isValid() && ! isDrawableMapSize ({ image.getWidth(), image.getHeight() }))
        abort();

    return 0;
}
