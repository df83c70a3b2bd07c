/*
 * Times the sequencer on the editor over a synthetic setup: one playback tick after the steps are
 * filled with a heavy chase, and rebuilding the step row when the step count changes. Message
 * delivery after each timed action runs with timing paused, so only the action and its direct
 * refreshes are measured.
 */
#include "BenchEditor.h"
#include <benchmark/benchmark.h>

namespace trevix::bench
{

namespace
{
    using namespace BenchEditor;

    // Step i lights every third slice from slice i % 3, so a tick switches two
    // thirds of the slices: a heavy chase.
    void fillSteps (Editor& editor, int steps)
    {
        auto& model = editor.model;
        auto& buttons = editor.preview->getButtons();
        // The last step index is one below the count, so steps 0 to steps - 1 are filled below.
        model.setLastStep (steps - 1);

        for (int step = 0; step < steps; ++step)
        {
            SliceIdList ids;

            // With 2000 slices, steps 0 and 1 light 667 slices each, step 2 lights 666.
            for (int i = step % 3; i < buttons.size(); i += 3)
                ids.add (buttons[i]->getUniqueId());

            model.setStepSlicesInCurrentSequence (step, ids);
        }

        // Moving away and back makes the views see a switch to step 0 rather than a setting of the
        // step already current.
        model.setCurrentStep (1);
        model.setCurrentStep (0);
        deliverPendingMessages();
    }

    // One playback tick: the model and every view's refresh, and with range (2)
    // set the repaint of what changed on the canvas and of the whole bar.
    void BM_PlaybackTick (benchmark::State& state)
    {
        Editor editor ((int) state.range (0));
        fillSteps (editor, (int) state.range (1));

        auto& sequencer = editor.sequencer;
        juce::Image bar (juce::Image::ARGB, sequencer.getWidth(), sequencer.getHeight(), true);
        const bool repaint = state.range (2) != 0;
        double pixels = 0;
        int ticks = 0;

        editor.dirty->dirty.clear();

        for (auto _ : state)
        {
            // Called directly in place of the timer firing, so ticks follow each other without
            // waiting.
            sequencer.timerCallback();

            if (repaint)
            {
                pixels += editor.repaintDirtyAreas();
                juce::Graphics g (bar);
                // The whole bar is repainted every tick, not only what changed.
                sequencer.paintEntireComponent (g, false);
            }
            else
            {
                editor.dirty->dirty.clear();
            }

            state.PauseTiming();
            deliverPendingMessages();
            state.ResumeTiming();
            ++ticks;
        }

        // A tick advances one step, so after 100 ticks of 64 steps the current step should be 36;
        // still at 0 without a whole number of rounds means it never moved.
        if (editor.model.getCurrentStep() == 0 && ticks % (int) state.range (1) != 0)
            state.SkipWithError ("playback did not advance");

        if (repaint && ticks > 0)
            state.counters["repaintedPx"] = pixels / ticks;

        if (editor.repaints > 1)
            state.counters["landedElsewhere"] = editor.landedElsewhere / (editor.repaints - 1.0);
    }

    // From 16 steps to 1024 and back: the row's buttons rebuilt and laid out twice.
    void BM_StepCountUpAndBack (benchmark::State& state)
    {
        Editor editor (2000);
        auto& model = editor.model;
        model.setLastStep (15);
        deliverPendingMessages();

        for (auto _ : state)
        {
            model.setLastStep (1023);
            benchmark::DoNotOptimize (editor.sequencer.getStepper().getButtons().size());
            // Back to 16, so every iteration starts from the same row.
            model.setLastStep (15);

            state.PauseTiming();
            deliverPendingMessages();
            state.ResumeTiming();
        }

        if (editor.sequencer.getStepper().getButtons().size() != 16)
            state.SkipWithError ("the row was not rebuilt");
    }

    // Each way on its own.
    void BM_StepCountChange (benchmark::State& state)
    {
        Editor editor (2000);
        auto& model = editor.model;
        // Step counts come in as arguments; the model takes the last index, so 16 becomes 15 and
        // 1024 becomes 1023.
        const int from = (int) state.range (0) - 1, to = (int) state.range (1) - 1;

        for (auto _ : state)
        {
            state.PauseTiming();
            model.setLastStep (from);
            deliverPendingMessages();
            state.ResumeTiming();

            model.setLastStep (to);
        }

        // The row should end with one button per step of the target count.
        if (editor.sequencer.getStepper().getButtons().size() != to + 1)
            state.SkipWithError ("the row was not rebuilt");
    }
}

BENCHMARK (BM_PlaybackTick)->ArgsProduct ({ { 2000 }, { 64 }, { 0, 1 } })->ArgNames ({ "slices", "steps", "repaint" })->Unit (benchmark::kMillisecond);
BENCHMARK (BM_StepCountUpAndBack)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_StepCountChange)->Args ({ 16, 1024 })->Args ({ 1024, 16 })->ArgNames ({ "from", "to" })->Unit (benchmark::kMillisecond);

} // namespace trevix::bench
