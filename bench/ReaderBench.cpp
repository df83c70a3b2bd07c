/*
 * Builds a synthetic Advanced Output setup as XML text for a given slice count, keeps it in memory
 * and in a temporary file, and times readHostScreens on that file beside its floors: a bare
 * juce::parseXML of the same text, and of the same file. Each size is built once, on first use,
 * and shared by all three benchmarks.
 */
#include <benchmark/benchmark.h>
#include "setup/AdvancedOutputReader.h"

namespace trevix::bench
{

namespace
{
    // Slices are dealt round-robin across these screens.
    constexpr int numScreens = 4;

    // An Advanced Output setup like a large show: every slice with its params,
    // both rectangles and an output contour.
    juce::String makeSetupText (int numSlices)
    {
        juce::MemoryOutputStream out;
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XmlState name=\"Advanced Output\">\n"
            << "<ScreenSetup name=\"screensetup\">\n"
            << "<CurrentCompositionTextureSize width=\"3840\" height=\"2160\"/>\n<screens>\n";

        for (int s = 0; s < numScreens; ++s)
        {
            out << "<Screen name=\"Screen " << s + 1 << "\" uniqueId=\"" << 1000 + s << "\">\n"
                << "<Params name=\"Screen\"><Param name=\"Hidden\" value=\"0\"/></Params>\n"
                << "<OutputDevice><OutputDeviceVirtual name=\"Out\" width=\"1920\" height=\"1080\"/></OutputDevice>\n"
                << "<layers>\n";

            // Screen s takes slices s, s+4, s+8 and so on, so 2000 slices give each screen 500.
            for (int i = s; i < numSlices; i += numScreens)
            {
                // Slices sit on a grid 100 columns wide of 38.4 by 21.6 cells, which fills the
                // 3840 texture width; slice 250 lands at x = 50 * 38.4 = 1920, y = 2 * 21.6 =
                // 43.2.
                auto x = (double) (i % 100) * 38.4, y = (double) (i / 100) * 21.6;
                // Writes the four corners of the slice's cell under the given tag, starting
                // top-left and going clockwise.
                auto rect = [&] (const char* tag, double orientation)
                {
                    out << "<" << tag << " orientation=\"" << orientation << "\">"
                        << "<v x=\"" << x << "\" y=\"" << y << "\"/>"
                        << "<v x=\"" << x + 38.4 << "\" y=\"" << y << "\"/>"
                        << "<v x=\"" << x + 38.4 << "\" y=\"" << y + 21.6 << "\"/>"
                        << "<v x=\"" << x << "\" y=\"" << y + 21.6 << "\"/>"
                        << "</" << tag << ">\n";
                };

                // Slice ids start at 1600000000000 plus the index, so they never collide with the
                // screen ids 1000 to 1003.
                out << "<Slice uniqueId=\"" << (juce::int64) 1600000000000 + i << "\">\n"
                    << "<Params name=\"Common\"><Param name=\"Name\" value=\"Slice " << i + 1 << "\"/>"
                    << "<Param name=\"Enabled\" value=\"1\"/></Params>\n"
                    << "<Params name=\"Output\"><Param name=\"Flip\" value=\"0\"/></Params>\n";
                rect ("InputRect", 0.0);
                rect ("OutputRect", 0.25);
                // The contour is a triangle through both left corners and the cell's centre.
                out << "<OutputContour><points>"
                    << "<v x=\"" << x << "\" y=\"" << y << "\"/><v x=\"" << x + 19.2 << "\" y=\"" << y + 10.8 << "\"/>"
                    << "<v x=\"" << x << "\" y=\"" << y + 21.6 << "\"/></points></OutputContour>\n"
                    << "</Slice>\n";
            }

            out << "</layers>\n</Screen>\n";
        }

        out << "</screens>\n</ScreenSetup>\n</XmlState>\n";
        return out.toString();
    }

    struct SetupFile
    {
        // The constructor body runs after both members exist, so the file gets the finished text;
        // the file lasts as long as this object.
        explicit SetupFile (int numSlices) : text (makeSetupText (numSlices))
        {
            temp.getFile().replaceWithText (text);
        }

        juce::TemporaryFile temp { ".xml" };
        juce::String text;
    };

    const SetupFile& getSetupFile (int numSlices)
    {
        // The static map keeps each size for the whole run, so later benchmarks reuse it without
        // rebuilding.
        static std::map<int, std::unique_ptr<SetupFile>> files;
        auto& file = files[numSlices];

        if (file == nullptr)
            file = std::make_unique<SetupFile> (numSlices);

        return *file;
    }

    void readHostScreensBench (benchmark::State& state)
    {
        auto& setup = getSetupFile ((int) state.range (0));

        for (auto _ : state)
            benchmark::DoNotOptimize (readHostScreens (setup.temp.getFile()));

        state.counters["bytes"] = (double) setup.text.getNumBytesAsUTF8();
    }

    void bareParseXmlTextBench (benchmark::State& state)
    {
        auto& setup = getSetupFile ((int) state.range (0));

        for (auto _ : state)
            benchmark::DoNotOptimize (juce::parseXML (setup.text));
    }

    void bareParseXmlFileBench (benchmark::State& state)
    {
        auto& setup = getSetupFile ((int) state.range (0));

        // Parsing from the file includes reading it, so the gap to the text version is the read
        // cost.
        for (auto _ : state)
            benchmark::DoNotOptimize (juce::parseXML (setup.temp.getFile()));
    }
}

BENCHMARK (readHostScreensBench)->Arg (2000)->Arg (10000)->Unit (benchmark::kMillisecond);
BENCHMARK (bareParseXmlTextBench)->Arg (2000)->Arg (10000)->Unit (benchmark::kMillisecond);
BENCHMARK (bareParseXmlFileBench)->Arg (2000)->Arg (10000)->Unit (benchmark::kMillisecond);

} // namespace trevix::bench
