/*
 * Shows a banner in the active top-level window that slides in from the left, starts fading after
 * 10 seconds and deletes itself after 12, or on a click. show() builds the banner and, when it
 * found a window, makes it own itself through self; dismiss() moves that ownership out, which
 * deletes it. A 16 ms timer measures elapsed time on a replaceable clock, and the window lookup
 * can be replaced too. installAsPresenter routes AchievementPresenter calls to show().
 */
#include "ui/AchievementComponent.h"
#include "ui/Palette.h"
#include "ui/SvgButton.h"
#include "BinaryData.h"

namespace trevix
{

namespace
{
    const juce::Colour outerBackground { 0xff152029 };
    // One duration serves both the slide-in and the fade-out.
    constexpr int slideMs = 1000;
    // The timer only checks the fade and delete deadlines, so this sets how late they can fire.
    constexpr int tickMs = 16;
    constexpr double fadeAfterSeconds = 10.0;
    constexpr double deleteAfterSeconds = 12.0;

    // Function-local statics, so setWindowFinder and setClock can replace them at any time; an
    // empty function means the default lookup or clock.
    AchievementComponent::WindowFinder& windowFinder()
    {
        static AchievementComponent::WindowFinder finder;
        return finder;
    }

    AchievementComponent::Clock& bannerClock()
    {
        static AchievementComponent::Clock c;
        return c;
    }

    juce::Component* findWindow()
    {
        if (windowFinder())
            return windowFinder()();

        return juce::TopLevelWindow::getActiveTopLevelWindow();
    }

    // Not the wall clock: a clock set back would keep a banner up for ever.
    double now()
    {
        return bannerClock() ? bannerClock()() : juce::Time::getMillisecondCounterHiRes();
    }

