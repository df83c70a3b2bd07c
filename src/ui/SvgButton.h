#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace trevix
{

/** An icon button: fills the outline of an embedded SVG icon, scaled to fit
    and centred, in one colour per state. A second icon may stand in while
    the button is toggled on. Every colour is transparent until setColours.
*/
class SvgButton : public juce::Button
{
public:
    SvgButton (const char* svgData, int svgDataSize);
    SvgButton (const char* svgData, int svgDataSize, const char* toggledSvgData, int toggledSvgDataSize);

    /** The down colour is also the toggled-on colour. Does not repaint. */
    void setColours (juce::Colour normal, juce::Colour over, juce::Colour down, juce::Colour disabled);

    /** The outline of every shape in the SVG as one path (non-zero winding);
        empty when the data is not SVG.
    */
    static juce::Path outlineOf (const char* svgData, int svgDataSize);

    const juce::Path& getNormalPath() const noexcept      { return normalPath; }
    const juce::Path& getToggledPath() const noexcept     { return toggledPath; }

    void mouseDown (const juce::MouseEvent&) override;
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void resized() override {}

private:
    static juce::Path iconOutline (const char* svgData, int svgDataSize);

    juce::Path normalPath;
    juce::Path toggledPath;
    juce::Colour normalColour;
    juce::Colour overColour;
    juce::Colour downColour;
    juce::Colour disabledColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SvgButton)
};

} // namespace trevix
