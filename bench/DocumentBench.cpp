// The document file at 5 MB and 50 MB: the load at start and one autosave,
// each beside its floor on the same bytes: a bare parse of the text, and a
// plain write of the text to a file (with and without the sync the save does).
// The autosave is timed whole and for the part that runs on the message
// thread; the load's memory is measured per byte of file.
#include "SyntheticSetup.h"
#include "support/ScopedTempHome.h"
#include "model/DataManager.h"
#include "model/DocumentTree.h"
#include "base/DocumentText.h"
#include "base/Identifiers.h"
#include "base/SafeFile.h"
#include "base/SafeXml.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

namespace trevix::bench
{

namespace
{
namespace ids = ModelIdentifiers;

constexpr int numSlices = 1500;
constexpr int litPerStep = 1000;

/** A large setup and, in sequences of 256 steps, steps that light most of
    its slices, until the file text reaches the size asked for.
*/
struct DocumentFile
{
    explicit DocumentFile (int megabytes)
    {
        // The document, the preferences and the achievements go below HOME.
        static trevix::test::ScopedTempHome home;

        juce::ValueTree root (ids::Trevix);
        root.setProperty (ids::version, "3.2.2", nullptr);

        juce::ValueTree screens (ids::screens);
        screens.setProperty (ids::x, 3840, nullptr);
        screens.setProperty (ids::y, 2160, nullptr);

        for (auto& screen : SyntheticSetup::makeScreens (numSlices, 4))
            screens.appendChild (screen.toValueTree(), nullptr);

        root.appendChild (screens, nullptr);

        juce::ValueTree sequences (ids::sequences);
        root.appendChild (sequences, nullptr);

        // About 40 bytes per lit slice in the file.
        const int numSteps = megabytes * 1000000 / (litPerStep * 40);

        for (int s = 0; s * 256 < numSteps; ++s)
        {
            juce::ValueTree sequence (ids::sequence);
            sequence.setProperty (ids::index, s, nullptr);
            sequence.setProperty (ids::name, "Chase " + juce::String (s + 1), nullptr);

            juce::ValueTree steps (ids::steps);
            const int count = juce::jmin (256, numSteps - s * 256);
            steps.setProperty (ids::last, count - 1, nullptr);

            for (int t = 0; t < count; ++t)
            {
                juce::ValueTree step (ids::step);
                step.setProperty (ids::index, t, nullptr);

                for (int k = 0; k < litPerStep; ++k)
                {
                    juce::ValueTree slice (ids::slice);
                    slice.setProperty (ids::uniqueId, (juce::int64) 1000000 + (t * 7 + k) % numSlices, nullptr);
                    step.appendChild (slice, nullptr);
                }

                steps.appendChild (step, nullptr);
            }

            sequence.appendChild (steps, nullptr);
            sequences.appendChild (sequence, nullptr);
        }

        sequences.setProperty (ids::last, sequences.getNumChildren() - 1, nullptr);

        juce::MemoryOutputStream out;
        root.createXml()->writeTo (out, {});
        text = out.toString();

        file = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                   .getChildFile ("bench-" + juce::String (megabytes) + "mb.xml");
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text, false, false, nullptr);
    }

    // Makes the document the last used one, as a start finds it.
    void makeLastUsed() const
    {
        auto preferences = getPreferencesFile();
        preferences.replaceWithText ("<preferences><lastusedfile fullpathname=\"" + file.getFullPathName()
                                     + "\"/><app version=\"" + getPreferencesVersionString() + "\"/></preferences>");
    }

