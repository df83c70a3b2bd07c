/*
 * Gives JUCE's standard widgets a flat, rounded look in the palette's blues and orange, with all
 * text in the embedded Segoe UI bold face. The face is fetched once in the constructor, and every
 * text-drawing method derives its font from it, mostly through getFittedFont, which scales the
 * font with the component's height. Each override replaces one LookAndFeel_V4 drawing hook and
 * otherwise leaves the V4 behaviour in place. Colours come from the colour scheme and the
 * PopupMenu entries set in the constructor, or from each component's own colour IDs.
 */
#include "ui/FlatLookAndFeel.h"
#include "ui/EmbeddedFonts.h"
#include "ui/Palette.h"

namespace trevix
{

using juce::Colour;
using juce::Font;
using juce::Graphics;
using juce::Justification;
using juce::Path;
using juce::PathStrokeType;
using juce::Point;
using juce::Rectangle;

// The font comes from the EmbeddedFonts cache, not from a lookup by name, so building this object
// makes the typeface and belongs after static initialisation.
FlatLookAndFeel::FlatLookAndFeel()
    : font (EmbeddedFonts::get (EmbeddedFonts::Face::segoeUiBold))
{
    // The nine colours follow the order of LookAndFeel_V4's colour scheme entries, as the trailing
    // comments name them.
    setColourScheme ({ Palette::darkBlue,     // windowBackground
                       Palette::midBlue,      // widgetBackground
                       Palette::lightBlue,    // menuBackground
                       Palette::darkBlue,     // outline
                       Palette::paleBlue,     // defaultText
                       Palette::lightBlue,    // defaultFill
                       Palette::midBlue,      // highlightedText
                       Palette::orange,       // highlightedFill
                       Palette::paleBlue });  // menuText

    // These are set after the scheme so that they replace the popup highlight colours that
    // setColourScheme assigned.
    setColour (juce::PopupMenu::highlightedBackgroundColourId, Palette::lightBlue);
    setColour (juce::PopupMenu::highlightedTextColourId, Palette::midBlue);
}

Font FlatLookAndFeel::getFittedFont (int componentHeight) const
{
    // The font is half the component's height, capped at 20: a 30-pixel button gets 15, and a
    // 50-pixel one gets 20.
    return font.withHeight (juce::jmin (0.5f * (float) componentHeight, 20.0f));
}

//==============================================================================
Path FlatLookAndFeel::getTickShape (float height)
{
    // A dot rather than a check mark, in toggle buttons and menus alike.
    Path p;
    // The shape is drawn in a square of the given height, and callers scale it to fit, so only its
    // round shape matters.
    p.addEllipse (0.0f, 0.0f, height, height);
    return p;
}

//==============================================================================
void FlatLookAndFeel::drawButtonBackground (Graphics& g, juce::Button& button, const Colour& backgroundColour,
                                            bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // Colour precedence: the given background when enabled, the button's own colour when disabled,
    // then the on colour when down or toggled. The saturation boost for hover or focus is applied
    // last, to whichever colour was chosen.
    auto c = button.isEnabled() ? backgroundColour
                                : button.findColour (juce::TextButton::buttonColourId);

    if (shouldDrawButtonAsDown || button.getToggleState())
        c = button.findColour (juce::TextButton::buttonOnColourId);

    if (shouldDrawButtonAsHighlighted || button.hasKeyboardFocus (true))
        c = c.withMultipliedSaturation (1.3f);

    // One pixel comes off each size and the fill is offset by half a pixel, so the edges land on
    // pixel centres; a radius of half the height makes the ends fully round.
    const auto w = (float) juce::jmax (button.getWidth() - 1, 0);
    const auto h = (float) juce::jmax (button.getHeight() - 1, 0);

    g.setColour (c);
    g.fillRoundedRectangle (0.5f, 0.5f, w, h, 0.5f * h);
}

Font FlatLookAndFeel::getTextButtonFont (juce::TextButton& button, int)
{
    return getFittedFont (button.getHeight());
}

void FlatLookAndFeel::drawButtonText (Graphics& g, juce::TextButton& button, bool, bool shouldDrawButtonAsDown)
{
    const auto w = button.getWidth();
    const auto h = button.getHeight();
    const auto textFont = getFittedFont (h);

    // Text of a down or toggled button uses the on colour at full alpha; only the off colour is
    // dimmed to half alpha when the button is disabled.
    const auto colour = (shouldDrawButtonAsDown || button.getToggleState())
                            ? button.findColour (juce::TextButton::textColourOnId)
                            : button.findColour (juce::TextButton::textColourOffId)
                                  .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f);

