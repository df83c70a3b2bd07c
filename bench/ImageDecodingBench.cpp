#include <benchmark/benchmark.h>
#include "setup/ImageDecoding.h"
#include "support/ImageBuilders.h"

namespace trevix::bench
{

namespace
{
    using test::ImageBuilders::JpegScan;

    /** The slowest logos the limits let through: the largest image a map may
        have, with as many scans as the limits allow, of the kinds that take
        the most time for their size.
    */
    void decodeLogo (benchmark::State& state, int width, int height, JpegScan kind, bool oneScan = false)
    {
        const auto blocksPerScan = (juce::int64) (width / 8) * (height / 8);
        const auto scans = oneScan ? 1 : (int) juce::jmin ((juce::int64) JpegScanLimits::maxScans,
                                                           JpegScanLimits::maxScanBlocks / blocksPerScan);
        const auto jpeg = test::ImageBuilders::makeProgressiveJpeg (width, height, scans, kind);

        for (auto _ : state)
        {
            const auto image = decodeImage (jpeg);

            if (! image.isValid())
                state.SkipWithError ("not decoded");

            benchmark::DoNotOptimize (image);
        }

        state.counters["scans"] = scans;
        state.counters["fileKB"] = (double) jpeg.getSize() / 1024.0;
    }
}

// For comparison: what any logo of that size takes.
BENCHMARK_CAPTURE (decodeLogo, OneScan8192x8192, 8192, 8192, JpegScan::average, true)->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK_CAPTURE (decodeLogo, Detail8192x8192, 8192, 8192, JpegScan::detail)->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK_CAPTURE (decodeLogo, Averages8192x8192, 8192, 8192, JpegScan::average)->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK_CAPTURE (decodeLogo, Averages16384x4096, 16384, 4096, JpegScan::average)->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK_CAPTURE (decodeLogo, Averages2048x2048, 2048, 2048, JpegScan::average)->Unit (benchmark::kMillisecond)->Iterations (3);

} // namespace trevix::bench