    juce::String text;
    juce::File file;
};

const DocumentFile& getDocument (int megabytes)
{
    static std::map<int, std::unique_ptr<DocumentFile>> documents;
    auto& document = documents[megabytes];

    if (document == nullptr)
        document = std::make_unique<DocumentFile> (megabytes);

    return *document;
}

void setBytes (benchmark::State& state, const DocumentFile& document)
{
    state.counters["MB"] = (double) document.text.getNumBytesAsUTF8() / 1.0e6;
}

void BM_DocumentLoadAtStart (benchmark::State& state)
{
    auto& document = getDocument ((int) state.range (0));
    document.makeLastUsed();

    for (auto _ : state)
    {
        auto manager = std::make_unique<DataManager>();

        state.PauseTiming();   // tearing the tree down is not part of the start

        if (manager->getCurrentFile() != document.file || manager->getTree().getNumChildren() != 2)
        {
            state.SkipWithError ("the document was not read");
            break;
        }

        manager.reset();
        state.ResumeTiming();
    }

    setBytes (state, document);
}

void BM_DocumentBareParse (benchmark::State& state)
{
    auto& document = getDocument ((int) state.range (0));

    for (auto _ : state)
    {
        auto xml = juce::parseXML (document.text);
        benchmark::DoNotOptimize (xml.get());

        state.PauseTiming();
        xml.reset();
        state.ResumeTiming();
    }

    setBytes (state, document);
}

// The whole save, from the armed timer until the file is in place.
void BM_DocumentAutosave (benchmark::State& state)
{
    auto& document = getDocument ((int) state.range (0));
    document.makeLastUsed();
    DataManager manager;

    for (auto _ : state)
    {
        manager.getOrCreateChild (ids::sequences).setProperty (ids::last, (int) state.iterations() % 2, nullptr);
        manager.scheduleSave();
        manager.savePendingNow();
    }

    setBytes (state, document);
}

// What of it runs on the message thread: the timer's callback, which makes the
// text and hands it to the writer thread.
void BM_DocumentAutosaveMessageThread (benchmark::State& state)
{
    auto& document = getDocument ((int) state.range (0));
    document.makeLastUsed();
    DataManager manager;

    for (auto _ : state)
    {
        manager.getOrCreateChild (ids::sequences).setProperty (ids::last, (int) state.iterations() % 2, nullptr);
        manager.scheduleSave();
        manager.startPendingSave();

        state.PauseTiming();
        manager.waitForWrites();
        state.ResumeTiming();
    }

    setBytes (state, document);
}

// The same right after a pattern rewrote every step of a sequence of 1024
// steps, as a regeneration from the grid does: each step a changed place, most
// of the document still as it was.
void BM_DocumentAutosaveMessageThreadAfterRegeneration (benchmark::State& state)
{
    auto& document = getDocument ((int) state.range (0));
    document.makeLastUsed();
    DataManager manager;

    auto sequences = manager.getOrCreateChild (ids::sequences);
    const auto lastSequence = sequences[ids::last];
    const int sequence = sequences.getNumChildren();

    auto regenerate = [&] (int shift)
    {
        DocumentTree::StepWriter writer (manager, sequence);

        for (int t = 0; t < 1024; ++t)
        {
            SliceIdList lit;

            for (int k = 0; k < 24; ++k)
                lit.add ((juce::int64) 1000000 + (t * 5 + k * 61 + shift) % numSlices);

            writer.write (t, lit, nullptr);
        }

        manager.scheduleSave();
    };

    regenerate (0);
    manager.savePendingNow();

    for (auto _ : state)
    {
        state.PauseTiming();
        regenerate ((int) state.iterations() + 1);
        state.ResumeTiming();

        manager.startPendingSave();

        state.PauseTiming();
        manager.waitForWrites();
        state.ResumeTiming();
    }

    // The benchmarks after this one read the document as it was.
    sequences.removeChild (sequences.getChild (sequence), nullptr);
    sequences.setProperty (ids::last, lastSequence, nullptr);
    manager.scheduleSave();
    manager.savePendingNow();

    setBytes (state, document);
}

// The text of the whole tree from nothing, as for the first save after a load.
void BM_DocumentTextFromNothing (benchmark::State& state)
{
    auto& document = getDocument ((int) state.range (0));
    auto tree = juce::ValueTree::fromXml (document.text);

    for (auto _ : state)
    {
        juce::MemoryBlock text (document.text.getNumBytesAsUTF8() + 65536);
        DocumentText::write (tree, text);
        benchmark::DoNotOptimize (text.getData());
    }

    setBytes (state, document);
}

// The same save the way it was made before: the tree into XML elements,
// written out as text.
void BM_DocumentTextThroughXml (benchmark::State& state)
{
    auto& document = getDocument ((int) state.range (0));
    auto tree = juce::ValueTree::fromXml (document.text);

    for (auto _ : state)
    {
        juce::MemoryOutputStream out (document.text.getNumBytesAsUTF8() + 65536);
        tree.createXml()->writeTo (out, {});
        benchmark::DoNotOptimize (out.getData());
    }

    setBytes (state, document);
}

void rawWrite (benchmark::State& state, bool sync)
{
    auto& document = getDocument ((int) state.range (0));
    auto target = document.file.getSiblingFile ("raw.xml");
    const auto* bytes = document.text.toRawUTF8();
    const auto numBytes = document.text.getNumBytesAsUTF8();

    for (auto _ : state)
    {
        const auto fd = ::open (target.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        size_t done = 0;

        while (done < numBytes)
        {
            const auto n = ::write (fd, bytes + done, numBytes - done);

            if (n <= 0)
                break;

            done += (size_t) n;
        }

        if (sync)
            ::fsync (fd);

        ::close (fd);
    }

    setBytes (state, document);
}

void BM_DocumentRawWrite (benchmark::State& state)          { rawWrite (state, false); }
void BM_DocumentRawWriteSynced (benchmark::State& state)    { rawWrite (state, true); }
}

BENCHMARK (BM_DocumentLoadAtStart)->Arg (5)->Arg (50)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_DocumentBareParse)->Arg (5)->Arg (50)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_DocumentAutosave)->Arg (5)->Arg (50)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_DocumentAutosaveMessageThread)->Arg (5)->Arg (50)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_DocumentAutosaveMessageThreadAfterRegeneration)->Arg (5)->Arg (50)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_DocumentTextFromNothing)->Arg (5)->Arg (50)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_DocumentTextThroughXml)->Arg (5)->Arg (50)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_DocumentRawWrite)->Arg (5)->Arg (50)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_DocumentRawWriteSynced)->Arg (5)->Arg (50)->Unit (benchmark::kMillisecond)->UseRealTime();
// Where the time of a load and of a save goes, part by part.
namespace
{
void BM_DocumentPartRead (benchmark::State& state)
{
    auto& document = getDocument ((int) state.range (0));

    for (auto _ : state)
    {
        juce::MemoryBlock bytes;
        SafeFile::readRegularFile (document.file, SafeXml::maxDocumentBytes, bytes);
        auto text = juce::String::createStringFromData (bytes.getData(), (int) bytes.getSize());
        benchmark::DoNotOptimize (text.getCharPointer().getAddress());
    }
}

void BM_DocumentPartWalk (benchmark::State& state)
{
    auto& document = getDocument ((int) state.range (0));

    for (auto _ : state)
        benchmark::DoNotOptimize (SafeXml::isAcceptable (document.text));
}

void BM_DocumentPartFromXml (benchmark::State& state)
{
    auto& document = getDocument ((int) state.range (0));
    auto xml = juce::parseXML (document.text);

    for (auto _ : state)
    {
        auto tree = juce::ValueTree::fromXml (*xml);
        benchmark::DoNotOptimize (tree.getNumChildren());

        state.PauseTiming();
        tree = {};
        state.ResumeTiming();
    }
}

void BM_DocumentPartCreateXml (benchmark::State& state)
{
    auto& document = getDocument ((int) state.range (0));
    auto tree = juce::ValueTree::fromXml (document.text);

    for (auto _ : state)
    {
        auto xml = tree.createXml();
        benchmark::DoNotOptimize (xml.get());

        state.PauseTiming();
        xml.reset();
        state.ResumeTiming();
    }
}

void BM_DocumentPartWriteText (benchmark::State& state)
{
    auto& document = getDocument ((int) state.range (0));
    auto xml = juce::ValueTree::fromXml (document.text).createXml();

    for (auto _ : state)
    {
        juce::MemoryOutputStream out (document.text.getNumBytesAsUTF8() + 65536);
        xml->writeTo (out, {});
        benchmark::DoNotOptimize (out.getData());
    }
}

// What the save adds to a raw write: the temporary file, the checks, the
// syncs and the rename.
void BM_DocumentPartSafeWrite (benchmark::State& state)
{
    auto& document = getDocument ((int) state.range (0));
    auto target = document.file.getSiblingFile ("safe.xml");
    const auto* bytes = document.text.toRawUTF8();
    const auto numBytes = document.text.getNumBytesAsUTF8();

    for (auto _ : state)
        SafeFile::replaceWithData (target, bytes, numBytes);
}
}

