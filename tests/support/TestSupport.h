#pragma once

#include "support/ScopedTempHome.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <functional>

namespace trevix::test
{
/** Makes every failed jassert fail the test it happens in, and one after the
    tests (JUCE's leak detector reports while statics are destroyed) fail the
    process. Assertions are only compiled into Debug builds. Call first in main.
*/
void failOnJuceAssertions();

/** A file below the fixtures folder of the test sources. */
juce::File getFixture (const juce::String& relativePath);

/** Runs the message loop for the given time, so timers fire. */
void pumpMessages (int milliseconds);

/** Runs the message loop until the condition holds, checking it every few
    milliseconds, or until the deadline passes. True when it held.
*/
bool pumpUntil (std::function<bool()> condition, int deadlineMs = 10000);

/** Writes the new-document file that the next model of this home opens: one
    sequence whose "steps" has the given "last", its step 0 holding slice 1.
    Only a file written elsewhere holds a count beyond what a sequence can.
*/
void writeDocumentWithLastStep (const ScopedTempHome& home, const juce::String& last);

/** Reads a file's bytes into a string, without any conversion. */
juce::String readBytes (const juce::File& file);

/** The names of the files and folders directly inside a folder, hidden ones
    included, sorted.
*/
juce::StringArray childNames (const juce::File& folder);
}
