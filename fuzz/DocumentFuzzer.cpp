// The document load path: FileLess::readDocument, then the screens as the model reads them back.
#include "FuzzSupport.h"
#include "model/FileLess.h"
#include "base/Identifiers.h"
#include "base/Screen.h"

#include <juce_events/juce_events.h>

using namespace trevix;

namespace
{
    struct DocumentLoader
    {
        juce::ScopedJuceInitialiser_GUI juce;
        FileLess fileLess { oldestDocumentFormatVersion };
    };

    FileLess& getFileLess()
    {
        trevix::fuzz::getFuzzHome();

        // Never destroyed: libFuzzer leaves through exit(), after JUCE's own statics are gone.
        static auto* loader = std::make_unique<DocumentLoader>().release();
        return loader->fileLess;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& fileLess = getFileLess();
    static const auto file = trevix::fuzz::getFuzzHome().getChildFile ("document.xml");
    trevix::fuzz::writeInput (file, data, size);

    auto tree = fileLess.readDocument (file);

    for (auto screen : tree.getChildWithName (ModelIdentifiers::screens))
        Screen::fromValueTree (screen).toValueTree();

    return 0;
}
