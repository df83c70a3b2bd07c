/*
 * Builds the STAGE panel from the model's screens and keeps it in step with the model.
 * setupChanged rebuilds every screen row and slice row, and records each slice's id in the locator
 * in the same order as sliceRows. enabledChanged then only updates the ticks, walking the locator
 * against the model's screens. Row callbacks keep ids and check the model before calling it.
 */
#include "ui/StageBrowserComponent.h"
#include "ui/ListComponent.h"
#include "ui/Palette.h"
#include "ui/ScreenBrowserComponent.h"

namespace trevix
{

StageBrowserComponent::StageBrowserComponent()
    : FoldableComponent (false)
{
    getViewport().getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, Palette::midBlue);
}

void StageBrowserComponent::setupChanged()
{
    // Without a model the previous content stays as it was.
    if (model == nullptr)
        return;

    // sliceRows only points at rows owned by the old content, which setContent below replaces, so
    // it must not outlive that content.
    sliceRows.clear();
    juce::Array<juce::Component*> screenRows;
    std::vector<juce::int64> rowIds;

    for (auto& screen : model->readScreens())
    {
        auto screenRow = std::make_unique<ScreenBrowserComponent> (! screen.enabled);
        screenRow->setName (screen.name);
        screenRow->setBounds (screenRow->getX(), screenRow->getY(), getWidth(), screenRowHeight);
        screenRow->resetHeaderHeight();

        const auto screenId = screen.uniqueId;
        // Keeps the id rather than the loop's screen, since the callback runs long after this
        // loop.
        screenRow->onFold = [this, screenId] (bool isOpen)
        {
            if (model != nullptr)
                model->setScreenEnabled (screenId, isOpen);
        };

        juce::Array<juce::Component*> rows;

        for (auto& slice : screen.slices)
        {
            auto row = std::make_unique<SliceBrowserComponent> (slice.uniqueId, slice.enabled);
            row->setName (slice.name);
            row->setBounds (row->getX(), row->getY(), getWidth(), sliceRowHeight);

            const auto sliceId = slice.uniqueId;
            row->onToggle = [this, sliceId] (bool enabled)
            {
                if (model != nullptr)
                    model->setSliceEnabled (sliceId, enabled, true);
            };

            // sliceRows and rowIds grow together, so row i and locator item i name the same slice.
            sliceRows.add (row.get());
            rowIds.push_back (sliceId);
            rows.add (row.release());
        }

        auto list = std::make_unique<ListComponent>();
        list->setItems (rows);
        screenRow->setContent (list.release());
        screenRows.add (screenRow.release());
    }

    locator.setItemIds (std::move (rowIds));

    auto list = std::make_unique<ListComponent>();
    list->setItems (screenRows);
    setContent (list.release());
}

void StageBrowserComponent::enabledChanged()
{
    if (model == nullptr)
        return;

    locator.forEachItem (model->readScreens(), [this] (int index, const Screen&, const Slice& slice)
    {
        // Out of range, juce::Array's operator[] gives nullptr, so an index with no row is
        // skipped.
        if (auto* row = sliceRows[index])
            row->setEnabledTick (slice.enabled);
    });
}

void StageBrowserComponent::paint (juce::Graphics& g)
{
    const int w = getWidth();
    // A panel shorter than its header draws the header only as tall as the panel.
    const int hh = juce::jmin (getHeight(), getHeaderHeight());

    g.setColour (Palette::lightBlue);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 10.0f);

    g.setColour (Palette::darkBlue);
    g.setFont (Palette::flatFontWithTypeface().withHeight (18.0f).boldened());
    g.drawText ("STAGE", 35, 0, juce::jmax (0, w - 35), hh, juce::Justification::centredLeft, true);

    // With a 25-pixel header the arrow is 2.5 pixels, centred at (20, 12.5), left of the title at
    // x 35.
    const float size = (float) hh * 0.1f;
    drawFoldArrow (g, { size, size }, { 20.0f, (float) hh / 2.0f }, 3.0f);
}

} // namespace trevix
