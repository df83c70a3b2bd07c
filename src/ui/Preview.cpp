#include "ui/Preview.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

namespace trevix
{

namespace
{
    /** A step's ids being edited, in order, duplicates kept: the list operations
        the preview needs, each in constant time, so that a rectangle or an
        invert over thousands of slices does not search the list for each.
    */
    class StepIds
    {
    public:
        // Room for `more` ids to come, so that the list is not rehashed as it grows.
        explicit StepIds (const SliceIdList& ids, size_t more = 0)
        {
            order.reserve ((size_t) ids.size() + more);
            entries.reserve ((size_t) ids.size() + more);

            for (auto id : ids)
                add (id);
        }

        bool contains (juce::int64 id) const
        {
            auto found = entries.find (id);
            return found != entries.end() && found->second.last >= found->second.removedBelow;
        }

        void add (juce::int64 id)
        {
            entries[id].last = (int) order.size();
            order.push_back (id);
        }

        void addIfNotAlreadyThere (juce::int64 id)
        {
            if (! contains (id))
                add (id);
        }

        // Every occurrence so far goes; a later add counts again.
        void removeAllInstancesOf (juce::int64 id)
        {
            auto found = entries.find (id);

            if (found != entries.end())
                found->second.removedBelow = (int) order.size();
        }

        void toggle (juce::int64 id)
        {
            if (contains (id))
                removeAllInstancesOf (id);
            else
                add (id);
        }

        SliceIdList toList() const
        {
            SliceIdList ids;
            ids.ensureStorageAllocated ((int) order.size());

            for (size_t i = 0; i < order.size(); ++i)
                if ((int) i >= entries.at (order[i]).removedBelow)
                    ids.add (order[i]);

            return ids;
        }

    private:
        struct Entry
        {
            int last = -1;            // where the id was added last
            int removedBelow = 0;     // its occurrences before this place are gone
        };

        std::vector<juce::int64> order;
        std::unordered_map<juce::int64, Entry> entries;
    };

    /** Paints the preview's slices itself, back to front as JUCE would, but
        without JUCE's walk through each child: its origin, its saved state
        and its own clip cost more than a small slice's fill. Anything it does
        not know how to paint exactly as JUCE does goes the usual way.
    */
    class SlicePainter : public juce::CachedComponentImage
    {
    public:
        explicit SlicePainter (juce::Component& p) : preview (p) {}

        void paint (juce::Graphics& g) override
        {
            if (! std::all_of (preview.getChildren().begin(), preview.getChildren().end(), isPlainSlice))
            {
                preview.paintEntireComponent (g, false);
                return;
            }

            {
                juce::Graphics::ScopedSaveState state (g);
                preview.paint (g);
            }

            // The slices' fills are kept for the zoom they were made at.
            const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
            const auto zoomChanged = scale != lastScale;
            lastScale = scale;

            {
                juce::Graphics::ScopedSaveState state (g);

                for (auto* child : preview.getChildren())
                {
                    auto* slice = static_cast<SliceButton*> (child);

                    if (zoomChanged)
                        slice->releaseCachedFills();

                    if (slice->isVisible())
                        slice->paintForParent (g);
                }
            }

            juce::Graphics::ScopedSaveState state (g);
            preview.paintOverChildren (g);
        }

        bool invalidate (const juce::Rectangle<int>&) override     { return true; }
        bool invalidateAll() override                              { return true; }
        void releaseResources() override {}

    private:
        // A slice button at the preview's origin, painted as it is: no
        // transform, no fading, no effect, nothing inside it.
        static bool isPlainSlice (const juce::Component* child)
        {
            return dynamic_cast<const SliceButton*> (child) != nullptr
                && child->getPosition().isOrigin()
                && ! child->isTransformed()
                && child->getAlpha() >= 1.0f
                && child->getComponentEffect() == nullptr
                && child->getNumChildComponents() == 0;
        }

