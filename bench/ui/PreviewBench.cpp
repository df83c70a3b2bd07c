#include "BenchSlices.h"
#include "model/Identifiers.h"
#include "model/SequenceModel.h"
#include "ui/CanvasContainer.h"
#include "ui/Preview.h"
#include "ui/ZoomportComponent.h"
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace ids = ModelIdentifiers;

namespace
{
    // The model keeps its document and achievements below HOME.
    struct TemporaryHome
    {
        TemporaryHome()
        {
            if (auto* current = std::getenv ("HOME"))
                previous = current;

            folder.createDirectory();
            setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        }

        ~TemporaryHome()
        {
            setenv ("HOME", previous.toRawUTF8(), 1);
            folder.deleteRecursively();
        }

        juce::File folder = juce::File::createTempFile ("trevix-bench-home");
        juce::String previous;
    };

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

    // The model, the preview, the canvas and the zoomport wired as in the main window.
    struct Editor
    {
        explicit Editor (int numSlices) : sliceCount (numSlices)
        {
            auto ownedPreview = std::make_unique<Preview> (&model);
            preview = ownedPreview.get();
            model.addListener (preview);

            auto ownedCanvas = std::make_unique<CanvasContainer>();
            canvas = ownedCanvas.get();
            canvas->addOwnedChild (std::move (ownedPreview), true);

            zoomport.setBounds (0, 0, 1440, 810);
            zoomport.setContent (std::move (ownedCanvas));
            zoomport.addFollower (preview);

            auto recorder = std::make_unique<DirtyArea> (*canvas);
            dirty = recorder.get();
            canvas->setCachedComponentImage (recorder.release());

            importSetup();
            preview->setupChanged();

            SliceIdList lit;

            for (int i = 0; i < sliceCount; i += 3)
                lit.add (i + 1);

            model.setCurrentStepSlices (lit);
        }

        ~Editor()
        {
            model.removeListener (preview);
        }

        // Puts the slices into the document as an import does: twenty screens, one slice in fifty switched off.
        void importSetup()
        {
            auto node = model.getDocument().getOrCreateChild (ids::screens);
            node.removeAllChildren (nullptr);

            const int screenCount = 20;

            for (int s = 0; s < screenCount; ++s)
            {
                Screen screen;
                screen.uniqueId = 100000 + s;
                screen.enabled = true;

                for (int i = s; i < sliceCount; i += screenCount)
                {
                    auto slice = trevix::bench::makeGridSlice (i, sliceCount);
                    slice.enabled = i % 50 != 0;
                    screen.slices.add (slice);
                }

                node.appendChild (screen.toValueTree(), nullptr);
            }

            node.setProperty (ids::x, trevix::bench::compositionWidth, nullptr);
            node.setProperty (ids::y, trevix::bench::compositionHeight, nullptr);
        }

        // A click's release: the button flips, then tells the preview.
        void click (SliceButton& button)
        {
            button.setToggleState (! button.getToggleState(), juce::dontSendNotification);
            preview->buttonClicked (&button);
        }

        // Paints what the last changes invalidated, as the window would; returns that area.
        juce::Rectangle<int> repaintDirtyArea()
        {
            auto area = zoomport.getLocalArea (canvas, dirty->dirty.getBounds()).getIntersection (zoomport.getLocalBounds());
            dirty->dirty.clear();

            if (area.isEmpty())
                return area;

            juce::Graphics g (image);
            g.reduceClipRegion (area);
            g.fillAll (juce::Colour (0xff16222d));
            zoomport.paintEntireComponent (g, false);
            return area;
        }

        TemporaryHome home;
        SequenceModel model;
        ZoomportComponent zoomport;
        CanvasContainer* canvas = nullptr;
        Preview* preview = nullptr;
        DirtyArea* dirty = nullptr;
        int sliceCount;
        juce::Image image { juce::Image::ARGB, 1440, 810, true };
    };

    void BM_PreviewSetupAfterImport (benchmark::State& state)
    {
        Editor editor ((int) state.range (0));

        for (auto _ : state)
        {
            state.PauseTiming();
            editor.importSetup();
            state.ResumeTiming();

            editor.preview->setupChanged();
        }
    }

    // Two neighbouring slices in turn, with the session counter kept below its
    // threshold, so every click also writes the achievements file.
    void runClicks (benchmark::State& state, bool repaint)
    {
        Editor editor ((int) state.range (0));
        auto& buttons = editor.preview->getButtons();
        SliceButton* targets[] = { buttons[buttons.size() / 2 + 1], buttons[buttons.size() / 2 + 2] };
        double dirtyPixels = 0;
        int clicks = 0;

        // The first click drops the switched-off slices from the step; measure the clicks after it.
        editor.click (*targets[1]);
        editor.click (*targets[1]);
        editor.dirty->dirty.clear();

        for (auto _ : state)
        {
            editor.model.getAchievements().resetCount ("Putting in the Work");
            editor.click (*targets[clicks++ % 2]);

            if (repaint)
            {
                auto painted = editor.repaintDirtyArea();
                dirtyPixels += (double) painted.getWidth() * painted.getHeight();
            }
        }

        if (repaint && clicks > 0)
            state.counters["repaintedPx"] = dirtyPixels / clicks;
    }

    void BM_ClickModelOnly (benchmark::State& state)        { runClicks (state, false); }
    void BM_ClickWithRepaint (benchmark::State& state)      { runClicks (state, true); }

    // A plain rectangle over the whole view: every switched-on slice toggles.
    void BM_RectangleOverAllSlices (benchmark::State& state)
    {
        Editor editor ((int) state.range (0));

        for (auto _ : state)
            editor.preview->mouseActionPerformed (&editor.zoomport, editor.zoomport.getLocalBounds(), 0);
    }

    // Alt over every slice: each switch is a model edit told to every view.
    void BM_AltRectangleOverAllSlices (benchmark::State& state)
    {
        Editor editor ((int) state.range (0));

        for (auto _ : state)
            editor.preview->mouseActionPerformed (&editor.zoomport, editor.zoomport.getLocalBounds(),
                                                  juce::ModifierKeys::altModifier);
    }
}

BENCHMARK (BM_PreviewSetupAfterImport)->Arg (2000)->Arg (10000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ClickModelOnly)->Arg (2000)->Arg (10000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ClickWithRepaint)->Arg (2000)->Arg (10000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_RectangleOverAllSlices)->Arg (2000)->Arg (10000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_AltRectangleOverAllSlices)->Arg (2000)->Iterations (1)->Unit (benchmark::kMillisecond);