BENCHMARK (BM_DocumentPartRead)->Arg (5)->Arg (50)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_DocumentPartWalk)->Arg (5)->Arg (50)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_DocumentPartFromXml)->Arg (5)->Arg (50)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_DocumentPartCreateXml)->Arg (5)->Arg (50)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_DocumentPartWriteText)->Arg (5)->Arg (50)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_DocumentPartSafeWrite)->Arg (5)->Arg (50)->Unit (benchmark::kMillisecond)->UseRealTime();

// Memory a load takes per byte of file: the peak resident size of a child
// process while it loads, above what it had before, and what stays once the
// load is done (the tree, and what the allocator keeps).
namespace
{
juce::int64 readStatusBytes (const char* key)
{
    const auto status = juce::File ("/proc/self/status").loadFileAsString();
    return status.fromFirstOccurrenceOf (juce::String (key) + ":", false, false).getLargeIntValue() * 1024;
}

template <typename Load>
void measureLoadMemory (benchmark::State& state, Load&& load)
{
    auto& document = getDocument ((int) state.range (0));
    const auto numBytes = (double) document.file.getSize();

    for (auto _ : state)
    {
        int channel[2];

        if (::pipe (channel) != 0)
        {
            state.SkipWithError ("no pipe");
            break;
        }

        const auto child = ::fork();

        if (child == 0)
        {
            // Free memory of the parent's would be reused unseen, and a child
            // starts with its parent's peak: give back the one, reset the other.
            ::malloc_trim (0);
            const auto fd = ::open ("/proc/self/clear_refs", O_WRONLY);
            [[maybe_unused]] auto reset = ::write (fd, "5", 1);
            ::close (fd);

            const auto before = readStatusBytes ("VmRSS");
            auto tree = load (document.file);
            const juce::int64 figures[] = { readStatusBytes ("VmHWM") - before,
                                            readStatusBytes ("VmRSS") - before,
                                            tree.getNumChildren() };
            [[maybe_unused]] auto written = ::write (channel[1], figures, sizeof (figures));
            ::_exit (0);
        }

        juce::int64 figures[3] = {};
        ::close (channel[1]);
        [[maybe_unused]] auto numRead = ::read (channel[0], figures, sizeof (figures));
        ::close (channel[0]);
        ::waitpid (child, nullptr, 0);

        if (figures[2] != 2)
        {
            state.SkipWithError ("the document was not read");
            break;
        }

        state.counters["peakPerByte"] = (double) figures[0] / numBytes;
        state.counters["keptPerByte"] = (double) figures[1] / numBytes;
    }

    setBytes (state, document);
}

void BM_DocumentLoadMemory (benchmark::State& state)
{
    measureLoadMemory (state, [] (const juce::File& file) { return DocumentText::readFile (file, SafeXml::maxDocumentBytes); });
}

// The load through JUCE's XML elements, as it was.
void BM_DocumentLoadMemoryThroughXml (benchmark::State& state)
{
    measureLoadMemory (state, [] (const juce::File& file)
    {
        auto xml = SafeXml::readFile (file, SafeXml::maxDocumentBytes);
        return xml != nullptr ? juce::ValueTree::fromXml (*xml) : juce::ValueTree();
    });
}

void BM_DocumentPartPlainParse (benchmark::State& state)
{
    auto& document = getDocument ((int) state.range (0));

    for (auto _ : state)
    {
        auto tree = DocumentText::parsePlain (document.text);
        benchmark::DoNotOptimize (tree.getNumChildren());

        state.PauseTiming();
        tree = {};
        state.ResumeTiming();
    }
}
}

BENCHMARK (BM_DocumentLoadMemory)->Arg (5)->Arg (50)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (1);
BENCHMARK (BM_DocumentLoadMemoryThroughXml)->Arg (5)->Arg (50)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (1);
BENCHMARK (BM_DocumentPartPlainParse)->Arg (5)->Arg (50)->Unit (benchmark::kMillisecond)->UseRealTime();

} // namespace trevix::bench
