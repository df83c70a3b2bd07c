#include "BenchSlices.h"
#include "model/Identifiers.h"
#include "ui/MainContentComponent.h"
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <functional>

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

    // The editor's main component with a setup of that many slices, a third of them lit.
    struct Editor
    {
        explicit Editor (int numSlices) : sliceCount (numSlices)
        {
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

        // Paints what the last changes invalidated, clipped to those areas as the
        // window does; returns the number of pixels in them.
        double repaintDirtyAreas()
        {
            juce::RectangleList<int> areas;

            for (auto& r : dirty->dirty)
                areas.add (zoomport.getLocalArea (canvas, r));

            areas.clipTo (zoomport.getLocalBounds());
            dirty->dirty.clear();

            double pixels = 0;

            for (auto& r : areas)
                pixels += (double) r.getWidth() * r.getHeight();

            if (! areas.isEmpty())
            {
                juce::Graphics g (image);
                g.reduceClipRegion (areas);
                g.fillAll (juce::Colour (0xff16222d));
                zoomport.paintEntireComponent (g, false);
            }

            return pixels;
        }

        TemporaryHome home;
        MainContentComponent main;
        SequenceModel& model = main.getModel();
        ZoomportComponent& zoomport = main.getZoomport();
        Preview* preview = &main.getPreview();
        juce::Component* canvas = preview->getParentComponent();
        DirtyArea* dirty = nullptr;
        int sliceCount;
        juce::Image image { juce::Image::ARGB, zoomport.getWidth(), zoomport.getHeight(), true };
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

    // Runs an edit per iteration, and with range (1) set the repaint of what it changed.
    void runEdits (benchmark::State& state, Editor& editor, std::function<void (int)> edit)
    {
        const bool repaint = state.range (1) != 0;
        double pixels = 0;
        int count = 0;

        editor.dirty->dirty.clear();

        for (auto _ : state)
        {
            edit (count++);

            if (repaint)
                pixels += editor.repaintDirtyAreas();
            else
                editor.dirty->dirty.clear();
        }

        if (repaint && count > 0)
            state.counters["repaintedPx"] = pixels / count;
    }

    // Two slices in turn, with the session counter kept below its threshold, so
    // every click also writes the achievements file.
    void BM_Click (benchmark::State& state)
    {
        Editor editor ((int) state.range (0));
        auto& buttons = editor.preview->getButtons();
        SliceButton* targets[] = { buttons[buttons.size() / 2 + 1], buttons[buttons.size() / 2 + 2] };

        // The first click drops the switched-off slices from the step; measure the clicks after it.
        editor.click (*targets[1]);
        editor.click (*targets[1]);

        runEdits (state, editor, [&] (int i)
        {
            editor.model.getAchievements().resetCount ("Putting in the Work");
            editor.click (*targets[i % 2]);
        });
    }

    // A plain rectangle over the whole view: every switched-on slice toggles.
    void BM_RectangleOverAllSlices (benchmark::State& state)
    {
        Editor editor ((int) state.range (0));

        runEdits (state, editor, [&] (int)
        {
            editor.preview->mouseActionPerformed (&editor.zoomport, editor.zoomport.getLocalBounds(), 0);
        });
    }

    // Alt over every slice: each switch is a model edit told to every view.
    void BM_AltRectangleOverAllSlices (benchmark::State& state)
    {
        Editor editor ((int) state.range (0));

        runEdits (state, editor, [&] (int)
        {
            editor.preview->mouseActionPerformed (&editor.zoomport, editor.zoomport.getLocalBounds(),
                                                  juce::ModifierKeys::altModifier);
        });
    }
}

BENCHMARK (BM_PreviewSetupAfterImport)->Arg (2000)->Arg (10000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_Click)->ArgsProduct ({ { 2000, 10000 }, { 0, 1 } })->ArgNames ({ "slices", "repaint" })->Unit (benchmark::kMillisecond);
BENCHMARK (BM_RectangleOverAllSlices)->ArgsProduct ({ { 2000, 10000 }, { 0, 1 } })->ArgNames ({ "slices", "repaint" })->Unit (benchmark::kMillisecond);
BENCHMARK (BM_AltRectangleOverAllSlices)->Args ({ 2000, 1 })->ArgNames ({ "slices", "repaint" })->Iterations (1)->Unit (benchmark::kMillisecond);
