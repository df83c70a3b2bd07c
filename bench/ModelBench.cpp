#include "SyntheticSetup.h"
#include "support/ScopedTempHome.h"
#include "model/DocumentTree.h"
#include "base/Identifiers.h"
#include "model/SequenceModel.h"

#include <benchmark/benchmark.h>

namespace trevix::bench
{

namespace
{
namespace ids = ModelIdentifiers;

constexpr int numScreens = 4;
constexpr int numSequences = 16;
constexpr int stepsPerSequence = 64;
constexpr int idsPerStep = 100;

/** The model writes its document, preferences and achievements below HOME:
    point it at a temporary folder for the rest of the run, never at the real one.
*/
void useTemporaryHome()
{
    static trevix::test::ScopedTempHome home;
}

struct NoOpView : public UpdateableComponent {};

/** A model holding a synthetic setup and a full document: 16 sequences of
    64 steps with 100 slice ids each, and five registered views that do nothing.
*/
struct ModelSetup
{
    explicit ModelSetup (benchmark::State& state)
    {
        const auto sliceCount = (int) state.range (0);
        useTemporaryHome();
        model = std::make_unique<SequenceModel>();

        auto& document = model->getDocument();
        auto screensNode = document.getOrCreateChild (ids::screens);
        SliceIdList allIds;

        for (auto& screen : SyntheticSetup::makeScreens (sliceCount, numScreens))
        {
            screensNode.appendChild (screen.toValueTree(), nullptr);

            for (auto& slice : screen.slices)
                allIds.add (slice.uniqueId);
        }

        screensNode.setProperty (ids::x, 1920 * 2, nullptr);
        screensNode.setProperty (ids::y, 1080 * 2, nullptr);

        for (int sequence = 0; sequence < numSequences; ++sequence)
        {
            for (int step = 0; step < stepsPerSequence; ++step)
            {
                SliceIdList stepIds;
                const int first = (sequence * stepsPerSequence + step) * 7;

                for (int i = 0; i < idsPerStep; ++i)
                    stepIds.add (allIds[(first + i * 13) % allIds.size()]);

                DocumentTree::writeStep (document, sequence, step, stepIds, nullptr);
            }
        }

        for (auto& view : views)
            model->addListener (&view);

        // As after loading a setup: the views have read the screens once.
        screens = model->getScreens();
        int total = 0;

        for (auto& screen : screens)
            total += screen.slices.size();

        // A document left by an earlier setup would add its own screens.
        if (screens.size() != numScreens || total != sliceCount)
            state.SkipWithError ("the model does not hold the synthetic setup alone");
    }

    ~ModelSetup()
    {
        for (auto& view : views)
            model->removeListener (&view);
    }

    /** Any slice node of the setup, to change the "screens" subtree with. */
    juce::ValueTree getSliceNode()
    {
        return model->getDocument().getOrCreateChild (ids::screens).getChild (0).getChild (0);
    }

    std::unique_ptr<SequenceModel> model;
    NoOpView views[5];
    juce::Array<Screen> screens;
};

/** Clicks on two slices that the current step does not hold, lit and unlit in
    turn (a, b, a, b): the step each click writes and the slice it was on. No
    click is on the same slice as the one before, as in ordinary editing.
*/
struct Clicks
{
    explicit Clicks (ModelSetup& setup)
    {
        const auto base = setup.model->getCurrentStepSlices();

        for (auto& screen : setup.screens)
            for (auto& slice : screen.slices)
                if (slice.enabled && ! base.contains (slice.uniqueId) && slices.size() < 2)
                    slices.add (slice);

        steps.add (base, base, base, base);

        if (slices.size() < 2)
            return;     // a setup the run already skipped

        auto& a = slices.getReference (0);
        auto& b = slices.getReference (1);
        steps.getReference (0).add (a.uniqueId);
        steps.getReference (1).add (a.uniqueId, b.uniqueId);
        steps.getReference (2).add (b.uniqueId);
    }

    const SliceIdList& getStep (int64_t n) const    { return steps.getReference ((int) (n % 4)); }
    const Slice& getSlice (int64_t n) const         { return slices.getReference ((int) (n % 2)); }

    juce::Array<SliceIdList> steps;
    juce::Array<Slice> slices;
};

enum ClickPart
{
    stepWrite = 1,      // the "Set Step" transaction, documentChanged, stepChanged to five views
    bookkeeping = 2     // sliceClicked, which rewrites the achievements file
};

void runClicks (benchmark::State& state, int parts)
{
    ModelSetup setup (state);
    Clicks clicks (setup);
    auto& model = *setup.model;

    for (int64_t n = 0; state.KeepRunning(); ++n)
    {
        if ((parts & stepWrite) != 0)
            model.setCurrentStepSlices (clicks.getStep (n));

        if ((parts & bookkeeping) != 0)
        {
            model.sliceClicked (clicks.getSlice (n));

            // Keeps "Putting in the Work" counting, so every click pays for its
            // file write rather than reaching the threshold after 999 clicks.
            if (n % 500 == 499)
                model.getAchievements().resetCount (Achievements::puttingInTheWork);
        }
    }
}

void BM_ClickStepWrite (benchmark::State& state)       { runClicks (state, stepWrite); }
void BM_ClickBookkeeping (benchmark::State& state)     { runClicks (state, bookkeeping); }
void BM_ClickTotal (benchmark::State& state)           { runClicks (state, stepWrite | bookkeeping); }

//==============================================================================
template <typename Query>
void runCached (benchmark::State& state, Query query)
{
    ModelSetup setup (state);

    for (auto _ : state)
        benchmark::DoNotOptimize (query (*setup.model));
}

/** The first call after a change of the "screens" subtree, which drops the cache. */
template <typename Query>
void runAfterChange (benchmark::State& state, Query query)
{
    ModelSetup setup (state);
    auto slice = setup.getSliceNode();

    for (auto _ : state)
    {
        state.PauseTiming();
        slice.setProperty (ids::enabled, ! (bool) slice[ids::enabled], nullptr);
        state.ResumeTiming();

        benchmark::DoNotOptimize (query (*setup.model));
    }
}

auto getScreens = [] (SequenceModel& model)          { return model.getScreens(); };
auto getEnabledSlices = [] (SequenceModel& model)    { return model.getEnabledSlices(); };

void BM_GetScreensCached (benchmark::State& state)              { runCached (state, getScreens); }
void BM_GetScreensAfterChange (benchmark::State& state)         { runAfterChange (state, getScreens); }
void BM_GetEnabledSlicesCached (benchmark::State& state)        { runCached (state, getEnabledSlices); }
void BM_GetEnabledSlicesAfterChange (benchmark::State& state)   { runAfterChange (state, getEnabledSlices); }
}

BENCHMARK (BM_ClickStepWrite)->Arg (2000)->Arg (10000)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ClickBookkeeping)->Arg (2000)->Arg (10000)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ClickTotal)->Arg (2000)->Arg (10000)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_GetScreensCached)->Arg (2000)->Arg (10000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_GetScreensAfterChange)->Arg (2000)->Arg (10000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_GetEnabledSlicesCached)->Arg (2000)->Arg (10000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_GetEnabledSlicesAfterChange)->Arg (2000)->Arg (10000)->Unit (benchmark::kMillisecond);

} // namespace trevix::bench
