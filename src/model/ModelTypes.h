#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

/** The ids of the slices lit in one step (also a clipboard, a grid band or cell). */
using SliceIdList = juce::Array<juce::int64>;

/** What the step generator returns: one id list per step. */
using StepList = juce::Array<SliceIdList>;

/** The vertices of a polygon, in pixels. */
using PointList = juce::Array<juce::Point<float>>;

/** Which host folders were found: 0 none, 6, 7, or -1 for both. */
using HostVersion = int;

/** The host chooser's answer: 0 host version 6, 1 host version 7, 2 the show
    file; anything else means cancelled.
*/
using SetupSource = int;
