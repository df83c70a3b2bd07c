/*
 * Builds a modal message window and reports which of its buttons was pressed. Each button's click
 * goes through buttonClicked to answerWith, which keeps only the first answer and ends the modal
 * state with the button's index. resized stacks the title, the scrolling message and a bar of
 * buttons placed from the right. MessageLabel breaks over-wide words itself, then measures and
 * paints with one TextLayout.
 */
#include "ui/DialogComponent.h"

namespace trevix
{

DialogComponent::DialogComponent (const juce::String& title, const juce::String& message,
                                  const juce::StringArray& buttonTexts)
{
    // The look-and-feel is set before any button is added, so every button picks up the flat
    // style.
    setLookAndFeel (&buttonLookAndFeel);

    titleLabel.setText (title, juce::dontSendNotification);
    titleLabel.setFont (juce::Font ("Verdana", 36.0f, juce::Font::bold));
    addAndMakeVisible (titleLabel);

    messageLabel.setText (message, juce::dontSendNotification);
    messageLabel.setFont (juce::Font ("Verdana", 24.0f, juce::Font::plain));
    messageLabel.setMinimumHorizontalScale (1.0f);
    messageLabel.setJustificationType (juce::Justification::topLeft);
    // The viewport gets the member label without taking ownership of it.
    messageViewport.setViewedComponent (&messageLabel, false);
    addAndMakeVisible (messageViewport);

    for (int i = 0; i < buttonTexts.size(); ++i)
    {
        auto* button = buttons.add (std::make_unique<juce::TextButton> (buttonTexts[i]));

        // The first button, and any button whose text repeats the first one's, keeps all its
        // edges; every other button joins its right edge to the button placed to its right.
        if (buttonTexts.indexOf (buttonTexts[i]) != 0)
            button->setConnectedEdges (juce::Button::ConnectedOnRight);

        button->addListener (this);
        addAndMakeVisible (button);
    }

    setSize (800, 450);
    addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar
                  | juce::ComponentPeer::windowIsTemporary
                  | juce::ComponentPeer::windowHasDropShadow);
    setCentreRelative (0.5f, 0.5f);
}

DialogComponent::~DialogComponent()
{
    // The component's reference is cleared before the member look-and-feel it points to is
    // destroyed.
    setLookAndFeel (nullptr);
}

void DialogComponent::setColours (juce::Colour accent, juce::Colour secondary, juce::Colour text)
{
    accentColour = accent;
    secondaryColour = secondary;
    textColour = text;

    titleLabel.setColour (juce::Label::textColourId, secondary.withSaturation (0.75f));
    messageLabel.setColour (juce::Label::textColourId, text);
    messageViewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, secondary);
    repaint();
}

void DialogComponent::answerWith (int result)
{
    if (answer.has_value())
        return;

    answer = result;
    exitModalState (result);
}

void DialogComponent::buttonClicked (juce::Button* button)
{
    // A button missing from the array would report -1.
    answerWith (buttons.indexOf (dynamic_cast<juce::TextButton*> (button)));
}

void DialogComponent::paint (juce::Graphics& g)
{
    g.fillAll (accentColour.withBrightness (0.5f).withSaturation (0.95f));

    // The line marks the top of the 100-pixel button bar.
    const auto barTop = (float) (getHeight() - 100);
    g.setColour (textColour.withSaturation (0.05f));
    g.drawLine (0.0f, barTop, (float) getWidth(), barTop);
}

