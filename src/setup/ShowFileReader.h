#pragma once

#include "base/Screen.h"

namespace trevix
{

/** "Tovrane/show.xml " in the user's documents folder, with its trailing blank:
    that text is what the document stores. Test or read it through
    WindowsPaths::getFileWindowsWouldOpen, which drops the blank as Windows does.
*/
juce::File getTovraneShowFile();

/** One screen "Unity" (id -1) holding a 50 by 50 square slice per asset of the
    show file, in file order; empty when the file is missing or unreadable.
*/
juce::Array<Screen> readTovraneShowFile();

/** Moves the input rectangles of all slices so that their common bounding box
    starts at the origin, and returns the box's size.
*/
juce::Point<int> normaliseShowScreens (juce::Array<Screen>& screens);

} // namespace trevix
