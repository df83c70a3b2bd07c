#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <optional>

namespace trevix
{

/** Brings the host's output setup into a document's "screens" node: the first
    import and the re-import after the host changed its files.
*/
namespace SetupImport
{
    /** The setup file the document's screens came from. A document that
        holds screens keeps them and answers the file it names (a default File
        when that is no absolute path). An empty one imports the setup of the
        one host found, or of the source the host chooser picks when there are
        several, and answers the file read. Nothing when there was nothing to
        import or the chooser was cancelled.
    */
    std::optional<juce::File> loadInto (juce::ValueTree screensNode);

    /** Replaces the screens by the host's current setup when that is the
        imported file or shares a screen id with it; screens the user switched
        off stay off. False, changing nothing, when the change does not concern
        the document or the file does not parse (the host may still be writing it).
    */
    bool reimportInto (juce::ValueTree screensNode);
}

} // namespace trevix
