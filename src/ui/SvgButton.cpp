#include "ui/SvgButton.h"
#include "ui/KeyFocus.h"

namespace trevix
{

namespace
{
    // Keeps proportions and centres both ways; nothing to fit without a size.
    juce::AffineTransform fitTransform (const juce::Path& path, int w, int h)
    {
        const auto b = path.getBounds();

        if (w <= 0 || h <= 0 || b.getWidth() <= 0.0f || b.getHeight() <= 0.0f)
            return {};

        return path.getTransformToScaleToFit (0.0f, 0.0f, (float) w, (float) h, true, juce::Justification::centred);
    }

    std::unique_ptr<juce::Drawable> parseIcon (const char* svgData, int svgDataSize)
    {
        if (svgData == nullptr || svgDataSize <= 0)
            return {};

        return juce::Drawable::createFromImageData (svgData, (size_t) svgDataSize);
    }
}

SvgButton::SvgButton (const char* svgData, int svgDataSize)
    : juce::Button (juce::String()),
      normalPath (iconOutline (svgData, svgDataSize))
{
    // A click leaves the keyboard focus with the component that holds the
    // editor's keys (the nearest parent that wants it), so Return never
    // clicks an icon by surprise. JUCE would leave it in a text field of the
    // same parent, or give it to the parent's first focusable child.
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
}

void SvgButton::mouseDown (const juce::MouseEvent& e)
{
    // For a text field being edited this is a click elsewhere: it commits
    // before the button acts.
    if (isEnabled())
        focusNearestKeyHolder (*this);

    juce::Button::mouseDown (e);
}

SvgButton::SvgButton (const char* svgData, int svgDataSize, const char* toggledSvgData, int toggledSvgDataSize)
    : SvgButton (svgData, svgDataSize)
{
    toggledPath = iconOutline (toggledSvgData, toggledSvgDataSize);
}

void SvgButton::setColours (juce::Colour normal, juce::Colour over, juce::Colour down, juce::Colour disabled)
{
    normalColour = normal;
    overColour = over;
    downColour = down;
    disabledColour = disabled;
}

juce::Path SvgButton::outlineOf (const char* svgData, int svgDataSize)
{
    if (auto drawable = parseIcon (svgData, svgDataSize))
        return drawable->getOutlineAsPath();

    return {};
}

juce::Path SvgButton::iconOutline (const char* svgData, int svgDataSize)
{
    auto drawable = parseIcon (svgData, svgDataSize);

    // Only embedded icons come here; one that is missing or does not parse is a build fault.
    jassert (drawable != nullptr);

    return drawable != nullptr ? drawable->getOutlineAsPath() : juce::Path();
}

void SvgButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto toggled = getToggleState();
    auto path = (toggled && ! toggledPath.isEmpty()) ? toggledPath : normalPath;

    auto colour = normalColour;

    if (! isEnabled())
        colour = disabledColour;
    else if (shouldDrawButtonAsDown || toggled)
        colour = downColour;
    else if (shouldDrawButtonAsHighlighted)
        colour = overColour;

    g.setColour (colour);
    g.fillPath (path, fitTransform (path, getWidth(), getHeight()));
}

} // namespace trevix
