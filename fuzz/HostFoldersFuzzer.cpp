// The host's preferences file, as findHostSetupFile reads it, and the preset it names.
#include "FuzzSupport.h"
#include "setup/AdvancedOutputReader.h"
#include "setup/HostFolders.h"

using namespace trevix;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    trevix::fuzz::getFuzzHome();
    static const auto host = getHostFolder (7);
    static const auto preferences = host.getChildFile ("Preferences/AdvancedOutput.xml");
    trevix::fuzz::writeInput (preferences, data, size);

    readHostScreens (findHostSetupFile (host));
    detectHostVersion();
    return 0;
}
