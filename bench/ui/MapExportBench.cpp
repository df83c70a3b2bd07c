/*
 * Times map drawing and export over a grid of tiled slices: drawing the input map with and without
 * a logo, encoding and writing its PNG, the full input-map export, and writing the output maps.
 * Most benchmarks share one 2000-slice setup and a temporary folder, both made on first use and
 * kept until the program exits. Each benchmark installs the embedded fonts for its own duration,
 * so the map's labels have their face. The logo benchmark first writes a noise photo as the logo,
 * before timing starts.
 */
#include "setup/MapDrawing.h"
#include "setup/MapExport.h"
#include "support/ScopedTempHome.h"
#include "ui/EmbeddedFonts.h"
#include <benchmark/benchmark.h>

namespace trevix::bench
{

// Map drawing sits in the core, but its labels need the embedded "Impact"
// that only the view layer installs.
namespace
{
    constexpr int compositionWidth = 1920;
    constexpr int compositionHeight = 1080;

    /** Slices tiling the composition in a grid, with a gap between them,
        split over four screens.
    */
    juce::Array<Screen> makeTiledScreens (int sliceCount)
    {
        // For 2000 slices: 2000 * 1920 / 1080 ≈ 3555.6, whose root ≈ 59.6 rounds up to 60 columns;
        // rows = 2059 / 60 = 34, cells 32 x ≈31.76. For 8 slices: 4 columns, 2 rows, cells of 480
        // x 540.
        const auto columns = (int) std::ceil (std::sqrt (sliceCount * (double) compositionWidth / compositionHeight));
        const auto rows = (sliceCount + columns - 1) / columns;
        const auto cellWidth = (float) compositionWidth / (float) columns;
        const auto cellHeight = (float) compositionHeight / (float) rows;

        juce::Array<Screen> screens;

        for (int s = 0; s < 4; ++s)
        {
            Screen screen;
            screen.uniqueId = 100 + s;
            screen.name = "Screen " + juce::String (s + 1);
            screen.enabled = true;
            screen.width = compositionWidth;
            screen.height = compositionHeight;
            screens.add (screen);
        }

        for (int n = 0; n < sliceCount; ++n)
        {
            const auto x = (float) (n % columns) * cellWidth;
            const auto y = (float) (n / columns) * cellHeight;

            Slice slice;
            slice.uniqueId = 1000 + n;
            slice.name = "Slice " + juce::String (n + 1);
            using P = juce::Point<float>;
            // Each corner is pulled in by one pixel, leaving a two-pixel gap between neighbouring
            // slices.
            slice.inputRect.add (P { x + 1, y + 1 }, P { x + cellWidth - 1, y + 1 },
                                 P { x + cellWidth - 1, y + cellHeight - 1 }, P { x + 1, y + cellHeight - 1 });
            slice.outputRect = slice.inputRect;
            // Slices are dealt round robin, so with 60 columns each screen holds every fourth
            // column of the grid rather than a block of it.
            screens.getReference (n % 4).slices.add (slice);
        }

        return screens;
    }

    struct Fixture
    {
        Fixture()
        {
            folder.createDirectory();
        }

        ~Fixture()
        {
            folder.deleteRecursively();
        }

        // Members are set up before the constructor body runs, so the folder named here is the one
        // it creates.
        juce::File folder = juce::File::createTempFile ("trevix-map-bench");
        juce::Array<Screen> screens = makeTiledScreens (2000);
    };

    Fixture& getFixture()
    {
        // Built on the first call, so the 2000-slice setup is made only if a benchmark that uses
        // it runs; its destructor removes the folder at exit.
        static Fixture fixture;
        return fixture;
    }

    // Answers the export's questions without a dialog: the input map goes to the fixed file and
    // output maps to its folder.
    struct FixedChooser : public MapExportChooser
    {
        juce::File file;
        juce::File chooseInputMapFile (const juce::File&) override  { return file; }
        juce::File chooseOutputFolder (const juce::File&) override  { return file.getParentDirectory(); }
    };

