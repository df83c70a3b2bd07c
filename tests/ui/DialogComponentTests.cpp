#include "GuiTestSupport.h"

#include "ui/DialogComponent.h"

namespace trevix::test
{

namespace
{
juce::Array<juce::TextButton*> buttonsOf (DialogComponent& dialog)
{
    return findChildren<juce::TextButton> (dialog);
}

juce::Viewport& viewportOf (DialogComponent& dialog)
{
    return *findChildren<juce::Viewport> (dialog).getFirst();
}

/** A typeface of square glyphs on a fixed advance, for "Verdana" and every
    other font while it lives. At height 24 every square falls on whole pixels,
    so text of N letters covers exactly N squares, whatever fonts the machine has.
*/
class SquareGlyphFonts : public juce::LookAndFeel_V4
{
public:
    static constexpr float glyphSide = 0.25f;     // of the font height

    SquareGlyphFonts()
    {
        typeface->setCharacteristics ("Squares", 0.75f, false, false, ' ');
        typeface->addGlyph (' ', {}, 0.5f);

        juce::Path square;
        square.addRectangle (0.125f, -0.5f, glyphSide, glyphSide);

        for (juce::juce_wchar c = 'a'; c <= 'z'; ++c)
            typeface->addGlyph (c, square, 0.5f);

        for (auto c : juce::String ("/."))
            typeface->addGlyph (c, square, 0.5f);

        juce::LookAndFeel::setDefaultLookAndFeel (this);
        juce::Typeface::clearTypefaceCache();
    }