    struct BannerPresenter : public AchievementPresenter
    {
        bool showUnlocked (const juce::String& title, const juce::String& description) override
        {
            return AchievementComponent::show (title, description);
        }
    };
}

//==============================================================================
AchievementComponent::AchievementComponent (const juce::String& titleToShow, const juce::String& descriptionToShow)
    : title (titleToShow), description (descriptionToShow)
{
    // Without a window the banner stays parentless, which show() takes as failure.
    auto* activeWindow = findWindow();

    if (activeWindow == nullptr)
        return;

    window = activeWindow;

    // Wanting no keys, a click here would hand the focus to the window itself
    // and leave the editor's keys dead until the next click into the editor.
    setMouseClickGrabsKeyboardFocus (false);
    activeWindow->addAndMakeVisible (this);
    activeWindow->addComponentListener (this);

    icon = std::make_unique<SvgButton> (BinaryData::trophy_svg, BinaryData::trophy_svgSize);
    icon->setColours (Palette::orange, Palette::orange, Palette::orange, Palette::orange);
    addAndMakeVisible (*icon);

    // Starts just left of the window (x = -width) and moves to x = -20, so 20 pixels stay hidden
    // past the left edge; the end speed of 0 makes it slow down as it arrives.
    setBounds (-width, top, width, height);
    juce::Desktop::getInstance().getAnimator().animateComponent (this, { -20, top, width, height }, 1.0f,
                                                                 slideMs, true, 1.0, 0.0);
    startTimer (tickMs);
    // The fade and delete deadlines count from this moment.
    createdMs = now();
}

AchievementComponent::~AchievementComponent()
{
    stopTimer();

    // A slide still running keeps a stand-in of the banner in the window.
    juce::Desktop::getInstance().getAnimator().cancelAnimation (this, false);

    if (window != nullptr)
        window->removeComponentListener (this);

    // The released pointer must not delete us a second time.
    self.release();
}

bool AchievementComponent::show (const juce::String& titleToShow, const juce::String& descriptionToShow)
{
    auto banner = std::make_unique<AchievementComponent> (titleToShow, descriptionToShow);

    // A banner that found no window is deleted here, when banner leaves scope.
    if (banner->getParentComponent() == nullptr)
        return false;

    auto* raw = banner.get();
    // From now on the banner owns itself, and only dismiss() deletes it: on a click, at the
    // deadline, when its window is deleted, or through dismissAllIn.
    raw->self = std::move (banner);
    return true;
}

void AchievementComponent::installAsPresenter()
{
    // One static presenter serves every call, so the pointer handed to setCurrent stays valid for
    // the program's life.
    static BannerPresenter presenter;
    AchievementPresenter::setCurrent (&presenter);
}

void AchievementComponent::setWindowFinder (WindowFinder finder)    { windowFinder() = std::move (finder); }
void AchievementComponent::setClock (Clock newClock)                { bannerClock() = std::move (newClock); }

void AchievementComponent::dismissAllIn (juce::Component& window)
{
    // Counts down because dismiss() deletes the banner, which removes it from the window and
    // shifts the later indexes.
    for (int i = window.getNumChildComponents(); --i >= 0;)
        if (auto* banner = dynamic_cast<AchievementComponent*> (window.getChildComponent (i)))
            banner->dismiss();
}

void AchievementComponent::dismiss()
{
    // Deletes this banner when it owns itself; nothing may touch it afterwards.
    auto doomed = std::move (self);
}

// Children are not deleted with their parent, so the banner deletes itself here instead of keeping
// a pointer to a window that is going away.
void AchievementComponent::componentBeingDeleted (juce::Component&)
{
    dismiss();
}

//==============================================================================
void AchievementComponent::mouseUp (const juce::MouseEvent&)
{
    dismiss();
}

void AchievementComponent::timerCallback()
{
    // Example: at 10.5 seconds the fade starts once, guarded by fading; past 12 seconds dismiss()
    // deletes the banner, so nothing may follow it in this callback.
    const auto seconds = (now() - createdMs) * 0.001;

    if (seconds > fadeAfterSeconds && ! fading)
    {
        juce::Desktop::getInstance().getAnimator().fadeOut (this, slideMs);
        fading = true;
    }

    if (seconds > deleteAfterSeconds)
        dismiss();
}

void AchievementComponent::resized()
{
    // icon is null when no window was found; otherwise it sits in the left 150 pixels with a
    // 35-pixel margin on every side.
    if (icon != nullptr)
        icon->setBounds (getLocalBounds().withWidth (juce::jmin (getWidth(), 150)).reduced (35));
}

void AchievementComponent::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setColour (outerBackground);
    // A 10-pixel frame of the outer colour surrounds the inner panel; jmax keeps the inner size
    // from going negative on a tiny banner.
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 20.0f);
    g.setColour (Palette::midBlue);
    g.fillRoundedRectangle (10.0f, 10.0f, juce::jmax (0.0f, w - 20.0f), juce::jmax (0.0f, h - 20.0f), 10.0f);

    // Text starts 33 pixels in, plus 90 more on the left to clear the icon; its three lines take
    // 12 pixels, 24 pixels and the rest of the height.
    auto text = getLocalBounds().reduced (33).toFloat();
    text.removeFromLeft (juce::jmin (90.0f, text.getWidth()));

    const auto font = Palette::flatFontWithTypeface();

    g.setColour (Palette::lightBlue);
    g.setFont (font.withHeight (12.0f).withStyle (juce::Font::bold | juce::Font::italic));
    g.drawText ("ACHIEVEMENT UNLOCKED!", text.removeFromTop (12.0f), juce::Justification::topLeft, true);

    g.setColour (Palette::orange);
    g.setFont (font.withHeight (25.0f).withStyle (juce::Font::bold));
    g.drawText (title, text.removeFromTop (24.0f), juce::Justification::topLeft, true);

    g.setColour (Palette::lightBlue);
    g.setFont (font.withHeight (17.0f).withStyle (juce::Font::bold));
    g.drawText (description, text, juce::Justification::topLeft, true);
}

} // namespace trevix
