#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

namespace trevix
{

/** One movable line of the grid overlay: a band 32 px wide that takes the
    mouse, with a dashed line along its centre. It moves only across its own
    direction.
*/
class GridBorderComponent : public juce::Component
{
public:
    GridBorderComponent (int position, bool isVertical);

    /** Called after every drag step. */
    std::function<void()> onMoved;

    /** Called when the mouse enters the line, and when it is highlighted. */
    std::function<void()> onHover;

    /** Called once per drag, at the first step with Alt held, before the line moves. */
    std::function<void (bool vertical)> onDuplicate;

    /** Highlights the line (and then calls onHover) or not. */
    void setHighlighted (bool shouldBeHighlighted);

    /** The same without onHover, for the owner's own selection. */
    void showHighlight (bool shouldBeHighlighted);
    bool isHighlighted() const noexcept     { return highlighted; }
    bool isVertical() const noexcept        { return vertical; }

    /** The line's position in its parent: the centre of its band. */
    int getCentre() const noexcept;

    /** The colour the dashes are drawn in. */
    juce::Colour getLineColour() const;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override {}
    void paint (juce::Graphics&) override;
    void resized() override {}

    static constexpr int thickness = 32;

private:
    juce::ComponentDragger dragger;
    bool vertical;
    juce::Point<int> downPosition;
    bool highlighted = false;
    bool duplicated = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridBorderComponent)
};

} // namespace trevix
