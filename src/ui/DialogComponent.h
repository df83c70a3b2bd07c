#pragma once

#include "ui/FlatButtonLookAndFeel.h"

#include <optional>

namespace trevix
{

/** A borderless 800 x 450 desktop window with a title, a scrollable message
    and a bar of text buttons, meant to be run modally by the DialogLauncher.
*/
class DialogComponent : public juce::Component,
                        public juce::Button::Listener
{
public:
    /** Builds the dialog and puts it on the desktop, still invisible. */
    DialogComponent (const juce::String& title, const juce::String& message,
                     const juce::StringArray& buttonTexts);
    ~DialogComponent() override;

    void setColours (juce::Colour accent, juce::Colour secondary, juce::Colour text);

    /** What the user chose, or nothing while no choice was made. A modal loop
        can end without a choice (the application quitting, or every modal
        component being cancelled), and its return value of 0 must not be
        mistaken for the first button.
    */
    std::optional<int> getAnswer() const noexcept      { return answer; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

protected:
    /** Records the answer and ends the modal state with it; later calls are ignored. */
    void answerWith (int result);

    int getColumnWidth() const noexcept                { return juce::jmax (0, getWidth() - 2 * sideMargin); }

    static constexpr int sideMargin = 25;

private:
    /** Draws its text with the same TextLayout it is measured with, so the
        height given to a long message always holds all of it.
    */
    class MessageLabel : public juce::Label
    {
    public:
        int getHeightToFit (int width) const;
        void paint (juce::Graphics&) override;

    private:
        juce::TextLayout createLayout (float textWidth, juce::Colour colour) const;
    };

    MessageLabel messageLabel;
    juce::Viewport messageViewport;
    juce::Label titleLabel;
    juce::OwnedArray<juce::TextButton> buttons;
    FlatButtonLookAndFeel buttonLookAndFeel;

    juce::Colour accentColour { 0xff19abff };
    juce::Colour secondaryColour { 0xffff9200 };
    juce::Colour textColour { 0xfff5f5f5 };

    std::optional<int> answer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DialogComponent)
};

} // namespace trevix
