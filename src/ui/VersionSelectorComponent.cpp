/*
 * Builds the host chooser as one image button per embedded logo. Clicking a button answers the
 * dialog with that logo's SetupSource code. The constructor makes the buttons, and resized lets
 * DialogComponent lay itself out first, then places the buttons in a wrapping flex row.
 */
#include "ui/VersionSelectorComponent.h"

#include "base/ModelTypes.h"

#include "BinaryData.h"

#include <vector>

namespace trevix
{

namespace
{
// An embedded logo image and the code its button answers with.
struct Logo
{
    const char* data;
    int size;
    SetupSource source;
};
}

VersionSelectorComponent::VersionSelectorComponent (bool withSecondHost)
    : DialogComponent ("Choose your flavor...", {}, {})
{
    // Codes 0 and 1 are always offered and 2 only with the second host; the order here is the
    // order of the buttons.
    std::vector<Logo> logos { { BinaryData::HostSixLogo_png, BinaryData::HostSixLogo_pngSize, 0 },
                              { BinaryData::HostSevenLogo_png, BinaryData::HostSevenLogo_pngSize, 1 } };

    if (withSecondHost)
        logos.push_back ({ BinaryData::TovraneLogo_png, BinaryData::TovraneLogo_pngSize, 2 });

    for (const auto& logo : logos)
    {
        auto* button = imageButtons.add (std::make_unique<juce::ImageButton>());
        const auto image = juce::ImageFileFormat::loadFrom (logo.data, (size_t) logo.size);

        button->setImages (true, true, true,
                           image, 1.0f, juce::Colour (0x00000000),
                           image, 1.0f, juce::Colour (0x1affffff),
                           image, 1.0f, juce::Colour (0x1a000000),
                           0.0f);
        addAndMakeVisible (button);
        // The code is copied into the lambda because the Logo it came from is gone once the
        // constructor ends.
        button->onClick = [this, source = logo.source] { answerWith (source); };
    }

    resized();
}

void VersionSelectorComponent::resized()
{
    DialogComponent::resized();

    const auto height = getHeight();
    const auto columnWidth = getColumnWidth();
    // The row starts 150 px down, or at the bottom when the dialog is shorter, and is at most 100
    // px high: a height of 200 gives y 150 and height 50, and a height of 120 gives y 120 and
    // height 0.
    const juce::Rectangle<int> area (sideMargin, juce::jmin (height, 150),
                                     columnWidth, juce::jmax (0, juce::jmin (height - 150, 100)));

    juce::FlexBox box;
    box.flexDirection = juce::FlexBox::Direction::row;
    box.flexWrap = juce::FlexBox::Wrap::wrap;
    box.alignContent = juce::FlexBox::AlignContent::center;
    box.alignItems = juce::FlexBox::AlignItems::stretch;
    box.justifyContent = juce::FlexBox::JustifyContent::spaceBetween;

    // This leaves room for one more button than there are: three buttons in a 400 px column get at
    // least 100 px each.
    const auto minimumWidth = (float) (columnWidth / (imageButtons.size() + 1));

    for (auto* button : imageButtons)
        box.items.add (juce::FlexItem (*button)
                           .withMinWidth (minimumWidth)
                           .withMinHeight ((float) area.getHeight())
                           .withFlex (1.5f, 0.5f, 0.0f)
                           .withAlignSelf (juce::FlexItem::AlignSelf::stretch)
                           .withMargin (3.0f));

    box.performLayout (area);
}

} // namespace trevix
