#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace trevix
{

/** A button whose toggle state flips on a click, and where one press-and-drag
    flips every sibling MultiDragButton the mouse passes over.
*/
class MultiDragButton : public juce::Button
{
public:
    MultiDragButton();

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    // Only ever compared, never followed: the button the current drag flipped last.
    MultiDragButton* lastToggled = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiDragButton)
};

} // namespace trevix