    g.setFont (textFont);
    g.setColour (colour);

    // The vertical inset is 30% of the height, at most 4: a 10-pixel button gets 3, and a 30-pixel
    // one gets 4.
    const auto yIndent = juce::jmin (4, juce::roundToInt (0.3f * (float) h));
    const auto cornerSize = juce::jmin (w, h) / 2;
    const auto fontHeight = juce::roundToInt (0.6f * textFont.getHeight());
    // A side joined to a neighbour has no rounded end to clear, so its indent is smaller, and no
    // indent exceeds 60% of the font height. For a 30 by 100 button with its 15-pixel font: corner
    // 15, font height 9, a free side min(9, 2 + 7) = 9, a joined side min(9, 2 + 3) = 5.
    const auto leftIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const auto rightIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
    const auto textWidth = w - leftIndent - rightIndent;

    // A button too narrow for both indents draws no text; otherwise up to two lines are fitted.
    if (textWidth > 0)
        g.drawFittedText (button.getButtonText(), leftIndent, yIndent, textWidth, h - 2 * yIndent,
                          Justification::centred, 2);
}

//==============================================================================
void FlatLookAndFeel::fillTextEditorBackground (Graphics& g, int, int height, juce::TextEditor& editor)
{
    g.setColour (editor.findColour (juce::TextEditor::backgroundColourId));
    // The fill covers the editor's full bounds, and the passed height sets the corner radius so
    // the ends come out round.
    g.fillRoundedRectangle (0.0f, 0.0f, (float) editor.getWidth(), (float) editor.getHeight(), 0.5f * (float) height);
}

void FlatLookAndFeel::drawTextEditorOutline (Graphics& g, int width, int height, juce::TextEditor& editor)
{
    g.setColour (editor.findColour (juce::TextEditor::outlineColourId));
    g.drawRect (0, 0, width, height);
}

//==============================================================================
void FlatLookAndFeel::drawPopupMenuBackground (Graphics& g, int width, int height)
{
    // Menus use the window background colour, which the scheme sets to dark blue, not the scheme's
    // menu background entry.
    g.setColour (findColour (juce::ResizableWindow::backgroundColourId));
    g.fillRect (0, 0, width, height);
}

void FlatLookAndFeel::drawPopupMenuItem (Graphics& g, const Rectangle<int>& area,
                                         bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                                         bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText,
                                         const juce::Drawable* icon, const Colour* textColour)
{
    if (isSeparator)
    {
        // A separator is a one-pixel line at 30% alpha across the middle of the item, inset 5
        // pixels on each side.
        auto r = area.reduced (5, 0);
        r.removeFromTop (juce::roundToInt (0.5f * (float) r.getHeight() - 0.5f));

        g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha (0.3f));
        g.fillRect (r.removeFromTop (1));
        return;
    }

    // An explicit item colour replaces the menu text colour, but not on a highlighted active item,
    // where the highlight text colour is used instead.
    const auto base = textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId);
    auto r = area.reduced (1);

    if (isActive && isHighlighted)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
        g.setColour (findColour (juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour (base.withMultipliedAlpha (isActive ? 1.0f : 0.5f));
    }

    // The horizontal inset is a twentieth of the item width, up to 5 pixels.
    r.reduce (juce::jmin (5, area.getWidth() / 20), 0);

    auto itemFont = getPopupMenuFont();
    // The font height is capped so that the row has 30% spare: a row 26 pixels high after the
    // 1-pixel inset allows 20, so the 20-point menu font is kept, while a 20-pixel row cuts it to
    // about 15.4.
    const auto maxFontHeight = (float) r.getHeight() / 1.3f;

    if (itemFont.getHeight() > maxFontHeight)
        itemFont.setHeight (maxFontHeight);

    g.setFont (itemFont);

    // This column is reserved on every item, so text lines up whether or not the item has an icon
    // or tick; an icon adds a further half-height gap.
    auto iconArea = r.removeFromLeft (juce::roundToInt (maxFontHeight)).toFloat();

    if (icon != nullptr)
    {
        icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
        r.removeFromLeft (juce::roundToInt (0.5f * maxFontHeight));
    }
    else if (isTicked)
    {
        // The unit-sized dot is scaled into the middle third of the icon column's width with its
        // proportions kept, so it stays round.
        const auto tick = getTickShape (1.0f);
        g.fillPath (tick, tick.getTransformToScaleToFit (iconArea.reduced (iconArea.getWidth() / 3.0f, 0.0f), true));
    }

    if (hasSubMenu)
    {
        // The arrow is sized from the unscaled menu font's ascent, not from the capped item font,
        // and its width is taken from the right end of the text area.
        const auto arrowH = 0.6f * getPopupMenuFont().getAscent();
        const auto x = (float) r.removeFromRight ((int) arrowH).getX();
        const auto halfH = (float) r.getCentreY();

        Path arrow;
        arrow.startNewSubPath (x, halfH - 0.5f * arrowH);
        arrow.lineTo (x + 0.6f * arrowH, halfH);
        arrow.lineTo (x, halfH + 0.5f * arrowH);
        g.strokePath (arrow, PathStrokeType (2.0f));
    }

    // A 3-pixel gap separates the text from the right edge or the submenu arrow; the shortcut is
    // drawn right-aligned in the same area as the item text.
    r.removeFromRight (3);
    g.drawFittedText (text, r, Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        auto shortcutFont = itemFont;
        // Shortcut text is three-quarters the item font's height and slightly narrowed.
        shortcutFont.setHeight (0.75f * shortcutFont.getHeight());
        shortcutFont.setHorizontalScale (0.95f);
        g.setFont (shortcutFont);
        g.drawText (shortcutKeyText, r, Justification::centredRight, true);
    }
}

