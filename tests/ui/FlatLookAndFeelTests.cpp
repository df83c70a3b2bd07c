/*
 * Paints with FlatLookAndFeel and IncDecLookAndFeel into a recording context and checks the
 * recorded fills and glyphs for colour, area, count and font. Both classes must start with the
 * same colour table. The flat class draws buttons, labels and popup highlights as one filled
 * shape, the text editor as a fill plus an outline, and the combo box as a fill plus an arrow, and
 * it sizes text from the component's own height. The inc/dec class draws no background and colours
 * its text itself. Typeface identity is checked against the shared bold face from EmbeddedFonts.
 */
#include <gtest/gtest.h>
#include "support/RecordingContext.h"
#include "ui/EmbeddedFonts.h"
#include "ui/FlatLookAndFeel.h"
#include "ui/IncDecLookAndFeel.h"
#include "ui/Palette.h"

namespace trevix::test
{

namespace
{
using juce::Colour;

// Zero ARGB, expected as the label background, and in the popup table a sign that no background
// shape should be recorded.
const Colour transparent { 0x00000000 };

juce::Typeface::Ptr boldFace()
{
    // get returns one shared object per Face, so tests compare a font's typeface pointer with this
    // to tell that it is the bold face.
    return EmbeddedFonts::get (EmbeddedFonts::Face::segoeUiBold);
}

//==============================================================================
TEST (FlatLookAndFeel, ColoursAfterConstruction)
{
    // Each id is looked up with findColour on a freshly built instance of both classes and
    // compared as ARGB integers, so a failure prints numbers.
    struct Case { const char* name; int id; Colour expected; };

    const Case cases[] =
    {
        { "TextButton::buttonColourId",                  juce::TextButton::buttonColourId,                  Palette::midBlue },
        { "TextButton::buttonOnColourId",                juce::TextButton::buttonOnColourId,                Palette::orange },
        { "TextButton::textColourOffId",                 juce::TextButton::textColourOffId,                 Palette::paleBlue },
        { "TextButton::textColourOnId",                  juce::TextButton::textColourOnId,                  Palette::midBlue },
        { "TextEditor::backgroundColourId",              juce::TextEditor::backgroundColourId,              Palette::midBlue },
        { "TextEditor::outlineColourId",                 juce::TextEditor::outlineColourId,                 Palette::darkBlue },
        { "PopupMenu::textColourId",                     juce::PopupMenu::textColourId,                     Palette::paleBlue },
        { "PopupMenu::highlightedBackgroundColourId",    juce::PopupMenu::highlightedBackgroundColourId,    Palette::lightBlue },
        { "PopupMenu::highlightedTextColourId",          juce::PopupMenu::highlightedTextColourId,          Palette::midBlue },
        { "ResizableWindow::backgroundColourId",         juce::ResizableWindow::backgroundColourId,         Palette::darkBlue },
        { "ComboBox::backgroundColourId",                juce::ComboBox::backgroundColourId,                Palette::midBlue },
        { "ComboBox::outlineColourId",                   juce::ComboBox::outlineColourId,                   Palette::darkBlue },
        { "ComboBox::textColourId",                      juce::ComboBox::textColourId,                      Palette::paleBlue },
        { "Label::backgroundColourId",                   juce::Label::backgroundColourId,                   transparent },
        { "Label::textColourId",                         juce::Label::textColourId,                         Palette::paleBlue },
        { "Slider::trackColourId",                       juce::Slider::trackColourId,                       Palette::orange },
        { "Slider::textBoxTextColourId",                 juce::Slider::textBoxTextColourId,                 Palette::paleBlue },
        { "Slider::thumbColourId",                       juce::Slider::thumbColourId,                       Palette::lightBlue },
    };

    FlatLookAndFeel flat;
    IncDecLookAndFeel incDec;

    for (const auto& c : cases)
    {
        EXPECT_EQ (flat.findColour (c.id).getARGB(), c.expected.getARGB()) << c.name;
        EXPECT_EQ (incDec.findColour (c.id).getARGB(), c.expected.getARGB()) << "inc/dec " << c.name;
    }
}

TEST (FlatLookAndFeel, FontsAreBoldSegoeAtHalfTheHeightUpToTwenty)
{
    FlatLookAndFeel lf;

    EXPECT_EQ (lf.font.getTypefacePtr(), boldFace());
    EXPECT_FLOAT_EQ (lf.font.getHeight(), 14.0f);
    EXPECT_FLOAT_EQ (lf.getPopupMenuFont().getHeight(), 20.0f);
    EXPECT_EQ (lf.getPopupMenuFont().getTypefacePtr(), boldFace());

    struct Case { int componentHeight; float expected; };
    // Heights 10, 30 and 39 give half their value, 40 and above stop at 20, and 0 gives 0.1 rather
    // than zero.
    const Case cases[] = { { 10, 5.0f }, { 30, 15.0f }, { 39, 19.5f }, { 40, 20.0f }, { 120, 20.0f }, { 0, 0.1f } };

    for (const auto& c : cases)
    {
        juce::TextButton button;
        button.setSize (100, c.componentHeight);
        juce::Label label;
        label.setSize (100, c.componentHeight);

        // The height JUCE passes in is not the one used: the button's own is.
        const auto buttonFont = lf.getTextButtonFont (button, 99);
        const auto labelFont = lf.getLabelFont (label);

        EXPECT_FLOAT_EQ (buttonFont.getHeight(), c.expected) << "button " << c.componentHeight;
        EXPECT_FLOAT_EQ (labelFont.getHeight(), c.expected) << "label " << c.componentHeight;
        EXPECT_EQ (buttonFont.getTypefacePtr(), boldFace());
        EXPECT_EQ (labelFont.getTypefacePtr(), boldFace());
    }

    EXPECT_FLOAT_EQ (lf.font.getHeight(), 14.0f) << "the member font is only ever copied";
}

//==============================================================================
TEST (FlatLookAndFeel, ButtonBackgroundIsAPillInTheStateColour)
{
    const Colour passed { 0xff336699 };
    const Colour ownColour { 0xff112233 };

    struct Case { const char* what; bool enabled, toggled, highlighted, down; Colour expected; };

    // A disabled button ignores the passed colour and uses its own buttonColourId; down, or
    // toggled even when disabled, gives orange; a highlighted button takes its base colour with
    // saturation multiplied by 1.3.
    const Case cases[] =
    {
        { "normal",                true,  false, false, false, passed },
        { "disabled",              false, false, false, false, ownColour },
        { "down",                  true,  false, false, true,  Palette::orange },
        { "disabled and toggled",  false, true,  false, false, Palette::orange },
        { "highlighted",           true,  false, true,  false, passed.withMultipliedSaturation (1.3f) },
        { "highlighted and on",    true,  true,  true,  false, Palette::orange.withMultipliedSaturation (1.3f) },
    };

    FlatLookAndFeel lf;

    for (const auto& c : cases)
    {
        juce::TextButton button ("Go");
        button.setLookAndFeel (&lf);
        button.setColour (juce::TextButton::buttonColourId, ownColour);
        button.setBounds (0, 0, 120, 31);
        button.setEnabled (c.enabled);
        button.setToggleState (c.toggled, juce::dontSendNotification);

        const auto context = recordPainting (120, 31, [&] (juce::Graphics& g)
        {
            lf.drawButtonBackground (g, button, passed, c.highlighted, c.down);
        });

        const auto shapes = context.getShapes();
        // Exactly one shape: the fill, and no outline drawn after it.
        ASSERT_EQ (shapes.size(), 1u) << c.what << ": one fill, no outline";
        EXPECT_EQ (shapes[0].colour.getARGB(), c.expected.getARGB()) << c.what;
        // The 120 by 31 bounds are inset by half a pixel on each side, giving 119 by 30 starting
        // at 0.5, 0.5.
        EXPECT_EQ (shapes[0].area, juce::Rectangle<float> (0.5f, 0.5f, 119.0f, 30.0f)) << c.what;
    }
}

// At one pixel high, the half-pixel inset on both edges leaves no height, so any shape recorded
// must be empty.
TEST (FlatLookAndFeel, ButtonOnePixelHighHasAnEmptyBackground)
{
    FlatLookAndFeel lf;
    juce::TextButton button ("Go");
    button.setLookAndFeel (&lf);
    button.setBounds (0, 0, 50, 1);

    const auto context = recordPainting (50, 1, [&] (juce::Graphics& g)
    {
        lf.drawButtonBackground (g, button, Palette::midBlue, false, false);
    });

    for (const auto& shape : context.getShapes())
        EXPECT_TRUE (shape.area.isEmpty());
}

// Neither highlighted nor down is passed, so the 1.3 saturation must come from the button holding
// keyboard focus; where the display gives no focus the test is skipped.
TEST (FlatLookAndFeel, KeyboardFocusAloneSaturatesTheButton)
{
    FlatLookAndFeel lf;
    juce::Component window;
    juce::TextButton button ("Go");
    button.setLookAndFeel (&lf);
    button.setWantsKeyboardFocus (true);
    window.addAndMakeVisible (button);
    button.setBounds (0, 0, 120, 31);
    window.setBounds (0, 0, 200, 100);
    window.addToDesktop (0);
    window.setVisible (true);
    button.grabKeyboardFocus();

    if (! button.hasKeyboardFocus (true))
        GTEST_SKIP() << "this display gives no keyboard focus";

    const auto context = recordPainting (120, 31, [&] (juce::Graphics& g)
    {
        lf.drawButtonBackground (g, button, Palette::midBlue, false, false);
    });

    ASSERT_EQ (context.getShapes().size(), 1u);
    EXPECT_EQ (context.getShapes()[0].colour.getARGB(), Palette::midBlue.withMultipliedSaturation (1.3f).getARGB());
}

TEST (FlatLookAndFeel, ButtonTextColourHeightAndRoom)
{
    struct Case { const char* what; int w, h; bool enabled, toggled, down; Colour expected; float fontHeight; bool drawn; };

    // Height 40 gives a 20 font and 24 gives 12; disabled text is paleBlue at alpha 128; down, or
    // toggled while disabled, uses midBlue; a 6-pixel width leaves no room, so nothing is drawn.
    const Case cases[] =
    {
        { "normal",               200, 40, true,  false, false, Palette::paleBlue,                  20.0f, true },
        { "small",                200, 24, true,  false, false, Palette::paleBlue,                  12.0f, true },
        { "disabled",             200, 40, false, false, false, Palette::paleBlue.withAlpha ((juce::uint8) 128), 20.0f, true },
        { "down",                 200, 40, true,  false, true,  Palette::midBlue,                   20.0f, true },
        { "disabled, toggled on", 200, 40, false, true,  false, Palette::midBlue,                   20.0f, true },
        { "too narrow for text",  6,   40, true,  false, false, Palette::paleBlue,                  20.0f, false },
    };

    FlatLookAndFeel lf;

    for (const auto& c : cases)
    {
        juce::TextButton button ("Go");
        button.setLookAndFeel (&lf);
        button.setBounds (0, 0, c.w, c.h);
        button.setEnabled (c.enabled);
        button.setToggleState (c.toggled, juce::dontSendNotification);

        const auto context = recordPainting (c.w, c.h, [&] (juce::Graphics& g)
        {
            lf.drawButtonText (g, button, false, c.down);
        });

        const auto glyphs = context.getGlyphs();

        if (! c.drawn)
        {
            EXPECT_TRUE (glyphs.empty()) << c.what;
            continue;
        }

        // Two glyphs, one for each letter of the button text.
        ASSERT_EQ (glyphs.size(), 2u) << c.what;
        EXPECT_EQ (glyphs[0].colour.getARGB(), c.expected.getARGB()) << c.what;
        EXPECT_FLOAT_EQ (glyphs[0].font.getHeight(), c.fontHeight) << c.what;
        EXPECT_EQ (glyphs[0].font.getTypefacePtr(), boldFace()) << c.what;
    }
}

//==============================================================================
TEST (IncDecLookAndFeel, BareTextInItsOwnColours)
{
    struct Case { const char* what; int h; bool enabled, down; Colour expected; float fontHeight; };

    // Height 40 gives 30 and height 10 gives 20; held text is orange and disabled text is paleBlue
    // at alpha 128, whatever the button's own colours say.
    const Case cases[] =
    {
        { "released", 40, true,  false, Palette::paleBlue,                                  30.0f },
        { "held",     40, true,  true,  Palette::orange,                                    30.0f },
        { "disabled", 40, false, false, Palette::paleBlue.withAlpha ((juce::uint8) 128),    30.0f },
        { "low",      10, true,  false, Palette::paleBlue,                                  20.0f },
    };

    IncDecLookAndFeel lf;

    for (const auto& c : cases)
    {
        juce::TextButton button ("+");
        button.setLookAndFeel (&lf);
        button.setBounds (0, 0, 40, c.h);
        button.setEnabled (c.enabled);
        // The button's own colours and toggle state are not consulted.
        button.setColour (juce::TextButton::textColourOffId, juce::Colours::red);
        button.setColour (juce::TextButton::buttonOnColourId, juce::Colours::green);
        button.setToggleState (true, juce::dontSendNotification);

        const auto context = recordPainting (40, c.h, [&] (juce::Graphics& g)
        {
            lf.drawButtonBackground (g, button, Palette::midBlue, true, c.down);
            lf.drawButtonText (g, button, false, c.down);
        });

        // drawButtonBackground must record no shape at all, even with highlighted passed as true.
        EXPECT_TRUE (context.getShapes().empty()) << c.what << ": no background";

        const auto glyphs = context.getGlyphs();
        // One glyph for the single-character button text.
        ASSERT_EQ (glyphs.size(), 1u) << c.what;
        EXPECT_EQ (glyphs[0].colour.getARGB(), c.expected.getARGB()) << c.what;
        EXPECT_FLOAT_EQ (glyphs[0].font.getHeight(), c.fontHeight) << c.what;
    }
}

//==============================================================================
TEST (FlatLookAndFeel, LabelIsAPillWithTextAtHalfItsHeight)
{
    FlatLookAndFeel lf;

    for (const auto enabled : { true, false })
    {
        juce::Label label ({}, "Hi");
        label.setLookAndFeel (&lf);
        label.setColour (juce::Label::backgroundColourId, Palette::slate);
        label.setBounds (0, 0, 200, 60);
        label.setEnabled (enabled);

        // The fill uses the label's own backgroundColourId over the full 200 by 60 bounds with no
        // inset; half of 60 would be 30, but the text stops at 20, and a disabled label draws it
        // at alpha 128.
        const auto context = recordPainting (200, 60, [&] (juce::Graphics& g) { lf.drawLabel (g, label); });

        const auto shapes = context.getShapes();
        ASSERT_EQ (shapes.size(), 1u);
        EXPECT_EQ (shapes[0].colour, Palette::slate);
        EXPECT_EQ (shapes[0].area, juce::Rectangle<float> (0.0f, 0.0f, 200.0f, 60.0f));

        const auto glyphs = context.getGlyphs();
        ASSERT_EQ (glyphs.size(), 2u);
        EXPECT_FLOAT_EQ (glyphs[0].font.getHeight(), 20.0f);
        EXPECT_EQ (glyphs[0].colour.getARGB(), Palette::paleBlue.withAlpha ((juce::uint8) (enabled ? 255 : 128)).getARGB());
    }
}

TEST (FlatLookAndFeel, TextEditorPillAndAlwaysTheSameOutline)
{
    FlatLookAndFeel lf;
    juce::TextEditor editor;
    editor.setLookAndFeel (&lf);
    editor.setBounds (0, 0, 100, 30);
    editor.setEnabled (false);

    const auto context = recordPainting (100, 30, [&] (juce::Graphics& g)
    {
        // The editor is disabled, yet its outline stays darkBlue; fill and outline both span the
        // full 100 by 30.
        lf.fillTextEditorBackground (g, 100, 30, editor);
        lf.drawTextEditorOutline (g, 100, 30, editor);
    });

    const auto shapes = context.getShapes();
    ASSERT_EQ (shapes.size(), 2u);
    EXPECT_EQ (shapes[0].colour, Palette::midBlue);
    EXPECT_EQ (shapes[0].area, juce::Rectangle<float> (0.0f, 0.0f, 100.0f, 30.0f));
    EXPECT_EQ (shapes[1].colour, Palette::darkBlue) << "a disabled editor keeps its outline";
    EXPECT_EQ (shapes[1].area, juce::Rectangle<float> (0.0f, 0.0f, 100.0f, 30.0f));
}

//==============================================================================
TEST (FlatLookAndFeel, PopupMenuItems)
{
    struct Case { const char* what; int itemHeight; bool active, highlighted; Colour background, text; float fontHeight; };

    // Only a highlighted active item gets a fill, lightBlue inside the area shrunk by 1; an
    // inactive item stays unfilled with half-alpha text even when highlighted. A 30-pixel item has
    // 20-point text, and a 22-pixel item has 20 / 1.3, about 15.38.
    const Case cases[] =
    {
        { "plain",       30, true,  false, transparent,        Palette::paleBlue,                               20.0f },
        { "highlighted", 30, true,  true,  Palette::lightBlue, Palette::midBlue,                                20.0f },
        { "inactive",    30, false, true,  transparent,        Palette::paleBlue.withAlpha ((juce::uint8) 128), 20.0f },
        { "low item",    22, true,  false, transparent,        Palette::paleBlue,                               20.0f / 1.3f },
    };

    FlatLookAndFeel lf;

    for (const auto& c : cases)
    {
        const juce::Rectangle<int> area (0, 0, 200, c.itemHeight);

        const auto context = recordPainting (200, c.itemHeight, [&] (juce::Graphics& g)
        {
            lf.drawPopupMenuItem (g, area, false, c.active, c.highlighted, false, false, "Go", {}, nullptr, nullptr);
        });

        const auto shapes = context.getShapes();

        if (c.background.isTransparent())
        {
            EXPECT_TRUE (shapes.empty()) << c.what;
        }
        else
        {
            ASSERT_EQ (shapes.size(), 1u) << c.what;
            EXPECT_EQ (shapes[0].colour, c.background) << c.what;
            EXPECT_EQ (shapes[0].area, area.reduced (1).toFloat()) << c.what;
        }

        const auto glyphs = context.getGlyphs();
        ASSERT_EQ (glyphs.size(), 2u) << c.what;
        EXPECT_EQ (glyphs[0].colour.getARGB(), c.text.getARGB()) << c.what;
        // Compared within 0.01 because the expected height comes from a division.
        EXPECT_NEAR (glyphs[0].font.getHeight(), c.fontHeight, 0.01f) << c.what;
        EXPECT_EQ (glyphs[0].font.getTypefacePtr(), boldFace()) << c.what;
    }
}

TEST (FlatLookAndFeel, PopupSeparatorIsOneFaintRow)
{
    FlatLookAndFeel lf;
    const auto context = recordPainting (100, 10, [&] (juce::Graphics& g)
    {
        lf.drawPopupMenuBackground (g, 100, 10);
        // The first true marks the item as a separator, so a line is drawn instead of text, over
        // the darkBlue menu background.
        lf.drawPopupMenuItem (g, { 0, 0, 100, 10 }, true, true, false, false, false, {}, {}, nullptr, nullptr);
    });

    const auto shapes = context.getShapes();
    ASSERT_EQ (shapes.size(), 2u);
    EXPECT_EQ (shapes[0].colour, Palette::darkBlue);
    EXPECT_EQ (shapes[0].area, juce::Rectangle<float> (0.0f, 0.0f, 100.0f, 10.0f));
    EXPECT_EQ (shapes[1].colour.getARGB(), Palette::paleBlue.withAlpha ((juce::uint8) 76).getARGB());
    // The line is one row at y 4 in the 10-pixel item, inset 5 from each side of the 100 width, in
    // paleBlue at alpha 76.
    EXPECT_EQ (shapes[1].area, juce::Rectangle<float> (5.0f, 4.0f, 90.0f, 1.0f));
}

TEST (FlatLookAndFeel, ComboBoxPillAndArrowAlpha)
{
    FlatLookAndFeel lf;

    for (const auto enabled : { true, false })
    {
        juce::ComboBox box;
        box.setLookAndFeel (&lf);
        box.setBounds (0, 0, 150, 30);
        box.setEnabled (enabled);

        const auto context = recordPainting (150, 30, [&] (juce::Graphics& g)
        {
            // The button rectangle is passed as zeros, yet the arrow must still cover 132, 15,
            // near the right end at mid-height.
            lf.drawComboBox (g, 150, 30, false, 0, 0, 0, 0, box);
        });

        const auto shapes = context.getShapes();
        ASSERT_EQ (shapes.size(), 2u);
        EXPECT_EQ (shapes[0].colour, Palette::midBlue);
        EXPECT_EQ (shapes[0].area, juce::Rectangle<float> (0.0f, 0.0f, 150.0f, 30.0f));
        // Arrow alpha is 230 when the box is enabled and 51 when it is disabled.
        EXPECT_EQ (shapes[1].colour.getARGB(), Palette::darkBlue.withAlpha ((juce::uint8) (enabled ? 230 : 51)).getARGB());
        EXPECT_TRUE (shapes[1].area.contains (juce::Point<float> (132.0f, 15.0f)));
    }
}

TEST (FlatLookAndFeel, LinearSliderColours)
{
    const Colour sliderTrack = juce::Colours::red;

    struct Case
    {
        const char* what;
        juce::Slider::SliderStyle style;
        std::vector<Colour> colours;
        juce::Rectangle<float> lastArea;
    };

    // The track, value and thumb read the look-and-feel; only a bar reads the slider.
    const Case cases[] =
    {
        { "track, value, thumb", juce::Slider::LinearHorizontal, { Palette::orange, Palette::paleBlue, Palette::orange },
          juce::Rectangle<float> (10.0f, 10.0f).withCentre ({ 80.0f, 10.0f }) },
        { "bar",                 juce::Slider::LinearBar,        { sliderTrack },
          { 0.0f, 0.5f, 80.0f, 19.0f } },
    };

    FlatLookAndFeel lf;

    for (const auto& c : cases)
    {
        // The slider's own trackColourId is set to red, so the rows show which fills ignore it.
        juce::Slider slider (c.style, juce::Slider::NoTextBox);
        slider.setLookAndFeel (&lf);
        slider.setBounds (0, 0, 200, 20);
        slider.setColour (juce::Slider::trackColourId, sliderTrack);

        const auto context = recordPainting (200, 20, [&] (juce::Graphics& g)
        {
            // Draws at slider position 80 in a 0 to 200 range over the full 200 by 20 bounds.
            lf.drawLinearSlider (g, 0, 0, 200, 20, 80.0f, 0.0f, 200.0f, c.style, slider);
        });

        const auto shapes = context.getShapes();
        ASSERT_EQ (shapes.size(), c.colours.size()) << c.what;

        for (size_t i = 0; i < shapes.size(); ++i)
            EXPECT_EQ (shapes[i].colour, c.colours[i]) << c.what << " fill " << i;

        // The last fill is the thumb, a 10-pixel square centred on position 80 at mid-height; for
        // a bar it is the fill from 0 to 80, inset half a pixel at top and bottom.
        EXPECT_EQ (shapes.back().area, c.lastArea) << c.what;
    }
}
}

} // namespace trevix::test