    void BM_DrawInputMap (benchmark::State& state)
    {
        const ScopedEmbeddedFonts fonts;    // the labels' "Impact"
        auto& fixture = getFixture();

        for (auto _ : state)
            benchmark::DoNotOptimize (drawInputMap (fixture.screens, { compositionWidth, compositionHeight }));
    }

    /** Eight slices large enough for the logo, and a photo as the logo. */
    void BM_DrawInputMapWithLogo (benchmark::State& state)
    {
        const ScopedEmbeddedFonts fonts;    // the labels' "Impact"
        const trevix::test::ScopedTempHome home;
        const auto screens = makeTiledScreens (8);

        // A fixed seed gives the same photo on every run; noise leaves the JPEG no smooth areas,
        // and the top byte forces every pixel opaque.
        juce::Image photo (juce::Image::RGB, 1600, 1200, false);
        juce::Random random (1);

        for (int y = 0; y < photo.getHeight(); ++y)
            for (int x = 0; x < photo.getWidth(); ++x)
                photo.setPixelAt (x, y, juce::Colour ((juce::uint32) random.nextInt() | 0xff000000));

        const auto logo = getMapLogoFolder().getChildFile ("logo.jpg");
        logo.getParentDirectory().createDirectory();

        {
            juce::FileOutputStream out (logo);
            juce::JPEGImageFormat().writeImageToStream (photo, out);
        }

        for (auto _ : state)
            benchmark::DoNotOptimize (drawInputMap (screens, { compositionWidth, compositionHeight }));
    }

    void BM_ExportInputMap (benchmark::State& state)
    {
        const ScopedEmbeddedFonts fonts;    // the labels' "Impact"
        auto& fixture = getFixture();
        FixedChooser chooser;
        chooser.file = fixture.folder.getChildFile ("map.png");
        // Starts empty and is handed to every export.
        juce::File lastFolder;

        for (auto _ : state)
            exportInputMap (lastFolder, "setup", fixture.screens, { compositionWidth, compositionHeight }, chooser);

        // The size of the file written by the last export.
        state.counters["bytes"] = (double) chooser.file.getSize();
    }

    void BM_EncodeInputMapPng (benchmark::State& state)
    {
        const ScopedEmbeddedFonts fonts;    // the labels' "Impact"
        auto& fixture = getFixture();
        // Drawn once before the loop, so only the PNG encoding is timed.
        const auto image = drawInputMap (fixture.screens, { compositionWidth, compositionHeight });

        for (auto _ : state)
        {
            juce::MemoryOutputStream out;
            juce::PNGImageFormat().writeImageToStream (image, out);
            benchmark::DoNotOptimize (out.getData());
        }
    }

    void BM_WriteInputMapPng (benchmark::State& state)
    {
        const ScopedEmbeddedFonts fonts;    // the labels' "Impact"
        auto& fixture = getFixture();
        const auto image = drawInputMap (fixture.screens, { compositionWidth, compositionHeight });
        // Every iteration writes over the same file.
        const auto target = fixture.folder.getChildFile ("written.png");

        for (auto _ : state)
            benchmark::DoNotOptimize (writeMapImage (image, target));
    }

    void BM_ExportOutputMaps (benchmark::State& state)
    {
        const ScopedEmbeddedFonts fonts;    // the labels' "Impact"
        auto& fixture = getFixture();

        for (auto _ : state)
            benchmark::DoNotOptimize (writeOutputMaps (fixture.folder, fixture.screens));
    }
}

BENCHMARK (BM_DrawInputMap)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_DrawInputMapWithLogo)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_EncodeInputMapPng)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_WriteInputMapPng)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ExportInputMap)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ExportOutputMaps)->Unit (benchmark::kMillisecond);

} // namespace trevix::bench
