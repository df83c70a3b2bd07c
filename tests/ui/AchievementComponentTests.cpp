/*
 * GUI tests of the achievement banner. The fixture shows a desktop window and injects it, along
 * with a hand-driven clock, through AchievementComponent's static hooks. Tests move time by
 * changing clockMs and poll the message loop until slide and fade states are reached. SafePointers
 * to the banner become null when it is deleted, which is how removal is detected. Other tests
 * cover clicks, a window going away, unlocking without a window, the painted layout through
 * RecordingContext, and keyboard focus.
 */
#include "support/RecordingContext.h"
#include "support/TestSupport.h"
#include "GuiTestSupport.h"
#include "achievements/AchievementList.h"
#include "ui/AchievementComponent.h"
#include "ui/EmbeddedFonts.h"
#include "ui/Palette.h"
#include "ui/SvgButton.h"

namespace trevix::test
{

namespace
{
    // Polls the message loop until the condition holds or a generous deadline passes.
    bool eventually (std::function<bool()> condition, int timeoutMs = 5000)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

        while (! condition())
        {
            // Uses a strict comparison, so polling goes on until the deadline is passed.
            if (juce::Time::getMillisecondCounter() > end)
                return false;

            trevix::test::pumpMessages (20);
        }

        return true;
    }

    // The hooks are set in the constructor and cleared in the destructor, so no later test calls
    // lambdas that capture a destroyed fixture.
    struct BannerTest : public ::testing::Test
    {
        juce::Component window;
        // The clock hook returns this value, so the test decides how much time the banner sees.
        double clockMs = 1000.0;

        BannerTest()
        {
            window.setBounds (100, 100, 1000, 700);
            window.addToDesktop (0);
            window.setVisible (true);
            AchievementComponent::setWindowFinder ([this] { return &window; });
            AchievementComponent::setClock ([this] { return clockMs; });
        }

        ~BannerTest() override
        {
            AchievementComponent::setWindowFinder (nullptr);
            AchievementComponent::setClock (nullptr);
        }

        // Expects show to succeed and exactly one banner to be added to the window.
        juce::Component::SafePointer<AchievementComponent> showBanner (const juce::String& title = "BlinkyBlink")
        {
            EXPECT_TRUE (AchievementComponent::show (title, "BlinkyBlink"));
            auto banners = trevix::test::findChildren<AchievementComponent> (window);
            EXPECT_EQ (banners.size(), 1);
            return banners.getFirst();
        }

        bool slidIn (AchievementComponent& banner)
        {
            // The rest position is 20 px past the left edge. The start at x = -600 is fully off
            // the left, since the banner is 600 px wide.
            return banner.getBounds() == juce::Rectangle<int> (-20, 400, 600, 120) && banner.isVisible();
        }
    };
}

TEST_F (BannerTest, SlidesInFromTheLeftEdgeFadesAfterTenSecondsAndGoesAfterTwelve)
{
    auto banner = showBanner();
    ASSERT_NE (banner, nullptr);
    EXPECT_EQ (banner->getBounds(), juce::Rectangle<int> (-600, 400, 600, 120));
    ASSERT_NE (banner->getIcon(), nullptr);
    EXPECT_EQ (banner->getIcon()->getBounds(), juce::Rectangle<int> (35, 35, 80, 50));

    EXPECT_TRUE (eventually ([&] { return slidIn (*banner); }));

    clockMs += 10000.0;     // exactly ten seconds: not yet
    // Pumping gives the timers a chance to run, so the check that follows means something.
    trevix::test::pumpMessages (100);
    EXPECT_FALSE (banner->isFading());

    clockMs += 1.0;
    EXPECT_TRUE (eventually ([&] { return banner->isFading(); }));
    EXPECT_FALSE (banner->isVisible());     // only its fading image is left
    EXPECT_NE (banner.getComponent(), nullptr);

    // 10001 + 2000 = 12001 ms past the start, beyond the twelve seconds after which the banner
    // goes.
    clockMs += 2000.0;
    EXPECT_TRUE (eventually ([&] { return banner == nullptr; }));
}

TEST_F (BannerTest, AClickOnTheBannerClosesItAClickOnTheTrophyDoesNot)
{
    auto banner = showBanner();
    ASSERT_TRUE (eventually ([&] { return slidIn (*banner); }));

    // (40, 25) lies inside the 80 x 50 trophy.
    trevix::test::clickAt (*banner->getIcon(), { 40, 25 });
    trevix::test::pumpMessages (50);
    ASSERT_NE (banner, nullptr);

    // The centre of the 600 x 120 banner. The deletion is seen straight away, without pumping.
    trevix::test::clickAt (*banner, { 300, 60 });
    EXPECT_EQ (banner, nullptr);
}

TEST_F (BannerTest, ABannerStillUpGoesWithItsWindow)
{
    auto window2 = std::make_unique<juce::Component>();
    window2->setBounds (0, 0, 800, 600);
    window2->addToDesktop (0);
    window2->setVisible (true);
    AchievementComponent::setWindowFinder ([&] { return window2.get(); });

    ASSERT_TRUE (AchievementComponent::show ("Looper", "Play 1000 sequences in loop"));
    juce::Component::SafePointer<AchievementComponent> banner (trevix::test::findChildren<AchievementComponent> (*window2).getFirst());
    ASSERT_NE (banner, nullptr);

    // Deleting the window also deletes the banner it holds.
    window2.reset();
    EXPECT_EQ (banner, nullptr);
}