    ~SquareGlyphFonts() override
    {
        // Later tests in this process still need the embedded fonts.
        juce::LookAndFeel::setDefaultLookAndFeel (previousDefault);
        juce::Typeface::clearTypefaceCache();
    }

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override    { return typeface; }

private:
    juce::LookAndFeel* previousDefault = &juce::LookAndFeel::getDefaultLookAndFeel();
    juce::ReferenceCountedObjectPtr<juce::CustomTypeface> typeface { new juce::CustomTypeface() };
};

/** The area covered by drawn pixels, in pixels, in all rows or in rows top to bottom - 1. */
double inkArea (const juce::Image& image, int top = 0, int bottom = -1)
{
    double area = 0.0;

    for (int y = top; y < (bottom < 0 ? image.getHeight() : bottom); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            area += image.getPixelAt (x, y).getFloatAlpha();

    return area;
}
}

TEST (DialogComponent, LaysOutTitleMessageAndButtonBarAt800By450)
{
    DialogComponent dialog ("Title", "Message", { "Yes", "No", "Maybe" });

    EXPECT_EQ (dialog.getBounds().getWidth(), 800);
    EXPECT_EQ (dialog.getBounds().getHeight(), 450);
    EXPECT_TRUE (dialog.isOnDesktop());
    EXPECT_FALSE (dialog.isVisible());

    auto titles = findChildren<juce::Label> (dialog);
    ASSERT_EQ (titles.size(), 1);
    EXPECT_EQ (titles[0]->getText(), "Title");
    EXPECT_EQ (titles[0]->getBounds(), juce::Rectangle<int> (25, 0, 750, 100));
    EXPECT_EQ (titles[0]->getFont().getHeight(), 36.0f);
    EXPECT_TRUE (titles[0]->getFont().isBold());

    auto& viewport = viewportOf (dialog);
    EXPECT_EQ (viewport.getBounds(), juce::Rectangle<int> (25, 100, 750, 192));

    auto* message = dynamic_cast<juce::Label*> (viewport.getViewedComponent());
    ASSERT_NE (message, nullptr);
    EXPECT_EQ (message->getText(), "Message");
    EXPECT_EQ (message->getWidth(), 750 - viewport.getScrollBarThickness());
    EXPECT_EQ (message->getFont().getHeight(), 24.0f);
    EXPECT_FALSE (message->getFont().isBold());
    EXPECT_EQ (message->getJustificationType(), juce::Justification::topLeft);

    // First button right-most, the others to its left without gaps, each as
    // wide as its text needs in the button font.
    auto right = 775;

    for (auto* button : buttonsOf (dialog))
    {
        const auto fit = dialog.getLookAndFeel().getTextButtonWidthToFitText (*button, 60);
        EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (right - fit, 370, fit, 60)) << button->getButtonText();
        right -= fit;
    }
}

TEST (DialogComponent, SeparatorsMarkEveryButtonButTheFirstText)
{
    struct Case { juce::StringArray texts; std::vector<bool> connectedOnRight; };

    const Case cases[] = {
        { { "Ok" }, { false } },
        { { "Yes", "No" }, { false, true } },
        { { "Ok", "Cancel", "Ok" }, { false, true, false } },    // a repeat of the first text counts as the first
    };

    for (const auto& c : cases)
    {
        DialogComponent dialog ("", "Message", c.texts);
        auto buttons = buttonsOf (dialog);
        ASSERT_EQ ((size_t) buttons.size(), c.connectedOnRight.size());

        for (int i = 0; i < buttons.size(); ++i)
        {
            EXPECT_EQ (buttons[i]->getButtonText(), c.texts[i]);
            EXPECT_EQ (buttons[i]->isConnectedOnRight(), c.connectedOnRight[(size_t) i])
                << c.texts.joinIntoString (",") << " button " << i;
        }
    }
}

TEST (DialogComponent, ButtonsAreCutToTheFreeWidthOfTheBar)
{
    DialogComponent dialog ("", "Message", { "A very long button text that takes room",
                                             "Another very long button text", "Third" });
    dialog.setSize (300, 450);

    auto buttons = buttonsOf (dialog);
    EXPECT_EQ (buttons[0]->getBounds(), juce::Rectangle<int> (25, 370, 250, 60));
    EXPECT_EQ (buttons[1]->getWidth(), 0);
    EXPECT_EQ (buttons[2]->getWidth(), 0);
}

TEST (DialogComponent, LongMessageIsSizedToShowAllOfItsText)
{
    SquareGlyphFonts fonts;

    // Uneven words, so that where the lines break depends on the layout used.
    juce::StringArray words;

    for (int i = 0; i < 160; ++i)
        words.add (juce::String ("abcdefghijklmnopqrstuvwxyz").substring (0, 1 + (i * 5) % 11));

    const auto message = words.joinIntoString (" ");
    DialogComponent dialog ("Title", message, { "Ok" });

    auto& viewport = viewportOf (dialog);
    auto* label = viewport.getViewedComponent();
    ASSERT_NE (label, nullptr);
    EXPECT_GT (label->getHeight(), viewport.getHeight());
    EXPECT_TRUE (viewport.canScrollVertically());
    EXPECT_FALSE (viewport.canScrollHorizontally());

    const auto glyphs = message.removeCharacters (" ").length();
    const auto glyphArea = juce::square (SquareGlyphFonts::glyphSide * 24.0);

    const auto drawn = inkArea (label->createComponentSnapshot (label->getLocalBounds()));
    EXPECT_NEAR (drawn, glyphs * glyphArea, glyphArea * 0.5);
}

TEST (DialogComponent, APathIsWrappedInsideItSoThatAllOfItShows)
{
    // JUCE wraps only at spaces, and a path has none: nothing of it may run
    // past the message's right edge, least of all the file name at its end.
    // 61 squares of 12 px fit a line of the message.
    SquareGlyphFonts fonts;
    const auto name = juce::String::repeatedString ("n", 251) + ".xml";
    const auto deep = "/home/" + juce::String::repeatedString ("folder/", 30) + name;
    auto longest = "/" + juce::String::repeatedString ("abcdefghijklmnopqrstuvwxyz/", 147) + name;
    longest = longest.substring (longest.length() - 4096);
    const juce::String lines = "/" + juce::String::repeatedString ("a", 40) + "/" + juce::String::repeatedString ("b", 40) + ".xml";

    struct Case { const char* name; juce::String path; };
    const Case cases[] = {
        { "a deep folder and a 255-byte name", deep },
        { "a path of 4096 bytes", longest },
        { "two folders of 40 letters", lines },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto message = "your work could not be saved to " + c.path + ". it is kept in memory";
        DialogComponent dialog ("Save error", message, { "Ok" });

        auto& viewport = viewportOf (dialog);
        auto* label = viewport.getViewedComponent();
        ASSERT_NE (label, nullptr);
        EXPECT_LE (label->getWidth(), viewport.getMaximumVisibleWidth());
        EXPECT_FALSE (viewport.canScrollHorizontally());
        EXPECT_EQ (viewport.canScrollVertically(), label->getHeight() > viewport.getHeight());

        const auto glyphArea = juce::square (SquareGlyphFonts::glyphSide * 24.0);
        const auto shot = label->createComponentSnapshot (label->getLocalBounds());
        EXPECT_NEAR (inkArea (shot), (double) message.removeCharacters (" ").length() * glyphArea, glyphArea * 0.5);

        // The path starts a line of its own and breaks after its last '/' that fits: 42 squares.
        if (c.path == lines)
        {
            EXPECT_NEAR (inkArea (shot, 25, 49), 42 * glyphArea, glyphArea * 0.5);
        }
    }
}

} // namespace trevix::test
