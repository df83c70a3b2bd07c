#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace trevix
{

/** The arrows over the step row while a step is dragged: one arrow from the
    dragged step to the target, or in repeat mode a fan of fading arrows to
    every step the drop will overwrite. Takes no mouse clicks.
*/
class CopyGuideComponent : public juce::Component
{
public:
    CopyGuideComponent();

    /** Centres are the steps' horizontal centres in this component's space. */
    void showGuide (const juce::Array<int>& stepCentres, int from, int to);
    void setRepeatMode();
    void hideGuide();

    bool isRepeatMode() const noexcept              { return repeatMode; }
    const juce::Array<int>& getCentres() const noexcept     { return centres; }

    struct Arrow
    {
        int to;
        float alpha;
    };

    /** The arrows painted now, in painting order. None while either end is
        not a step of the row.
    */
    juce::Array<Arrow> getArrows() const;

    void paint (juce::Graphics&) override;
    void resized() override {}

private:
    void drawArrow (int from, int to, juce::Graphics&) const;

    juce::Array<int> centres;
    int fromStep = -1;
    int toStep = -1;
    bool repeatMode = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CopyGuideComponent)
};

} // namespace trevix
