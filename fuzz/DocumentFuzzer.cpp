// The document load path: FileLess::readDocument, then the screens as the model reads them back.
// Beside it, the document's own reader and writer against JUCE's: the same tree, the same bytes.
#include "FuzzSupport.h"
#include "base/DocumentText.h"
#include "base/Identifiers.h"
#include "base/SafeXml.h"
#include "base/Screen.h"
#include "model/FileLess.h"

#include <juce_events/juce_events.h>

using namespace trevix;

namespace
{
    // Members are built in declaration order, so JUCE's GUI initialiser is set up before the
    // FileLess is constructed.
    struct DocumentLoader
    {
        juce::ScopedJuceInitialiser_GUI juce;
        FileLess fileLess { oldestDocumentFormatVersion };
    };

    FileLess& getFileLess()
    {
        // Called first, so HOME already points at the temporary folder when the loader and its
        // FileLess are built on the first call.
        trevix::fuzz::getFuzzHome();

        // Never destroyed: libFuzzer leaves through exit(), after JUCE's own statics are gone.
        static auto* loader = std::make_unique<DocumentLoader>().release();
        return loader->fileLess;
    }

    // Properties are compared by position, not looked up by name, so the same properties in
    // another order count as different; every value must be a string on both sides.
    bool sameTree (const juce::ValueTree& a, const juce::ValueTree& b)
    {
        if (a.getType() != b.getType() || a.getNumProperties() != b.getNumProperties()
            || a.getNumChildren() != b.getNumChildren())
            return false;

        for (int i = 0; i < a.getNumProperties(); ++i)
        {
            const auto name = a.getPropertyName (i);

            if (name != b.getPropertyName (i) || ! a[name].isString() || ! b[name].isString()
                || a[name].toString() != b[name].toString())
                return false;
        }

        for (int i = 0; i < a.getNumChildren(); ++i)
            if (! sameTree (a.getChild (i), b.getChild (i)))
                return false;

        return true;
    }

    void compareWithJuce (const uint8_t* data, size_t size)
    {
        const auto text = juce::String::createStringFromData (data, (int) size);
        const auto plain = DocumentText::parsePlain (text);

        // Text the document reader rejects is skipped; only accepted text must match JUCE.
        if (! plain.isValid())
            return;

        const auto xml = SafeXml::parseText (text);

        // Accepted text must also parse with JUCE into an equal tree; abort() makes libFuzzer
        // report the input as a crash.
        if (xml == nullptr || ! sameTree (plain, juce::ValueTree::fromXml (*xml)))
            abort();

        juce::MemoryBlock ours;
        juce::MemoryOutputStream theirs;
        // JUCE's output of the same tree, with default options, is the reference:
        // DocumentText::write must succeed and give the same bytes.
        plain.createXml()->writeTo (theirs, {});

        if (! DocumentText::write (plain, ours) || ours != theirs.getMemoryBlock())
            abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& fileLess = getFileLess();
    static const auto file = trevix::fuzz::getFuzzHome().getChildFile ("document.xml");
    trevix::fuzz::writeInput (file, data, size);

    compareWithJuce (data, size);
    auto tree = fileLess.readDocument (file);

    // Each screen goes through fromValueTree and back; the results are dropped, and only a crash
    // or abort inside them matters.
    for (auto screen : tree.getChildWithName (ModelIdentifiers::screens))
        Screen::fromValueTree (screen).toValueTree();

    return 0;
}
