#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include <optional>

namespace trevix
{

/** The editor's one-line field: a pill with a centred bold text whose size
    follows the field's height and shrinks when the text is too wide. An edit
    reaches the owner only when confirmed (Return or leaving the field, and
    only when it changed); Escape puts the last confirmed text back.
*/
class FlatTextEditor : public juce::Component
{
public:
    FlatTextEditor (juce::Colour backgroundColour, juce::Colour textColour);
    ~FlatTextEditor() override;

    /** Called with the text when an edit is confirmed and differs from the
        last committed or set one. An owner that refuses it may call setText
        from inside the call; what it sets is shown and kept.
    */
    std::function<void (const juce::String&)> onTextCommitted;

    /** Shows a value of the owner's; never reports it back. */
    void setText (const juce::String& text);

    const juce::String& getLastText() const noexcept        { return lastText; }

    /** Text typed and not confirmed yet, now taken as the confirmed text
        without telling the owner, drawing or moving the focus: for an end,
        when the display may be gone already. Nothing when the field holds the
        confirmed text.
    */
    std::optional<juce::String> takeUnconfirmedText();

    /** Where the keyboard focus goes after a commit or Escape. Without one it
        goes to the nearest parent that wants the keyboard focus.
    */
    void setFocusTarget (juce::Component* target)           { focusTarget = target; }

    /** Font height for the current text and size; the editor is placed to match. */
    void fitFont();

    void paint (juce::Graphics&) override;
    void resized() override;

    /** A text editor that reports losing the keyboard focus at once. JUCE
        reports it later through the message queue, after a click whose press
        and release arrived together has already acted elsewhere.
    */
    class Field : public juce::TextEditor
    {
    public:
        Field() : juce::TextEditor (juce::String(), 0) {}

        std::function<void()> onFocusLeft;

        /** False once the keyboard focus has left or entered the field since
            the last Return or Escape typed in it.
        */
        bool isFocusAsAtLastKey() const noexcept       { return focusMoves == focusMovesAtKey; }

        void focusGained (FocusChangeType cause) override;
        void focusLost (FocusChangeType cause) override;

    protected:
        void returnPressed() override;
        void escapePressed() override;

    private:
        juce::uint32 focusMoves = 0;
        juce::uint32 focusMovesAtKey = 0;
    };

    /** The field itself; owners may configure it further. */
    Field editor;

private:
    void commit();
    void escapeKeyPressed();
    void resetCaret();
    void handFocusOn();

    juce::String lastText;
    const juce::Colour backgroundColour;
    const juce::Colour textColour;
    const juce::Font font;
    juce::Component::SafePointer<juce::Component> focusTarget;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FlatTextEditor)
};

} // namespace trevix
