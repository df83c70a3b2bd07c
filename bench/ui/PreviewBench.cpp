#include "BenchEditor.h"
#include <benchmark/benchmark.h>
#include <functional>

namespace trevix::bench
{

namespace
{
    using namespace BenchEditor;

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

    // Runs an edit per iteration, and with range (1) set the repaint of what it
    // changed; with range (1) at 2, every other repaint lands a pixel away.
    void runEdits (benchmark::State& state, Editor& editor, std::function<void (int)> edit)
    {
        const bool repaint = state.range (1) != 0;
        const bool moving = state.range (1) == 2;
        double pixels = 0;
        int count = 0;

        editor.dirty->dirty.clear();

        for (auto _ : state)
        {
            edit (count++);

            if (repaint)
                pixels += editor.repaintDirtyAreas (moving && count % 2 == 0);
            else
                editor.dirty->dirty.clear();

            state.PauseTiming();
            deliverPendingMessages();
            state.ResumeTiming();
        }

        if (repaint && count > 0)
            state.counters["repaintedPx"] = pixels / count;

        if (editor.repaints > 1)
            state.counters["landedElsewhere"] = editor.landedElsewhere / (editor.repaints - 1.0);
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
            editor.model.getAchievements().resetCount (Achievements::puttingInTheWork);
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
BENCHMARK (BM_RectangleOverAllSlices)->ArgsProduct ({ { 2000, 10000 }, { 0, 1, 2 } })->ArgNames ({ "slices", "repaint" })->Unit (benchmark::kMillisecond);
BENCHMARK (BM_AltRectangleOverAllSlices)->Args ({ 2000, 1 })->ArgNames ({ "slices", "repaint" })->Iterations (1)->Unit (benchmark::kMillisecond);

} // namespace trevix::bench
