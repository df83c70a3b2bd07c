#include "ui/FlatTextEditor.h"
#include "ui/EmbeddedFonts.h"
#include "ui/KeyFocus.h"

namespace trevix
{

namespace
{
    constexpr float startFactor = 0.666f;
    constexpr float smallestFactorToShrink = 0.4f;
    constexpr float shrinkStep = 0.9f;
}

FlatTextEditor::FlatTextEditor (juce::Colour background, juce::Colour text)
    : backgroundColour (background),
      textColour (text),
      font (EmbeddedFonts::get (EmbeddedFonts::Face::segoeUiBold))
{
    editor.setFont (font);
    addAndMakeVisible (editor);

    // Only the pill drawn by paint shows.
    editor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
    editor.setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00000000));
    editor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0x00000000));
    editor.setColour (juce::TextEditor::textColourId, textColour);
    editor.setColour (juce::TextEditor::highlightColourId, textColour);
    editor.setColour (juce::CaretComponent::caretColourId, textColour);
    editor.setColour (juce::TextEditor::highlightedTextColourId, juce::Colour (0xfff5f5f5));

    editor.setJustification (juce::Justification::centred);
    editor.setSelectAllWhenFocused (true);

    // Leaving the field commits before whatever took the focus acts.
    editor.onFocusLeft = [this] { commit(); };

    // Return and Escape act from the message queue, after clicks that came
    // with them. A focus that has moved since was the user's: leaving
    // committed the edit, and the field may be in a new one by now.
    editor.onReturnKey = [this]
    {
        if (editor.isFocusAsAtLastKey())
            commit();
    };

    editor.onEscapeKey = [this]
    {
        if (editor.isFocusAsAtLastKey())
            escapeKeyPressed();
    };
}

FlatTextEditor::~FlatTextEditor()
{
    editor.onReturnKey = nullptr;
    editor.onFocusLeft = nullptr;
    editor.onEscapeKey = nullptr;
}

void FlatTextEditor::Field::focusGained (FocusChangeType cause)
{
    ++focusMoves;
    juce::TextEditor::focusGained (cause);
}

void FlatTextEditor::Field::returnPressed()
{
    focusMovesAtKey = focusMoves;
    juce::TextEditor::returnPressed();
}

void FlatTextEditor::Field::escapePressed()
{
    focusMovesAtKey = focusMoves;
    juce::TextEditor::escapePressed();
}

void FlatTextEditor::Field::focusLost (FocusChangeType cause)
{
    ++focusMoves;
    juce::TextEditor::focusLost (cause);

    if (onFocusLeft != nullptr)
        onFocusLeft();
}

void FlatTextEditor::setText (const juce::String& text)
{
    if (text == lastText)
        return;

    editor.setText (text, false);
    lastText = text;
    fitFont();

    // The sequencer sets its fields several times a second during playback: a
    // field the user is typing in keeps its caret and focus unless its text
    // really changed.
    resetCaret();
}

std::optional<juce::String> FlatTextEditor::takeUnconfirmedText()
{
    auto t = editor.getText();

    if (t == lastText)
        return std::nullopt;

    lastText = t;
    return t;
}

void FlatTextEditor::commit()
{
    if (auto t = takeUnconfirmedText(); t.has_value() && onTextCommitted != nullptr)
        onTextCommitted (*t);

    resetCaret();
}

void FlatTextEditor::escapeKeyPressed()
{
    editor.setText (lastText, false);
    resetCaret();
}

void FlatTextEditor::resetCaret()
{
    editor.setCaretPosition (0);

    if (hasKeyboardFocus (true))
        handFocusOn();
}

void FlatTextEditor::handFocusOn()
{
    // JUCE's next component in focus order is this field's own editor, which
    // would keep the focus: hand it straight to whoever holds the keys.
    if (auto* target = focusTarget.getComponent(); target != nullptr && target->isShowing())
    {
        target->grabKeyboardFocus();
        return;
    }

    if (! focusNearestKeyHolder (*this))
        giveAwayKeyboardFocus();
}

void FlatTextEditor::fitFont()
{
    const auto h = (float) getHeight();
    auto f = startFactor;

    auto apply = [this, h] (float factor)
    {
        editor.applyFontToAllText (font.withHeight (juce::jlimit (0.1f, 10000.0f, h * factor)), true);
    };

    apply (f);

    const auto avail = (float) (editor.getWidth() - editor.getHeight() / 2);
    auto width = editor.getFont().getStringWidthFloat (editor.getText());

    while (width > avail && f > smallestFactorToShrink)
    {
        f *= shrinkStep;
        apply (f);
        width = editor.getFont().getStringWidthFloat (editor.getText());
    }

    const auto lineHeight = 1.25f * editor.getFont().getHeight();
    editor.setBounds (0, 0, getWidth(), juce::jmax (0, (int) lineHeight));
    editor.setCentreRelative (0.5f, 0.5f);
    editor.setTopLeftPosition (editor.getX(), editor.getY() - (int) (0.125f * lineHeight));
}

void FlatTextEditor::paint (juce::Graphics& g)
{
    g.setColour (backgroundColour);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 0.5f * (float) getHeight());
}

void FlatTextEditor::resized()
{
    fitFont();
}

} // namespace trevix
