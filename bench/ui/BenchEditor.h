#pragma once

#include "../SyntheticSetup.h"
#include "support/ScopedTempHome.h"
#include "base/Identifiers.h"
#include "ui/MainContentComponent.h"
#include <cmath>

namespace trevix::bench
{

/** The editor's main component over a synthetic setup, for the view benchmarks. */
namespace BenchEditor
{
    namespace ids = ModelIdentifiers;

    // Collects what a change invalidates on the canvas, and paints the canvas as usual.
    struct DirtyArea : public juce::CachedComponentImage
    {
        explicit DirtyArea (juce::Component& c) : owner (c) {}

        void paint (juce::Graphics& g) override                     { owner.paintEntireComponent (g, false); }
        bool invalidateAll() override                               { dirty.add (owner.getLocalBounds()); return true; }
        bool invalidate (const juce::Rectangle<int>& area) override { dirty.add (area); return true; }
        void releaseResources() override {}

        juce::Component& owner;
        juce::RectangleList<int> dirty;
    };

    // What the message loop would deliver after an edit: a toggled button's
    // value callback, the fake mouse move after a z-order change. Left waiting,
    // they pile up over a run and slow down every later allocation.
    inline void deliverPendingMessages()
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    // The editor's main component with a setup of that many slices, a third of them lit.
    struct Editor
    {
        explicit Editor (int numSlices) : sliceCount (numSlices)
        {
            deliverPendingMessages();    // left by an earlier editor

            auto recorder = std::make_unique<DirtyArea> (*canvas);
            dirty = recorder.get();
            canvas->setCachedComponentImage (recorder.release());

            importSetup();
            preview->setupChanged();
            main.getStageBrowser().setupChanged();    // the other view that follows every switch

            SliceIdList lit;

            for (int i = 0; i < sliceCount; i += 3)
                lit.add (preview->getButtons()[i]->getUniqueId());

            model.setCurrentStepSlices (lit);
            deliverPendingMessages();
        }

        // Puts the slices into the document as an import does, on twenty screens.
        void importSetup()
        {
            auto node = model.getDocument().getOrCreateChild (ids::screens);
            node.removeAllChildren (nullptr);
            juce::Point<float> farCorner;

            for (auto& screen : SyntheticSetup::makeScreens (sliceCount, 20))
            {
                for (auto& slice : screen.slices)
                    for (auto& point : slice.inputRect)
                        farCorner = { juce::jmax (farCorner.x, point.x), juce::jmax (farCorner.y, point.y) };

                node.appendChild (screen.toValueTree(), nullptr);
            }

            // The composition holds every slice.
            node.setProperty (ids::x, (int) std::ceil (farCorner.x), nullptr);
            node.setProperty (ids::y, (int) std::ceil (farCorner.y), nullptr);
        }

        // A click's release: the button flips, then tells the preview.
        void click (SliceButton& button)
        {
            button.setToggleState (! button.getToggleState(), juce::dontSendNotification);
            preview->buttonClicked (&button);
        }

        // Paints what the last changes invalidated as the window does on Linux:
        // clipped to those areas, with the origin at the top left of their
        // bounds; returns the number of pixels in them. With `aPixelLeft`, one
        // more pixel left of them is repainted, as when the window repaints
        // another component's area with them: the origin moves by a pixel.
        double repaintDirtyAreas (bool aPixelLeft = false)
        {
            juce::RectangleList<int> areas;

            for (auto& r : dirty->dirty)
                areas.add (zoomport.getLocalArea (canvas, r));

            if (aPixelLeft && ! areas.isEmpty())
                areas.add (areas.getBounds().withWidth (1).withHeight (1).translated (-1, 0));

            areas.clipTo (zoomport.getLocalBounds());
            dirty->dirty.clear();

            double pixels = 0;

            for (auto& r : areas)
                pixels += (double) r.getWidth() * r.getHeight();

            if (! areas.isEmpty())
            {
                const auto origin = areas.getBounds().getPosition();
                landedElsewhere += repaints++ > 0 && origin != lastOrigin ? 1 : 0;
                lastOrigin = origin;

                areas.offsetAll (-origin);
                juce::LowLevelGraphicsSoftwareRenderer context (image, -origin, areas);
                juce::Graphics g (context);
                g.fillAll (juce::Colour (0xff16222d));
                zoomport.paintEntireComponent (g, false);
            }

            return pixels;
        }

        trevix::test::ScopedTempHome home;   // the model keeps its document and achievements below HOME
        MainContentComponent main;
        SequenceModel& model = main.getModel();
        ZoomportComponent& zoomport = main.getZoomport();
        Preview* preview = &main.getPreview();
        Sequencer& sequencer = main.getSequencer();
        juce::Component* canvas = preview->getParentComponent();
        DirtyArea* dirty = nullptr;

        // Repaints whose origin differed from the last one's: the canvas's kept
        // fills serve only where they were made, so there each is built again.
        int repaints = 0, landedElsewhere = 0;
        juce::Point<int> lastOrigin;

        int sliceCount;
        juce::Image image { juce::Image::ARGB, zoomport.getWidth(), zoomport.getHeight(), true };
    };
}

} // namespace trevix::bench