Font FlatLookAndFeel::getPopupMenuFont()
{
    // The menu font is fixed at 20 whatever the item size; drawPopupMenuItem shrinks it for short
    // rows.
    return font.withHeight (20.0f);
}

//==============================================================================
void FlatLookAndFeel::drawComboBox (Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    // The radius is half the height in integers, so odd heights round down.
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, (float) (height / 2));

    const auto cy = (float) (height / 2);

    Path arrow;
    // The chevron has a fixed size, 9 pixels wide and 5 tall, drawn 13 to 22 pixels in from the
    // right edge whatever the size of the box.
    arrow.startNewSubPath ((float) width - 22.0f, cy - 2.0f);
    arrow.lineTo ((float) width - 18.0f, cy + 3.0f);
    arrow.lineTo ((float) width - 13.0f, cy - 2.0f);

    // The arrow uses the outline colour, faded to 20% alpha when the box is disabled.
    g.setColour (box.findColour (juce::ComboBox::outlineColourId).withAlpha (box.isEnabled() ? 0.9f : 0.2f));
    g.strokePath (arrow, PathStrokeType (2.0f));
}

void FlatLookAndFeel::drawComboBoxTextWhenNothingSelected (Graphics& g, juce::ComboBox& box, juce::Label& label)
{
    const auto labelFont = label.getLookAndFeel().getLabelFont (label);
    const auto area = label.getBorderSize().subtractedFrom (label.getLocalBounds());

    g.setColour (box.findColour (juce::ComboBox::textColourId).withMultipliedAlpha (0.5f));
    g.setFont (labelFont);
    // As many lines as the label's inner height holds at its font height, at least one.
    g.drawFittedText (box.getTextWhenNothingSelected(), area, Justification::centred,
                      juce::jmax (1, (int) ((float) area.getHeight() / labelFont.getHeight())),
                      label.getMinimumHorizontalScale());
}

//==============================================================================
void FlatLookAndFeel::drawLabel (Graphics& g, juce::Label& label)
{
    const auto h = label.getHeight();
    const auto bounds = label.getLocalBounds();

    g.setColour (label.findColour (juce::Label::backgroundColourId));
    // The background is drawn even while the label is being edited, so the editor sits on the
    // rounded fill; the text is skipped then because the editor shows it.
    g.fillRoundedRectangle (bounds.toFloat(), 0.5f * (float) h);

    if (label.isBeingEdited())
        return;

    const auto textFont = getFittedFont (h);

    g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (label.isEnabled() ? 1.0f : 0.5f));
    g.setFont (textFont);
    // The line count is the label height over the font height, truncated: a 30-pixel label with
    // its 15-pixel font allows 2, and a 60-pixel label, whose font stops at 20, allows 3. A
    // minimum horizontal scale of 1.0 means text is never squashed.
    g.drawFittedText (label.getText(), bounds, label.getJustificationType(),
                      (int) ((float) h / textFont.getHeight()), 1.0f);
}

Font FlatLookAndFeel::getLabelFont (juce::Label& label)
{
    return getFittedFont (label.getHeight());
}

