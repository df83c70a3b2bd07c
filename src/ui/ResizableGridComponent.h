#pragma once

#include "model/SequenceModel.h"
#include "ui/GridBorderComponent.h"

namespace trevix
{

/** The grid of the current sequence as movable lines over the preview, shown
    in grid mode. Every change of the lines goes to the model at once; the
    lines are rebuilt when the sequence or its grid changes elsewhere.
*/
class ResizableGridComponent : public UpdateableComponent,
                               public juce::Component,
                               public juce::KeyListener
{
public:
    ResizableGridComponent();

    /** Makes a line at a position of this component's own space and adds it
        to the vertical or horizontal lines.
    */
    GridBorderComponent* addBorder (int position, bool vertical);

    void selectBorder (GridBorderComponent* border);
    GridBorderComponent* getSelectedBorder() const noexcept     { return selected; }

    /** Fits this component around the lines, gives them their length and,
        with commit, reports their centres to the model, sorted.
    */
    void bordersChanged (bool commit);

    /** Replaces the lines with these canvas positions; both lists empty keeps the present lines. */
    void rebuildBorders (const GridLines& lines);

    const juce::OwnedArray<GridBorderComponent>& getXBorders() const noexcept  { return xBorders; }
    const juce::OwnedArray<GridBorderComponent>& getYBorders() const noexcept  { return yBorders; }

    void sequenceChanged() override;

    using juce::Component::keyPressed;
    bool keyPressed (const juce::KeyPress&, juce::Component* originatingComponent) override;

    void paint (juce::Graphics&) override {}
    void resized() override {}
    void mouseMove (const juce::MouseEvent&) override {}
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    juce::OwnedArray<GridBorderComponent> xBorders, yBorders;
    GridBorderComponent* selected = nullptr;
    bool selfChange = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResizableGridComponent)
};

} // namespace trevix
