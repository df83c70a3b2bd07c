#include "../SyntheticSetup.h"
#include "model/Identifiers.h"
#include "ui/MainContentComponent.h"
#include <benchmark/benchmark.h>
#include <cmath>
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

    // What the message loop would deliver after an edit: a toggled button's
    // value callback, the fake mouse move after a z-order change. Left waiting,
    // they pile up over a run and slow down every later allocation.
    void deliverPendingMessages()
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

    // The stage browser's rows for every screen and slice, after an import.
    void BM_StageBrowserSetupAfterImport (benchmark::State& state)
    {
        Editor editor ((int) state.range (0));
        auto& browser = editor.main.getStageBrowser();

        for (auto _ : state)
        {
            state.PauseTiming();
            editor.importSetup();
            deliverPendingMessages();
            state.ResumeTiming();

            browser.setupChanged();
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

            state.PauseTiming();
            deliverPendingMessages();
            state.ResumeTiming();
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

    // One drag step of a vertical grid line in grid mode, one pixel each way in
    // turn: the overlay reports the grid, the model rebuilds it and regenerates
    // the steps, every view hears of it.
    void BM_GridLineDragStep (benchmark::State& state)
    {
        Editor editor ((int) state.range (0));
        editor.main.setGridMode (true);
        deliverPendingMessages();

        auto& grid = editor.main.getGridOverlay();
        state.counters["lines"] = grid.getXBorders().size();
        auto* line = grid.getXBorders()[grid.getXBorders().size() / 2];
        const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        const auto now = juce::Time::getCurrentTime();

        auto event = [&] (juce::Point<float> position, juce::Point<float> down)
        {
            return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, left,
                                     juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                     juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                     juce::MouseInputSource::defaultTiltY, line, line, now, down, now, 1, true);
        };

        const juce::Point<float> down (16.0f, 10.0f);
        line->mouseDown (event (down, down));

        runEdits (state, editor, [&] (int i)
        {
            // Positions are in the line's own space, which moves with it.
            const float step = i % 2 == 0 ? 1.0f : -1.0f;
            line->mouseDrag (event (down.translated (step, 0.0f), down));
        });

        state.counters["steps"] = editor.model.getLastStep() + 1;
    }

    // A rectangle over the whole composition, which may reach past the view at fit zoom.
    void runRectanglesOverAllSlices (benchmark::State& state, int modifierFlags)
    {
        Editor editor ((int) state.range (0));
        auto everything = editor.zoomport.getLocalArea (editor.preview, editor.preview->getLocalBounds());

        runEdits (state, editor, [&] (int)
        {
            editor.preview->mouseActionPerformed (&editor.zoomport, everything, modifierFlags);
        });
    }

    // Plain: every switched-on slice toggles in the step.
    void BM_RectangleOverAllSlices (benchmark::State& state)      { runRectanglesOverAllSlices (state, 0); }

    // Alt: every slice is switched, each switch a model edit told to every view.
    void BM_AltRectangleOverAllSlices (benchmark::State& state)   { runRectanglesOverAllSlices (state, juce::ModifierKeys::altModifier); }
}

BENCHMARK (BM_PreviewSetupAfterImport)->Arg (2000)->Arg (10000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_StageBrowserSetupAfterImport)->Arg (2000)->Arg (10000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_GridLineDragStep)->ArgsProduct ({ { 2000, 10000 }, { 0, 1 } })->ArgNames ({ "slices", "repaint" })->Unit (benchmark::kMillisecond);
BENCHMARK (BM_Click)->ArgsProduct ({ { 2000, 10000 }, { 0, 1 } })->ArgNames ({ "slices", "repaint" })->Unit (benchmark::kMillisecond);
BENCHMARK (BM_RectangleOverAllSlices)->ArgsProduct ({ { 2000, 10000 }, { 0, 1 } })->ArgNames ({ "slices", "repaint" })->Unit (benchmark::kMillisecond);
BENCHMARK (BM_AltRectangleOverAllSlices)->Args ({ 2000, 1 })->ArgNames ({ "slices", "repaint" })->Iterations (1)->Unit (benchmark::kMillisecond);