TEST_F (BannerTest, WithoutAnActiveWindowNothingIsAddedAndTheAchievementStaysLocked)
{
    trevix::test::ScopedTempHome home;
    AchievementComponent::setWindowFinder ([] { return nullptr; });

    {
        // With no window found, the banner stays unparented and builds no icon.
        AchievementComponent banner ("BlinkyBlink", "BlinkyBlink");
        EXPECT_EQ (banner.getParentComponent(), nullptr);
        EXPECT_EQ (banner.getIcon(), nullptr);
    }

    AchievementComponent::installAsPresenter();
    AchievementList list;
    list.progress (Achievements::blinkyBlink);
    // With no window the presenter fails to show, and the list keeps the achievement locked.
    EXPECT_FALSE (list.getOrAdd (Achievements::get (Achievements::blinkyBlink))->isTriggered());
    EXPECT_EQ (window.getNumChildComponents(), 0);

    // The next event with a window unlocks it.
    AchievementComponent::setWindowFinder ([this] { return &window; });
    list.progress (Achievements::blinkyBlink);
    EXPECT_TRUE (list.getOrAdd (Achievements::get (Achievements::blinkyBlink))->isTriggered());
    EXPECT_EQ (trevix::test::findChildren<AchievementComponent> (window).size(), 1);

    // Resets the presenter installed above so later tests do not use it.
    AchievementPresenter::setCurrent (nullptr);
}

TEST_F (BannerTest, PaintsTwoPanelsAndThreeRowsOfTextInTheirColours)
{
    const juce::String longTitle ("Okay, now you're just showing off, again and again and again and again");
    AchievementComponent::setWindowFinder ([] { return nullptr; });
    AchievementComponent banner (longTitle, "Create a chase with more than 64 steps");
    banner.setBounds (0, 0, 600, 120);

    auto recording = trevix::test::recordPainting (600, 120, [&] (juce::Graphics& g) { banner.paint (g); });
    auto shapes = recording.getShapes();
    ASSERT_GE (shapes.size(), 2u);
    // The outer panel covers the whole banner. The inner one is inset by 10 on each side: 600 − 20
    // = 580 and 120 − 20 = 100.
    EXPECT_EQ (shapes[0].colour, juce::Colour (0xff152029));
    EXPECT_EQ (shapes[0].area, juce::Rectangle<float> (0, 0, 600, 120));
    EXPECT_EQ (shapes[1].colour, Palette::midBlue);
    EXPECT_EQ (shapes[1].area, juce::Rectangle<float> (10, 10, 580, 100));

    // Glyphs are sorted by colour and height: orange is the title, anything else above y = 45 is
    // the header, and the rest is the description.
    int header = 0, title = 0, description = 0;

    for (auto& glyph : recording.getGlyphs())
    {
        EXPECT_GE (glyph.area.getX(), 123.0f);
        EXPECT_LE (glyph.area.getX(), 567.0f);  // the long title ends in an ellipsis inside its row

        if (glyph.colour == Palette::orange)
        {
            ++title;
            EXPECT_EQ (glyph.font.getTypefacePtr(), EmbeddedFonts::get (EmbeddedFonts::Face::segoeUiBold));
        }
        else if (glyph.area.getY() < 45.0f)
        {
            ++header;
            EXPECT_EQ (glyph.colour, Palette::lightBlue);
            EXPECT_EQ (glyph.font.getTypefacePtr(), EmbeddedFonts::get (EmbeddedFonts::Face::segoeUiBoldItalic));
        }
        else
        {
            ++description;
            EXPECT_GE (glyph.area.getY(), 69.0f);
        }
    }

    // Spaces draw no glyph: "ACHIEVEMENTUNLOCKED!" is 20 glyphs and the description 31.
    EXPECT_EQ (header, juce::String ("ACHIEVEMENTUNLOCKED!").length());
    EXPECT_GT (title, 10);
    // Fewer glyphs than the full title because it is cut off with an ellipsis.
    EXPECT_LT (title, longTitle.removeCharacters (" ").length());
    EXPECT_EQ (description, juce::String ("Createachasewithmorethan64steps").length());
}

TEST (BannerFocus, ClicksOnTheBannerLeaveTheKeysWithTheEditor)
{
    // A top-level window takes the focus itself when a click finds nothing below it that wants it.
    juce::DocumentWindow window ("Trevix", juce::Colours::black, 0, true);
    // The window takes ownership of the editor through setContentOwned.
    auto* editor = new juce::Component();
    editor->setWantsKeyboardFocus (true);
    editor->setSize (1000, 700);
    window.setContentOwned (editor, true);
    window.setVisible (true);
    editor->grabKeyboardFocus();
    ASSERT_TRUE (editor->hasKeyboardFocus (false));

    AchievementComponent::setWindowFinder ([&] { return &window; });
    ASSERT_TRUE (AchievementComponent::show ("BlinkyBlink", "BlinkyBlink"));
    juce::Component::SafePointer<AchievementComponent> banner (trevix::test::findChildren<AchievementComponent> (window).getFirst());
    ASSERT_NE (banner, nullptr);
    // Passing true moves animated components to their final positions, so the banner is in place
    // for the clicks without pumping.
    juce::Desktop::getInstance().getAnimator().cancelAllAnimations (true);

    trevix::test::clickAt (*banner->getIcon(), { 40, 25 });
    EXPECT_TRUE (editor->hasKeyboardFocus (false)) << "a click on the trophy";

    trevix::test::clickAt (*banner, { 300, 60 });
    EXPECT_EQ (banner, nullptr);
    EXPECT_TRUE (editor->hasKeyboardFocus (false)) << "the click that closed the banner";

    // The finder captures this local window, so it is cleared before the window is destroyed.
    AchievementComponent::setWindowFinder (nullptr);
}

} // namespace trevix::test
