#include "support/TestSupport.h"
#include "model/DataManager.h"
#include "base/DocumentText.h"
#include "base/SafeXml.h"

#include <cstdlib>
#include <iostream>
#include <sys/resource.h>

namespace trevix::test
{

namespace
{
    // A document of about the size asked for, written as the editor writes it.
    void writeDocument (const juce::File& file, int megabytes)
    {
        juce::FileOutputStream out (file);
        out.setPosition (0);
        out.truncate();
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Trevix version=\"3.2.2\">\r\n  <sequences>\r\n"
               "    <sequence index=\"0\">\r\n      <steps last=\"0\">\r\n        <step index=\"0\">\r\n";

        const auto line = juce::String ("          <slice uniqueId=\"1000123\"/>\r\n");
        const auto block = juce::String::repeatedString (line, 1 << 14);

        for (juce::int64 written = 0; written < (juce::int64) megabytes << 20; written += block.length())
            out << block;

        out << "        </step>\r\n      </steps>\r\n    </sequence>\r\n  </sequences>\r\n</Trevix>\r\n";
    }

    juce::int64 getVirtualSize()
    {
        const auto status = juce::File ("/proc/self/status").loadFileAsString();
        return status.fromFirstOccurrenceOf ("VmSize:", false, false).getLargeIntValue() * 1024;
    }
}

// Run by the next test in a process of its own, under an address-space limit.
TEST (LargeDocumentChild, ReadsAndStartsUnderALimit)
{
    const auto* path = std::getenv ("TREVIX_LARGE_DOCUMENT");

    if (path == nullptr)
        GTEST_SKIP() << "runs only as the child of LargeDocument tests";

    const auto room = (rlim_t) std::atoll (std::getenv ("TREVIX_ROOM_MB")) << 20;
    const struct rlimit limit { (rlim_t) getVirtualSize() + room, RLIM_INFINITY };
    ASSERT_EQ (::setrlimit (RLIMIT_AS, &limit), 0);

    const juce::File file (path);
    const auto tree = DocumentText::readFile (file, SafeXml::maxDocumentBytes);
    std::cout << (tree.isValid() ? "[read]" : "[refused]") << std::endl;

    DataManager start;
    std::cout << (start.getCurrentFile() == file ? "[opened at start]" : "[new document at start]") << std::endl;
}

TEST (LargeDocument, ADocumentBeyondTheMemoryThereIsIsRefusedNotACrash)
{
    trevix::test::ScopedTempHome home;
    auto file = home.getHome().getChildFile ("large.xml");

    // Room for about 12 bytes per byte of the small document, and far less
    // than the large one needs.
    struct Case { int megabytes; bool read; };
    const Case cases[] = { { 4, true }, { 40, false } };

    for (auto& c : cases)
    {
        writeDocument (file, c.megabytes);
        const auto size = file.getSize();

        getPreferencesFile().replaceWithText ("<preferences><lastusedfile fullpathname=\"" + file.getFullPathName()
                                              + "\"/><app version=\"" + getPreferencesVersionString() + "\"/></preferences>");

        juce::ChildProcess child;
        const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
        ASSERT_TRUE (child.start (juce::StringArray { "env", "HOME=" + home.getHome().getFullPathName(),
                                                      "TREVIX_LARGE_DOCUMENT=" + file.getFullPathName(),
                                                      "TREVIX_ROOM_MB=160", self,
                                                      "--gtest_filter=LargeDocumentChild.*" }));
        const auto output = child.readAllProcessOutput();

        EXPECT_EQ (child.getExitCode(), 0u) << output;
        EXPECT_TRUE (output.contains (c.read ? "[read]" : "[refused]")) << c.megabytes << " MB\n" << output;
        EXPECT_TRUE (output.contains (c.read ? "[opened at start]" : "[new document at start]")) << c.megabytes << " MB\n" << output;
        EXPECT_EQ (file.getSize(), size) << "the refused document is left as it was";
    }
}

} // namespace trevix::test