void DialogComponent::resized()
{
    const auto height = getHeight();
    const auto columnWidth = getColumnWidth();

    const auto titleHeight = juce::jmin (height, 100);
    titleLabel.setBounds (sideMargin, 0, columnWidth, titleHeight);

    // At 800 x 450 the title takes 100 pixels, the viewport 192 and the bar 100, giving 60-pixel
    // buttons at y 370.
    const auto viewportHeight = juce::jmin (height - titleHeight, 192);
    messageViewport.setBounds (sideMargin, titleHeight, columnWidth, viewportHeight);

    // The label stays clear of the scrollbar, and its full text height makes the viewport scroll.
    const auto labelWidth = juce::jmax (0, messageViewport.getWidth() - messageViewport.getScrollBarThickness());
    messageLabel.setBounds (0, 0, labelWidth, messageLabel.getHeightToFit (labelWidth));

    const auto barHeight = juce::jmin (height - titleHeight - viewportHeight, 100);
    const auto buttonHeight = juce::jmax (0, barHeight - 40);
    const auto buttonY = height - barHeight + 20;
    auto right = sideMargin + columnWidth;

    for (auto* button : buttons)
    {
        const auto fit = button->getLookAndFeel().getTextButtonWidthToFitText (*button, buttonHeight);
        // Buttons fill from the right edge leftward; once the column is used up, each further
        // button gets zero width.
        const auto width = juce::jlimit (0, right - sideMargin, fit);
        right -= width;
        button->setBounds (right, buttonY, width, buttonHeight);
    }
}

//==============================================================================
namespace
{
    /** The longest start of the word that fits the width; one character at least. */
    int fittingLength (const juce::String& word, const juce::Font& font, float width)
    {
        // Binary search: a prefix of length fits is treated as fitting (1 even when it does not),
        // and one of length tooLong is known to be too wide.
        int fits = 1, tooLong = word.length();

        while (tooLong - fits > 1)
        {
            const auto middle = (fits + tooLong) / 2;

            if (font.getStringWidthFloat (word.substring (0, middle)) <= width)
                fits = middle;
            else
                tooLong = middle;
        }

        return fits;
    }

    /** JUCE's text layout breaks lines only between words, and a path is one
        word: a word wider than a line goes on lines of its own, cut after the
        line's last '/' where it has one, else where the line is full.
    */
    juce::String breakLongWords (const juce::String& text, const juce::Font& font, float width)
    {
        juce::String result;
        result.preallocateBytes (text.getNumBytesAsUTF8() + 64);
        auto p = text.getCharPointer();

        // The text is copied as alternating runs of whitespace and non-whitespace, and only
        // non-whitespace runs are ever cut.
        while (! p.isEmpty())
        {
            const auto start = p;
            const bool blank = juce::CharacterFunctions::isWhitespace (*p);

            while (! p.isEmpty() && juce::CharacterFunctions::isWhitespace (*p) == blank)
                ++p;

            auto run = juce::String (start, p);

            while (! blank && run.length() > 1 && font.getStringWidthFloat (run) > width)
            {
                auto cut = fittingLength (run, font, width);
                const auto slash = run.substring (0, cut).lastIndexOfChar ('/');

                // A slash at index 0 is ignored, since cutting after it would leave one character
                // on the line; otherwise the line ends just after the slash.
                if (slash > 0)
                    cut = slash + 1;

                result << run.substring (0, cut) << '\n';
                run = run.substring (cut);
            }

            result << run;
        }

        return result;
    }
}

juce::TextLayout DialogComponent::MessageLabel::createLayout (float textWidth, juce::Colour colour) const
{
    juce::AttributedString text;
    text.setJustification (getJustificationType());
    // The words are broken with the same font and width that the layout wraps to, so each piece
    // fits on its own line.
    text.append (breakLongWords (getText(), getFont(), textWidth), getFont(), colour);

    juce::TextLayout layout;
    layout.createLayout (text, textWidth);
    return layout;
}

int DialogComponent::MessageLabel::getHeightToFit (int width) const
{
    const auto textWidth = (float) (width - getBorderSize().getLeftAndRight());
    // Only the height is wanted here, so the text colour does not matter; 10 pixels are added as
    // slack.
    return (int) createLayout (textWidth, {}).getHeight() + 10;
}

void DialogComponent::MessageLabel::paint (juce::Graphics& g)
{
    g.fillAll (findColour (backgroundColourId));

    // The border is taken off just as getHeightToFit does, so painting wraps at the width that was
    // measured.
    const auto area = getBorderSize().subtractedFrom (getLocalBounds()).toFloat();
    createLayout (area.getWidth(), findColour (textColourId)).draw (g, area);
}

} // namespace trevix
