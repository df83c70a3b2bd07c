#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace trevix
{

/** A rounded, translucent frame around one child, a margin wide on every
    side; it follows the child's size.
*/
class OutlineComponent : public juce::Component
{
public:
    explicit OutlineComponent (int marginToUse = 10);

    /** Deletes the previous content and frames this one. */
    void setContent (std::unique_ptr<juce::Component> newContent);
    juce::Component* getContent() const noexcept        { return content.get(); }

    void paint (juce::Graphics&) override;
    void resized() override;
    void childBoundsChanged (juce::Component*) override;

private:
    int margin;
    std::unique_ptr<juce::Component> content;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutlineComponent)
};

} // namespace trevix