        juce::Component& preview;
        float lastScale = 0.0f;
    };
}

Preview::Preview (SequenceModel* modelToUse)
{
    model = modelToUse;
    setInterceptsMouseClicks (false, true);
    setCachedComponentImage (std::make_unique<SlicePainter> (*this).release());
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

    // Which buttons the step lights, found through the ids sorted once per setup.
    std::vector<bool> lit ((size_t) buttons.size());

    for (auto id : model->getCurrentStepSlices())
    {
        auto found = std::lower_bound (buttonsById.begin(), buttonsById.end(), std::make_pair (id, 0));

        for (; found != buttonsById.end() && found->first == id; ++found)
            lit[(size_t) found->second] = true;
    }

    std::vector<SliceButton*> flipped;
    juce::Rectangle<int> changedArea;

    for (int i = 0; i < buttons.size(); ++i)
    {
        auto* button = buttons.getUnchecked (i);

        if (button->getToggleState() != lit[(size_t) i])
        {
            flipped.push_back (button);

            if (button->isVisible())
                changedArea = changedArea.getUnion (button->getPaintedArea());
        }
    }

    // One area around every changed slice instead of one per slice, which
    // keeps the window's list of areas to repaint from growing with each.
    repaint (changedArea);

    for (auto* button : flipped)
    {
        button->holdRepaints (true);
        button->setToggleState (! button->getToggleState(), juce::dontSendNotification);
        button->holdRepaints (false);
    }
}

void Preview::setupChanged()
{
    if (model == nullptr)
        return;

    buttons.clear();
    repaint();    // one area for every button, see stepChanged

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

    std::vector<juce::int64> ids;
    buttonsById.clear();
    ++setupGeneration;

    for (int i = 0; i < buttons.size(); ++i)
    {
        ids.push_back (buttons.getUnchecked (i)->getUniqueId());
        buttonsById.emplace_back (ids.back(), i);
    }

    std::sort (buttonsById.begin(), buttonsById.end());
    locator.setItemIds (std::move (ids));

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

    repaint();    // one area for every button, see stepChanged

    // Only the states that change are set, so a rectangle switching many
    // slices does not repaint each of them every time.
    locator.forEachItem (model->readScreens(), [this] (int index, const Screen& screen, const Slice& slice)
    {
        auto* button = buttons[index];

        if (button == nullptr)
            return;

        if (button->isDisabled() == slice.enabled)
            button->setDisabled (! slice.enabled);

        button->setVisible (screen.enabled);

        if (button->isShowingDot() != showDots)
            button->setShowDot (showDots);
    });
}

void Preview::mouseActionPerformed (juce::Component* source, juce::Rectangle<int> area, int modifierFlags)
{
    if (model == nullptr || source == nullptr)
        return;

    const auto rectangle = getLocalArea (source, area).toFloat();

    const bool alt = (modifierFlags & juce::ModifierKeys::altModifier) != 0;
    const bool ctrl = (modifierFlags & juce::ModifierKeys::ctrlModifier) != 0;
    const bool shift = (modifierFlags & juce::ModifierKeys::shiftModifier) != 0;

    // Switching a slice tells every view, and a view may rebuild the buttons:
    // work from a snapshot of what was hit, found again by id once rebuilt.
    struct Hit { juce::int64 id; int index; };
    std::vector<Hit> hits;
    const auto generation = setupGeneration;

    for (int i = 0; i < buttons.size(); ++i)
    {
        auto* button = buttons.getUnchecked (i);
        auto overlap = button->path.getBounds().getIntersection (rectangle);

        if (overlap.getWidth() > 0.0f && overlap.getHeight() > 0.0f)
            hits.push_back ({ button->getUniqueId(), i });
    }

    StepIds ids (model->getCurrentStepSlices(), hits.size());

    for (auto& hit : hits)
    {
        // The switch is read now, not when hit: an earlier slice of the same
        // rectangle may have carried the same id.
        auto* button = generation == setupGeneration ? buttons[hit.index] : findButton (hit.id);

        if (button == nullptr)
            continue;

        if (alt)
            model->setSliceEnabled (hit.id, button->isDisabled(), false);
        else if (button->isDisabled())
            continue;
        else if (ctrl)
            ids.removeAllInstancesOf (hit.id);
        else if (shift)
            ids.addIfNotAlreadyThere (hit.id);
        else
            ids.toggle (hit.id);
    }

    model->setCurrentStepSlices (ids.toList());
}

void Preview::invertStep()
{
    if (model == nullptr)
        return;

    StepIds ids (model->getCurrentStepSlices(), (size_t) buttons.size());

    for (auto* button : buttons)
        if (button->isVisible() && ! button->isDisabled())
            ids.toggle (button->getUniqueId());

    model->setCurrentStepSlices (ids.toList());
}

SliceButton* Preview::findButton (juce::int64 id) const
{
    for (auto* button : buttons)
        if (button->getUniqueId() == id)
            return button;

    return nullptr;
}

void Preview::setShowDots (bool shouldShowDots)
{
    showDots = shouldShowDots;
    repaint();    // one area for every button, see stepChanged

    for (auto* button : buttons)
    {
        button->setShowDot (shouldShowDots);
        button->repaint();
    }
}

} // namespace trevix
