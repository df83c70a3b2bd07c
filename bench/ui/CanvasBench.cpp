#include "BenchSlices.h"
#include "ui/CanvasContainer.h"
#include "ui/SliceButton.h"
#include "ui/ZoomportComponent.h"
#include <benchmark/benchmark.h>

using trevix::bench::compositionHeight;
using trevix::bench::compositionWidth;

namespace
{
    struct Canvas
    {
        explicit Canvas (int numSlices)
        {
            auto canvasOwner = std::make_unique<CanvasContainer>();
            auto* canvas = canvasOwner.get();
            preview = canvas->addOwnedChild (std::make_unique<juce::Component>(), true);
            preview->setInterceptsMouseClicks (false, true);

            for (int i = 0; i < numSlices; ++i)
            {
                auto* button = buttons.add (std::make_unique<SliceButton> (trevix::bench::makeGridSlice (i, numSlices)));
                button->setVisible (true);
                preview->addChildComponent (button);
                button->toBack();
                button->setToggleState (i % 3 == 0, juce::dontSendNotification);
                button->setDisabled (i % 50 == 0);
            }

            preview->setBounds (0, 0, compositionWidth, compositionHeight);

            for (auto* b : buttons)
                b->setBounds (preview->getLocalBounds());

            zoomport.setBounds (0, 0, 1440, 810);
            zoomport.setContent (std::move (canvasOwner));
        }

        ~Canvas()
        {
            preview->removeAllChildren();
        }

        juce::OwnedArray<SliceButton> buttons;
        ZoomportComponent zoomport;
        juce::Component* preview = nullptr;
    };

    void BM_RepaintAtFit (benchmark::State& state)
    {
        Canvas canvas ((int) state.range (0));
        juce::Image image (juce::Image::ARGB, canvas.zoomport.getWidth(), canvas.zoomport.getHeight(), true);

        for (auto _ : state)
        {
            juce::Graphics g (image);
            g.fillAll (juce::Colour (0xff16222d));
            canvas.zoomport.paintEntireComponent (g, false);
        }

        state.counters["slices"] = (double) state.range (0);
    }

    // The slice at the back of the z-order is the last one a click's hit test reaches.
    void BM_HitTestBackmostSlice (benchmark::State& state)
    {
        Canvas canvas ((int) state.range (0));
        auto* target = canvas.buttons.getLast();
        auto point = target->path.getBounds().getCentre().roundToInt();

        for (auto _ : state)
            benchmark::DoNotOptimize (canvas.preview->getComponentAt (point));

        if (canvas.preview->getComponentAt (point) != target)
            state.SkipWithError ("hit the wrong slice");
    }
}

BENCHMARK (BM_RepaintAtFit)->Arg (2000)->Arg (10000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_HitTestBackmostSlice)->Arg (2000)->Arg (10000)->Unit (benchmark::kMicrosecond);
