/*
 * Tests SvgButton: the static outlineOf turns embedded SVG data into a path, and a button chooses
 * its icon and colour by state and fits that icon into its bounds. The first tests call outlineOf
 * directly on the embedded icons, on holes in them and on data that is not SVG. The later tests
 * build buttons from the two inline squares through makeButton and read single pixels from
 * snapshots. The four state colours all differ, so one pixel shows which colour was painted, and a
 * pixel right of centre shows which of the two icons was drawn.
 */
#include "ui/SvgButton.h"
#include "GuiTestSupport.h"
#include "BinaryData.h"

namespace trevix::test
{

namespace
{
    // Pairs an embedded icon with a name that is only used to label failure messages.
    struct Icon
    {
        const char* name;
        const char* data;
        int size;
    };

    // The hole test picks entries by index (1, 2, 7, 8, 9), so inserting or reordering entries
    // here changes which icon those cases check.
    const Icon icons[] = {
        { "compress",         BinaryData::compress_svg,         BinaryData::compress_svgSize },
        { "handpaper",        BinaryData::handpaper_svg,        BinaryData::handpaper_svgSize },
        { "search",           BinaryData::search_svg,           BinaryData::search_svgSize },
        { "back1",            BinaryData::back1_svg,            BinaryData::back1_svgSize },
        { "next1",            BinaryData::next1_svg,            BinaryData::next1_svgSize },
        { "playbutton",       BinaryData::playbutton_svg,       BinaryData::playbutton_svgSize },
        { "pause",            BinaryData::pause_svg,            BinaryData::pause_svgSize },
        { "pluscirclesolid",  BinaryData::pluscirclesolid_svg,  BinaryData::pluscirclesolid_svgSize },
        { "minuscirclesolid", BinaryData::minuscirclesolid_svg, BinaryData::minuscirclesolid_svgSize },
        { "trophy",           BinaryData::trophy_svg,           BinaryData::trophy_svgSize },
    };

    // A square from (10, 10) to (20, 20), and its left half for the toggled icon.
    const juce::String square = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 30 30"><path d="M10 10H20V20H10Z"/></svg>)";
    const juce::String leftHalf = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 30 30"><path d="M10 10H15V20H10Z"/></svg>)";

    // Four distinct colours, one for each of normal, over, down and disabled, so the centre pixel
    // of a snapshot names the state that was painted.
    const juce::Colour normal (0xffff0000), over (0xff00ff00), down (0xff0000ff), disabled (0xff808080);

    // The size passed is the UTF-8 byte count, not the character count. Without a toggled icon the
    // button has only the square.
    std::unique_ptr<SvgButton> makeButton (bool withToggledIcon)
    {
        auto b = withToggledIcon ? std::make_unique<SvgButton> (square.toRawUTF8(), (int) square.getNumBytesAsUTF8(),
                                                                leftHalf.toRawUTF8(), (int) leftHalf.getNumBytesAsUTF8())
                                 : std::make_unique<SvgButton> (square.toRawUTF8(), (int) square.getNumBytesAsUTF8());
        b->setColours (normal, over, down, disabled);
        return b;
    }

    juce::Image snapshot (juce::Component& c)
    {
        // Scale 1 with the image clipped to the local bounds makes image pixel (x, y) the same as
        // component point (x, y), which the pixel checks depend on.
        return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
    }

