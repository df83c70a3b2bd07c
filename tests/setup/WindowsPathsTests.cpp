/*
 * Checks that WindowsPaths::getFileWindowsWouldOpen strips trailing blanks from the last path
 * component only. Leading blanks, inner blanks, blanks in earlier components and a trailing dot
 * before the blanks all stay.
 */
#include "support/TestSupport.h"
#include "setup/WindowsPaths.h"

namespace trevix::test
{

TEST (WindowsPaths, DropsTrailingBlanksOfTheLastComponentOnly)
{
    const juce::File base ("/tmp/trevix base ");

    struct Case { const char* child; const char* expected; };

    for (auto& c : { Case { "show.xml ",    "show.xml" },
                     Case { "show.xml   ",  "show.xml" },
                     Case { "show.xml",     "show.xml" },
                     Case { " lead",        " lead" },
                     Case { "a b",          "a b" },
                     Case { "dir /x",       "dir /x" },
                     Case { "dir /x. ",     "dir /x." } })
    {
        EXPECT_EQ (WindowsPaths::getFileWindowsWouldOpen (base.getChildFile (c.child)),
                   base.getChildFile (c.expected)) << c.child;
    }

    // A name made only of blanks reduces to the parent folder, and a default File stays unchanged.
    EXPECT_EQ (WindowsPaths::getFileWindowsWouldOpen (base.getChildFile ("   ")), base);
    EXPECT_EQ (WindowsPaths::getFileWindowsWouldOpen (juce::File()), juce::File());
}

} // namespace trevix::test
