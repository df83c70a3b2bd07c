#pragma once

#include "base/Screen.h"

namespace trevix
{

/** The screens of a host's Advanced Output setup file, in file order, each
    with its slices in the reverse of their order in the file. Empty when the
    file is missing or unreadable or holds no setup, "screens" or screen element.
*/
juce::Array<Screen> readHostScreens (const juce::File& setupFile);

/** The same from a setup already parsed, so one read serves the screens and the size. */
juce::Array<Screen> readHostScreens (const juce::XmlElement& root);

/** The composition size the setup gives; 1920 by 1080 where it gives none. */
juce::Point<int> readHostCompositionSize (const juce::File& setupFile);
juce::Point<int> readHostCompositionSize (const juce::XmlElement& root);

/** Appends the point of one "v" element (a missing coordinate reads 0). */
void addPointFromXml (const juce::XmlElement& v, PointList& points);

/** The root when it is a "ScreenSetup", else its first "ScreenSetup" child,
    else nullptr.
*/
const juce::XmlElement* findScreenSetupElement (const juce::XmlElement& root);

} // namespace trevix
