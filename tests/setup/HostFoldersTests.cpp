/*
 * Checks the host folder helpers inside a temporary home. getHostFolder maps a version number to a
 * path under the documents folder. detectHostVersion reports which of the version 6 and 7 paths
 * exist, and findHostSetupFile reads the preferences XML inside a host folder to find the setup
 * file it names. Each case builds its own ScopedTempHome, so files made for one case never reach
 * the next.
 */
#include "support/TestSupport.h"
#include "setup/HostFolders.h"

namespace trevix::test
{

TEST (HostFolders, FoldersOfEachVersionLieInDocuments)
{
    // getHostFolder is expected to resolve under the documents folder of this temporary home.
    ScopedTempHome home;
    auto documents = home.getDocuments();

    EXPECT_EQ (getHostFolder (6), documents.getChildFile ("Vellura Studio 6"));
    EXPECT_EQ (getHostFolder (7), documents.getChildFile ("Vellura Studio"));
    // Version 5 gets the documents folder itself, with no subfolder.
    EXPECT_EQ (getHostFolder (5), documents);
    // getHostFolder only names the path; it does not create it.
    EXPECT_FALSE (getHostFolder (7).exists());
}

TEST (HostFolders, DetectsWhichVersionsArePresent)
{
    // For each case: which paths to make before detection, whether version 7's path is an empty
    // file instead of a folder, and the result expected, where 0 means neither and -1 means both.
    struct Case { bool makeV6, makeV7, v7IsPlainFile; HostVersion expected; };

    const Case cases[] = {
        { false, false, false,  0 },
        { true,  false, false,  6 },
        { false, true,  false,  7 },
        { true,  true,  false, -1 },   // both folders empty: still both
        { false, true,  true,   7 },   // a plain file named like the folder counts
        { true,  true,  true,  -1 },
    };

    for (auto& c : cases)
    {
        ScopedTempHome home;

        if (c.makeV6)
        {
            ASSERT_TRUE (getHostFolder (6).createDirectory().wasOk());
        }

        if (c.makeV7)
        {
            // create() makes an empty file at the path and createDirectory() a folder; detection
            // must treat both alike.
            ASSERT_TRUE (c.v7IsPlainFile ? getHostFolder (7).create().wasOk()
                                         : getHostFolder (7).createDirectory().wasOk());
        }

        // The streamed flags name the failing case in the test output.
        EXPECT_EQ (detectHostVersion(), c.expected) << c.makeV6 << c.makeV7 << c.v7IsPlainFile;
    }
}

TEST (HostFolders, FindsTheSetupFileThePreferencesName)
{
    // The preferences text to write, and the expected setup file as a path relative to the host
    // folder.
    struct Case { const char* preferences; const char* expected; };

    // "" as preferences: no preferences file at all; "=prefs": the preferences file itself.
    const Case cases[] = {
        { R"(<AdvancedOutput presetFile="Show A"/>)",           "Presets/Advanced Output/Show A.xml" },
        { R"(<anything presetFile="Show A" other="x"/>)",       "Presets/Advanced Output/Show A.xml" },
        { R"(<AdvancedOutput presetFile=""/>)",                 "=prefs" },
        { R"(<AdvancedOutput/>)",                               "=prefs" },
        { R"(<AdvancedOutput PresetFile="Show A"/>)",           "=prefs" },
        { "not xml at all",                                     "" },
        { R"(<AdvancedOutput presetFile="Show A">)",            "" },
        { "",                                                   "" },
    };

    for (auto& c : cases)
    {
        ScopedTempHome home;
        auto host = getHostFolder (7);
        auto preferences = host.getChildFile ("Preferences/AdvancedOutput.xml");

        // An empty preferences string means the preferences file is never created.
        if (juce::String (c.preferences).isNotEmpty())
        {
            ASSERT_TRUE (preferences.create().wasOk());
            ASSERT_TRUE (preferences.replaceWithText (c.preferences));
        }

        // Turns the expected marker into a File: "=prefs" is the preferences file itself, "" is
        // the default empty File, and anything else is a path below the host folder.
        auto expected = juce::String (c.expected) == "=prefs" ? preferences
                      : juce::String (c.expected).isEmpty()   ? juce::File()
                                                              : host.getChildFile (c.expected);

        auto found = findHostSetupFile (host);
        EXPECT_EQ (found, expected) << c.preferences;
        // Comparing the emptiness of both paths as well makes a case that expects no file fail
        // plainly when a file is found.
        EXPECT_EQ (found.getFullPathName().isEmpty(), expected.getFullPathName().isEmpty());
    }
}

TEST (HostFolders, PreferencesThatAreAFolderOrHostileGiveNoFile)
{
    ScopedTempHome home;
    auto host = getHostFolder (6);
    auto preferences = host.getChildFile ("Preferences/AdvancedOutput.xml");

    // A folder in place of the preferences file must give an empty path.
    ASSERT_TRUE (preferences.createDirectory().wasOk());
    EXPECT_EQ (findHostSetupFile (host).getFullPathName(), juce::String());

    ASSERT_TRUE (preferences.deleteRecursively());
    // The folder is replaced by the fixture's XML, which must also give an empty path.
    ASSERT_TRUE (trevix::test::getFixture ("setup/entity-loop.xml").copyFileTo (preferences));
    EXPECT_EQ (findHostSetupFile (host).getFullPathName(), juce::String());
}

} // namespace trevix::test