//==============================================================================
void FlatLookAndFeel::drawLinearSlider (Graphics& g, int x, int y, int width, int height,
                                        float sliderPos, float minSliderPos, float maxSliderPos,
                                        juce::Slider::SliderStyle style, juce::Slider& slider)
{
    const auto fx = (float) x, fy = (float) y, fw = (float) width, fh = (float) height;
    const auto horizontal = slider.isHorizontal();

    // Bar styles fill from the slider's start to the current position and draw nothing else; a
    // vertical bar fills from the position down to the bottom.
    if (slider.isBar())
    {
        g.setColour (slider.findColour (juce::Slider::trackColourId));
        g.fillRect (horizontal ? Rectangle<float> (fx, fy + 0.5f, sliderPos - fx, fh - 1.0f)
                               : Rectangle<float> (fx + 0.5f, sliderPos, fw - 1.0f, fy + fh - sliderPos));
        return;
    }

    using Style = juce::Slider::SliderStyle;
    const auto isTwoVal = style == Style::TwoValueHorizontal || style == Style::TwoValueVertical;
    const auto isThreeVal = style == Style::ThreeValueHorizontal || style == Style::ThreeValueVertical;

    // The track is at most 6 pixels thick, or a quarter of the slider's cross-axis size if that is
    // smaller.
    const auto trackWidth = juce::jmin (6.0f, 0.25f * (horizontal ? fh : fw));
    const PathStrokeType trackStroke (trackWidth, PathStrokeType::curved, PathStrokeType::rounded);

    // Horizontal tracks run left to right along the vertical middle; vertical tracks run bottom to
    // top along the horizontal middle, so the value line grows upward from the bottom.
    const Point<float> start (horizontal ? fx : fx + 0.5f * fw, horizontal ? fy + 0.5f * fh : fy + fh);
    const Point<float> end (horizontal ? fx + fw : start.x, horizontal ? start.y : fy);

    Path track;
    track.startNewSubPath (start);
    track.lineTo (end);
    g.setColour (findColour (juce::Slider::trackColourId));
    g.strokePath (track, trackStroke);

    // Points on the track's axis; two- and three-value styles measure across from the slider's own edge.
    const auto onAxis = [&] (float pos, float across)
    {
        return horizontal ? Point<float> (pos, across) : Point<float> (across, pos);
    };

    Point<float> minPoint, maxPoint, thumbPoint;

    if (isTwoVal || isThreeVal)
    {
        const auto across = 0.5f * (horizontal ? fh : fw);
        minPoint = onAxis (minSliderPos, across);
        maxPoint = onAxis (maxSliderPos, across);
        thumbPoint = onAxis (sliderPos, across);
    }
    else
    {
        minPoint = start;
        // Single-value styles draw the value line from the start of the track to the thumb.
        maxPoint = thumbPoint = onAxis (sliderPos, horizontal ? fy + 0.5f * fh : fx + 0.5f * fw);
    }

    Path value;
    value.startNewSubPath (minPoint);
    // Three-value styles draw the value line from the minimum to the middle thumb; two-value
    // styles span minimum to maximum.
    value.lineTo (isThreeVal ? thumbPoint : maxPoint);
    g.setColour (findColour (juce::Slider::textBoxTextColourId));
    g.strokePath (value, trackStroke);

    if (! isTwoVal)
    {
        // The value from getSliderThumbRadius is used as the full width of the circle.
        const auto thumbWidth = (float) getSliderThumbRadius (slider);
        g.setColour (findColour (juce::Slider::trackColourId));
        // Two-value styles get no round thumb, only the two pointers below.
        g.fillEllipse (Rectangle<float> (thumbWidth, thumbWidth).withCentre (thumbPoint));
    }

    if (isTwoVal || isThreeVal)
    {
        const auto sr = juce::jmin (trackWidth, 0.4f * (horizontal ? fh : fw));
        const auto pointerColour = slider.findColour (juce::Slider::thumbColourId);
        const auto size = 2.0f * trackWidth;

        if (horizontal)
        {
            // Horizontal pointers sit above the track's middle for the minimum and below it for
            // the maximum, clamped to stay inside the slider; the last argument is drawPointer's
            // direction.
            drawPointer (g, minSliderPos - sr, juce::jmax (0.0f, fy + 0.5f * fh - size), size, pointerColour, 2);
            drawPointer (g, maxSliderPos - trackWidth, juce::jmin (fy + fh - size, fy + 0.5f * fh), size, pointerColour, 4);
        }
        else
        {
            drawPointer (g, juce::jmax (0.0f, fx + 0.5f * fw - size), minSliderPos - trackWidth, size, pointerColour, 1);
            drawPointer (g, juce::jmin (fx + fw - size, fx + 0.5f * fw), maxSliderPos - sr, size, pointerColour, 3);
        }
    }
}

} // namespace trevix
