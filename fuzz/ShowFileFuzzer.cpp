// The second host's show file: readTovraneShowFile and normaliseShowScreens.
#include "FuzzSupport.h"
#include "setup/ShowFileReader.h"
#include "setup/WindowsPaths.h"

using namespace trevix;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    trevix::fuzz::getFuzzHome();
    // The path is worked out once; readTovraneShowFile takes no argument, so the input must be
    // written where it looks.
    static const auto file = WindowsPaths::getFileWindowsWouldOpen (getTovraneShowFile());
    trevix::fuzz::writeInput (file, data, size);

    auto screens = readTovraneShowFile();

    // The reader must give at most one screen.
    if (screens.size() > 1)
        abort();

    auto size2d = normaliseShowScreens (screens);

    // Normalisation must give a size that is not negative on either axis.
    if (size2d.x < 0 || size2d.y < 0)
        abort();

    for (auto& screen : screens)
        for (auto& slice : screen.slices)
            trevix::fuzz::checkFinite (slice.inputRect);

    return 0;
}
