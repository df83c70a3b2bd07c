#include "ui/Preview.h"

#include <unordered_map>
#include <unordered_set>

namespace
{
    void toggleMembership (SliceIdList& ids, juce::int64 id)
    {
        if (ids.contains (id))
            ids.removeAllInstancesOf (id);
        else
            ids.add (id);
    }
}

Preview::Preview (SequenceModel* modelToUse)
{
    model = modelToUse;
    setInterceptsMouseClicks (false, true);
}

Preview::~Preview()
{
    buttons.clear();
}

void Preview::resized()
{
    for (auto* button : buttons)
        button->setBounds (getLocalBounds());
}

void Preview::buttonClicked (juce::Button* button)
{
    if (model == nullptr)
        return;

    SliceIdList ids;

    for (auto* b : buttons)
        if (b->getToggleState() && ! b->isDisabled())
            ids.add (b->getUniqueId());

    // Writing the step tells every view, and a view may rebuild the buttons.
    std::optional<Slice> clicked;

    if (auto* sliceButton = dynamic_cast<SliceButton*> (button))
        clicked = sliceButton->getSlice();

    model->setCurrentStepSlices (ids);

    if (clicked.has_value())
        model->sliceClicked (*clicked);
}

void Preview::stepChanged()
{
    if (model == nullptr)
        return;

    const auto ids = model->getCurrentStepSlices();
    const std::unordered_set<juce::int64> lit (ids.begin(), ids.end());

    for (auto* button : buttons)
        button->setToggleState (lit.count (button->getUniqueId()) > 0, juce::dontSendNotification);
}

void Preview::setupChanged()
{
    if (model == nullptr)
        return;

    buttons.clear();

    for (auto& screen : model->getScreens())
    {
        for (auto& slice : screen.slices)
        {
            auto* button = buttons.add (std::make_unique<SliceButton> (slice));
            button->addListener (this);
            button->setVisible (screen.enabled);
            addChildComponent (button);
            button->toBack();
            button->setDisabled (! slice.enabled);
            button->setShowDot (showDots);
            button->repaint();
        }
    }

    const auto canvas = model->getCanvasSize();

    if (getWidth() == canvas.x && getHeight() == canvas.y)
        resized();
    else
        setBounds (0, 0, canvas.x, canvas.y);

    if (auto* zoomport = findParentComponentOfClass<ZoomportComponent>())
        zoomport->zoomToFit (1.0f);

    stepChanged();
}

void Preview::enabledChanged()
{
    if (model == nullptr)
        return;

    std::unordered_multimap<juce::int64, SliceButton*> byId;

    for (auto* button : buttons)
        byId.emplace (button->getUniqueId(), button);

    for (auto& screen : model->getScreens())
    {
        for (auto& slice : screen.slices)
        {
            auto range = byId.equal_range (slice.uniqueId);

            for (auto it = range.first; it != range.second; ++it)
            {
                auto* button = it->second;
                button->setDisabled (! slice.enabled);
                button->setVisible (screen.enabled);
                button->setShowDot (showDots);
                button->repaint();
            }
        }
    }
}

void Preview::mouseActionPerformed (juce::Component* source, juce::Rectangle<int> area, int modifierFlags)
{
    if (model == nullptr || source == nullptr)
        return;

    const auto rectangle = getLocalArea (source, area).toFloat();
    auto ids = model->getCurrentStepSlices();

    const bool alt = (modifierFlags & juce::ModifierKeys::altModifier) != 0;
    const bool ctrl = (modifierFlags & juce::ModifierKeys::ctrlModifier) != 0;
    const bool shift = (modifierFlags & juce::ModifierKeys::shiftModifier) != 0;

    // Switching a slice tells every view, so work from a snapshot of what was hit.
    struct Hit { juce::int64 id; bool disabled; };
    std::vector<Hit> hits;

    for (auto* button : buttons)
    {
        auto overlap = button->path.getBounds().getIntersection (rectangle);

        if (overlap.getWidth() > 0.0f && overlap.getHeight() > 0.0f)
            hits.push_back ({ button->getUniqueId(), button->isDisabled() });
    }

    for (auto& hit : hits)
    {
        if (alt)
            model->setSliceEnabled (hit.id, hit.disabled, false);
        else if (hit.disabled)
            continue;
        else if (ctrl)
            ids.removeAllInstancesOf (hit.id);
        else if (shift)
            ids.addIfNotAlreadyThere (hit.id);
        else
            toggleMembership (ids, hit.id);
    }

    model->setCurrentStepSlices (ids);
}

void Preview::invertStep()
{
    if (model == nullptr)
        return;

    auto ids = model->getCurrentStepSlices();

    for (auto* button : buttons)
        if (button->isVisible() && ! button->isDisabled())
            toggleMembership (ids, button->getUniqueId());

    model->setCurrentStepSlices (ids);
}

void Preview::setShowDots (bool shouldShowDots)
{
    showDots = shouldShowDots;

    for (auto* button : buttons)
    {
        button->setShowDot (shouldShowDots);
        button->repaint();
    }
}
