#include "app/HomeCheck.h"

#include <cstdio>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace trevix
{

bool hasUsableHome()
{
    // Where JUCE looks, in its order. An empty home makes the documents
    // folder "/Documents", at the root; a relative one lands wherever the
    // program was started from, and "~" sends JUCE's expansion round for good.
    const char* home = std::getenv ("HOME");
    const bool isSet = home != nullptr;

    if (! isSet)
        if (const auto* user = ::getpwuid (::getuid()))
            home = user->pw_dir;

    if (home != nullptr && home[0] == '/')
        return true;

    if (! isSet)
        std::fprintf (stderr, "%s: HOME is unset, and the user database gives user %u no absolute home folder.\n",
                      JUCE_APPLICATION_NAME_STRING, static_cast<unsigned> (::getuid()));
    else if (*home == '\0')
        std::fprintf (stderr, "%s: HOME is empty.\n", JUCE_APPLICATION_NAME_STRING);
    else
        std::fprintf (stderr, "%s: HOME (\"%s\") is not an absolute path.\n", JUCE_APPLICATION_NAME_STRING, home);

    std::fprintf (stderr, "%s keeps its documents and settings in your home folder: set HOME to its "
                          "absolute path.\n", JUCE_APPLICATION_NAME_STRING);
    return false;
}

} // namespace trevix
