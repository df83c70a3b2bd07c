// Advanced Output setup files: readHostScreens and readHostCompositionSize.
#include "FuzzSupport.h"
#include "setup/AdvancedOutputReader.h"

using namespace trevix;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const auto file = trevix::fuzz::getFuzzHome().getChildFile ("setup.xml");
    trevix::fuzz::writeInput (file, data, size);

    // Every slice's orientations and rectangles must be finite before it and its screen are turned
    // into value trees, which runs that conversion on whatever the reader produced.
    for (auto& screen : readHostScreens (file))
    {
        for (auto& slice : screen.slices)
        {
            trevix::fuzz::checkFinite (slice.inputOrientation);
            trevix::fuzz::checkFinite (slice.outputOrientation);
            trevix::fuzz::checkFinite (slice.inputRect);
            trevix::fuzz::checkFinite (slice.mask);
            trevix::fuzz::checkFinite (slice.outputRect);
            trevix::fuzz::checkFinite (slice.outputContour);
            slice.toValueTree();
        }

        screen.toValueTree();
    }

    // The composition size is read from the same file as a separate path; its result is not
    // checked.
    readHostCompositionSize (file);
    return 0;
}
