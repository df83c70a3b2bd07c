#include "ui/CanvasContainer.h"
#include "ui/Preview.h"
#include "ui/SliceButton.h"
#include "ui/ZoomportComponent.h"
#include <benchmark/benchmark.h>
#include <cmath>

namespace trevix::bench
{

namespace
{
    const int compositionWidth = 1920;
    const int compositionHeight = 1080;

    // Slightly turned quads in a grid over the composition; some lit, a few switched off.
    Slice makeSlice (int index, int columns, float cellW, float cellH)
    {
        Slice slice;
        slice.uniqueId = index + 1;
        slice.name = "Slice " + juce::String (index + 1);

        juce::Point<float> centre ((float) (index % columns) * cellW + cellW * 0.5f,
                                   (float) (index / columns) * cellH + cellH * 0.5f);
        auto turn = juce::AffineTransform::rotation (0.1f * (float) (index % 7), centre.x, centre.y);
        auto halfW = cellW * 0.4f, halfH = cellH * 0.4f;

        for (auto corner : { juce::Point<float> (-halfW, -halfH), { halfW, -halfH }, { halfW, halfH }, { -halfW, halfH } })
            slice.inputRect.add ((centre + corner).transformedBy (turn));

        return slice;
    }

    struct Canvas
    {
        explicit Canvas (int numSlices)
        {
            auto columns = (int) std::ceil (std::sqrt (numSlices * (double) compositionWidth / compositionHeight));
            auto rows = (numSlices + columns - 1) / columns;
            auto cellW = (float) compositionWidth / (float) columns;
            auto cellH = (float) compositionHeight / (float) rows;

            auto canvasOwner = std::make_unique<CanvasContainer>();
            auto* canvas = canvasOwner.get();
            // The editor's preview, without a model: the buttons are placed here as it places them.
            preview = canvas->addOwnedChild (std::make_unique<Preview> (nullptr), true);

            for (int i = 0; i < numSlices; ++i)
            {
                auto* button = buttons.add (std::make_unique<SliceButton> (makeSlice (i, columns, cellW, cellH)));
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

    // The whole view, and with range (1) set, each time a pixel away from the
    // last: every slice lands elsewhere on the device, as in a window repainting
    // an area that starts a pixel off the last one.
    void BM_RepaintAtFit (benchmark::State& state)
    {
        Canvas canvas ((int) state.range (0));
        const bool moving = state.range (1) != 0;
        juce::Image image (juce::Image::ARGB, canvas.zoomport.getWidth() + 1, canvas.zoomport.getHeight(), true);
        int count = 0;

        for (auto _ : state)
        {
            const juce::Point<int> origin (moving ? count++ % 2 : 0, 0);
            juce::LowLevelGraphicsSoftwareRenderer context (image, origin, canvas.zoomport.getLocalBounds());
            juce::Graphics g (context);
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

BENCHMARK (BM_RepaintAtFit)->ArgsProduct ({ { 2000, 10000 }, { 0, 1 } })->ArgNames ({ "slices", "moving" })->Unit (benchmark::kMillisecond);
BENCHMARK (BM_HitTestBackmostSlice)->Arg (2000)->Arg (10000)->Unit (benchmark::kMicrosecond);

} // namespace trevix::bench
