#pragma once

#include "base/Screen.h"

#include <optional>

namespace trevix
{

/** The screens of a document as records, kept until its "screens" node changes.

    Views ask for the screens on every repaint; converting the tree each time is
    too slow for large setups.
*/
class ScreensCache : private juce::ValueTree::Listener
{
public:
    ScreensCache() = default;
    ~ScreensCache() override;

    /** The records of the root's "screens" children, in order. Valid until the
        next change of "screens" or the next call with another root.
    */
    const juce::Array<Screen>& get (const juce::ValueTree& root);

    /** The number of slices of every screen, as of the last get(). */
    int getTotalSliceCount() const noexcept     { return totalSliceCount; }

private:
    void listenTo (const juce::ValueTree& root);
    void invalidateIfAffected (const juce::ValueTree& changed);

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override;
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override;
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override;
    void valueTreeRedirected (juce::ValueTree&) override;

    juce::ValueTree listenedTree;
    std::optional<juce::Array<Screen>> screens;
    int totalSliceCount = 0;

    JUCE_DECLARE_NON_COPYABLE (ScreensCache)
};

} // namespace trevix
