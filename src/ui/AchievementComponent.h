#pragma once

#include "achievements/AchievementPresenter.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace trevix
{

class SvgButton;

/** The "ACHIEVEMENT UNLOCKED!" banner: slides in from the left edge of the
    program's active window, fades after ten seconds and deletes itself two
    seconds later, or at once when clicked.

    Made through show(), which hands the banner to itself; a banner still on
    screen when its window goes is deleted with it.
*/
class AchievementComponent : public juce::Component,
                             private juce::Timer,
                             private juce::ComponentListener
{
public:
    /** Sits down in the active window when there is one; otherwise it stays
        without a parent, an icon or a timer, and its maker deletes it.
    */
    AchievementComponent (const juce::String& title, const juce::String& description);
    ~AchievementComponent() override;

    /** Shows a banner that owns itself. False when no window of the program
        was active, and nothing was added anywhere.
    */
    static bool show (const juce::String& title, const juce::String& description);

    /** Makes the banner the way unlocked achievements are announced. */
    static void installAsPresenter();

    /** Takes every banner out of the window. A JUCE window that is deleted
        with children it did not make itself asserts: call it first.
    */
    static void dismissAllIn (juce::Component& window);

    /** Where the banner goes; the active top-level window unless replaced. */
    using WindowFinder = std::function<juce::Component*()>;
    static void setWindowFinder (WindowFinder finder);

    /** Milliseconds on a clock that never goes back; replaceable in tests. */
    using Clock = std::function<double()>;
    static void setClock (Clock clock);

    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    bool isFading() const noexcept          { return fading; }
    SvgButton* getIcon() const noexcept     { return icon.get(); }

    static constexpr int width = 600;
    static constexpr int height = 120;
    static constexpr int top = 400;

private:
    void timerCallback() override;
    void componentBeingDeleted (juce::Component&) override;

    /** Deletes a banner that owns itself; does nothing to one that does not. */
    void dismiss();

    std::unique_ptr<SvgButton> icon;
    juce::String title;
    juce::String description;
    double createdMs = 0;
    bool fading = false;

    juce::Component::SafePointer<juce::Component> window;
    std::unique_ptr<AchievementComponent> self;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AchievementComponent)
};

} // namespace trevix