    // Fills the icon's bounds at 20 × 20 and reads one pixel of it.
    juce::Colour renderedAt (const Icon& icon, float x, float y)
    {
        auto path = SvgButton::outlineOf (icon.data, icon.size);
        // The image starts cleared, so an unfilled pixel has alpha 0. At 100 × 100 a fractional
        // case coordinate maps to a pixel by multiplying by 100, e.g. 0.66 becomes pixel 66.
        juce::Image image (juce::Image::ARGB, 100, 100, true);
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        // Fitting with proportions kept places the outline's own bounds, not the SVG viewBox,
        // centred in the 100-pixel square, so case coordinates are relative to that fitted
        // outline.
        g.fillPath (path, path.getTransformToScaleToFit (0.0f, 0.0f, 100.0f, 100.0f, true));
        return image.getPixelAt ((int) (x * 100.0f), (int) (y * 100.0f));
    }
}

// A path made only of lines or points could be non-empty yet have zero width or height, which is
// why both extents are checked as well.
TEST (SvgButton, EveryEmbeddedIconParsesToAPathWithArea)
{
    for (auto& icon : icons)
    {
        auto path = SvgButton::outlineOf (icon.data, icon.size);
        EXPECT_FALSE (path.isEmpty()) << icon.name;
        EXPECT_GT (path.getBounds().getWidth(), 0.0f) << icon.name;
        EXPECT_GT (path.getBounds().getHeight(), 0.0f) << icon.name;
    }
}

TEST (SvgButton, HolesInIconsStayOpenUnderNonZeroWinding)
{
    // Holes are drawn against the outline's direction; same-direction parts that overlap stay filled.
    struct Case { int icon; float x, y; bool filled; };
    // Each case gives an icon index, a point as a fraction of the fitted image, and whether that
    // point must be filled. Filled points next to the holes show that overlapping parts drawn in
    // the same direction do not cancel out.
    const Case cases[] = {
        { 7, 0.5f, 0.5f, false },   // the "+" in the disc
        { 7, 0.5f, 0.1f, true },
        { 7, 0.2f, 0.2f, true },
        { 8, 0.5f, 0.5f, false },   // the "−"
        { 8, 0.5f, 0.3f, true },
        { 2, 0.4f, 0.4f, false },   // the magnifier's glass
        { 2, 0.66f, 0.66f, true },  // where the handle meets the ring
        { 1, 0.45f, 0.6f, true },   // where the fingers meet the palm
        { 9, 0.5f, 0.3f, true },    // the trophy's cup
    };

    // Alpha above 128 counts as filled, so antialiased edge pixels do not decide a case.
    for (auto& c : cases)
        EXPECT_EQ (renderedAt (icons[c.icon], c.x, c.y).getAlpha() > 128, c.filled)
            << icons[c.icon].name << " at " << c.x << ", " << c.y;
}

TEST (SvgButton, DataThatIsNotSvgGivesAnEmptyPath)
{
    const char notSvg[] = "<html><body/></html>";
    // The count leaves out the terminating null that sizeof includes.
    EXPECT_TRUE (SvgButton::outlineOf (notSvg, (int) sizeof (notSvg) - 1).isEmpty());
    EXPECT_TRUE (SvgButton::outlineOf ("garbage", 7).isEmpty());
    // A null pointer with size zero is expected to give an empty path.
    EXPECT_TRUE (SvgButton::outlineOf (nullptr, 0).isEmpty());

    // An icon without shapes: nothing to fit or fill.
    const juce::String noShapes = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 30 30"/>)";
    // A valid SVG with no shapes gives an empty normal path. The snapshot after setSize checks
    // that painting still produces an image when there is nothing to scale.
    SvgButton button (noShapes.toRawUTF8(), (int) noShapes.getNumBytesAsUTF8());
    EXPECT_TRUE (button.getNormalPath().isEmpty());
    button.setSize (20, 20);
    EXPECT_TRUE (snapshot (button).isValid());
}

// setUp also receives the parent, so one case can disable the button only through its parent.
TEST (SvgButton, StateChoosesIconAndColour)
{
    struct Case
    {
        const char* name;
        bool withToggledIcon;
        std::function<void (SvgButton&, juce::Component& parent)> setUp;
        juce::Colour colour;
        bool rightHalfFilled;
    };

    // Toggled state uses the down colour. With a toggled icon that icon wins even while the
    // pointer is over the button, and being disabled (directly or through the parent) overrides
    // the toggled colour but still keeps the toggled icon.
    const Case cases[] = {
        { "normal",   false, [] (SvgButton&, juce::Component&) {}, normal, true },
        { "over",     false, [] (SvgButton& b, juce::Component&) { b.setState (juce::Button::buttonOver); }, over, true },
        { "down",     false, [] (SvgButton& b, juce::Component&) { b.setState (juce::Button::buttonDown); }, down, true },
        { "toggled without toggled icon", false,
          [] (SvgButton& b, juce::Component&) { b.setToggleState (true, juce::dontSendNotification); }, down, true },
        { "toggled and over", true, [] (SvgButton& b, juce::Component&)
          {
              b.setToggleState (true, juce::dontSendNotification);
              b.setState (juce::Button::buttonOver);
          }, down, false },
        { "disabled", false, [] (SvgButton& b, juce::Component&) { b.setEnabled (false); }, disabled, true },
        { "disabled through its parent, toggled", true, [] (SvgButton& b, juce::Component& parent)
          {
              b.setToggleState (true, juce::dontSendNotification);
              parent.setEnabled (false);
          }, disabled, false },
    };

    for (auto& c : cases)
    {
        // Each case gets a fresh parent and button, so enabled, toggle and over states do not
        // carry over from one case to the next.
        juce::Component parent;
        auto button = makeButton (c.withToggledIcon);
        parent.addAndMakeVisible (*button);
        button->setBounds (0, 0, 30, 30);
        c.setUp (*button, parent);

        // The square fills 0..30; the left half 7.5..22.5 across.
        auto image = snapshot (*button);
        EXPECT_EQ (image.getPixelAt (15, 15), c.colour) << c.name;
        // The 10 × 10 square fitted into 30 × 30 covers all columns. The 5 × 10 half is fitted to
        // 15 × 30 and centred at 7.5..22.5, so column 27 is fully opaque only when the square is
        // drawn.
        EXPECT_EQ (image.getPixelAt (27, 15).getAlpha() == 255, c.rightHalfFilled) << c.name;
    }
}

TEST (SvgButton, WithoutColoursItIsInvisibleButTakesClicks)
{
    juce::Component window;
    SvgButton button (square.toRawUTF8(), (int) square.getNumBytesAsUTF8());
    window.addAndMakeVisible (button);
    button.setBounds (10, 10, 30, 30);
    window.setSize (50, 50);

    // No setColours call was made, so the centre of the square paints nothing.
    EXPECT_EQ (snapshot (button).getPixelAt (15, 15).getAlpha(), 0);

    int clicks = 0;
    button.onClick = [&] { ++clicks; };
    // The window is put on the desktop and made visible so the button is on screen when clickAt
    // sends its click. Being transparent must not stop the click from reaching onClick.
    window.addToDesktop (0);
    window.setVisible (true);
    trevix::test::clickAt (button, { 15, 15 });
    EXPECT_EQ (clicks, 1);
}

TEST (SvgButton, IconFitsAndIsCentred)
{
    struct Case { int w, h; juce::Rectangle<int> filled; };
    // The 10 × 10 square fitted with its proportions kept: in 100 × 40 it becomes 40 × 40 at x =
    // (100 − 40) / 2 = 30, and in 40 × 100 it becomes 40 × 40 at y = 30.
    const Case cases[] = {
        { 100, 40, { 30, 0, 40, 40 } },    // full height, centred across
        { 40, 100, { 0, 30, 40, 40 } },    // full width, centred down
    };

    for (auto& c : cases)
    {
        auto button = makeButton (false);
        button->setSize (c.w, c.h);
        auto image = snapshot (*button);

        // Every pixel must be filled exactly when it lies inside the expected rectangle. FAIL ends
        // the test at the first mismatch, so only that pixel is reported.
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                if ((image.getPixelAt (x, y).getAlpha() > 128) != c.filled.contains (x, y))
                    FAIL() << c.w << " x " << c.h << ": pixel " << x << ", " << y;
    }
}

} // namespace trevix::test
