/*
 * Routes every JUCE log message through a logger that turns assertion messages into gtest
 * failures. An assertion outside any test makes the process exit with failure at shutdown. Small
 * helpers around it give tests fixture paths, message-loop pumping, a ready-made document and
 * folder listings.
 */
#include "support/TestSupport.h"

#include <cstdlib>
#include <iostream>

namespace trevix::test
{
namespace
{
    // Debug builds route failed jasserts through the current logger
    // (JUCE_LOG_ASSERTIONS); other messages pass through unchanged.
    class AssertionGate : public juce::Logger
    {
    public:
        // Registers itself as JUCE's current logger on construction, so every logged message
        // reaches logMessage.
        AssertionGate()     { juce::Logger::setCurrentLogger (this); }

        // Destroyed after every static made once the tests started, so the
        // leak detectors have spoken by now.
        ~AssertionGate() override
        {
            // Unregisters first, so nothing logs into an object that is being destroyed.
            juce::Logger::setCurrentLogger (nullptr);

            if (failedOutsideTests)
            {
                std::cerr << "A JUCE assertion failed outside the tests (a leak report?): failing." << std::endl;
                // std::_Exit ends the process at once with failure status, without running further
                // exit handlers.
                std::_Exit (EXIT_FAILURE);
            }
        }

        void logMessage (const juce::String& message) override
        {
            // Every message is still echoed to stderr, assertion or not.
            std::cerr << message << std::endl;

            if (! message.startsWith ("JUCE Assertion failure"))
                return;

            // Inside a test the failure is charged to that test. Outside one it is only remembered
            // until the destructor.
            if (::testing::UnitTest::GetInstance()->current_test_info() != nullptr)
                ADD_FAILURE() << message;
            else
                failedOutsideTests = true;
        }

    private:
        bool failedOutsideTests = false;
    };
}

void failOnJuceAssertions()
{
    // A function-local static is built on the first call only. Called first in main, it is
    // destroyed after the statics made later.
    static AssertionGate gate;
}

juce::File getFixture (const juce::String& relativePath)
{
    return juce::File (TREVIX_FIXTURES_DIR).getChildFile (relativePath);
}

void pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

bool pumpUntil (std::function<bool()> condition, int deadlineMs)
{
    // For example, counter 5000 with a deadline of 10000 gives end 15000.
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) deadlineMs;

    // The condition is checked before any pumping, so one that already holds returns true at once.
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;

        pumpMessages (5);
    }

    return true;
}

void writeDocumentWithLastStep (const ScopedTempHome& home, const juce::String& last)
{
    auto file = home.getDocuments().getChildFile ("Trevix/NewTrevixDocument.xml");
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    // last is pasted into the attribute as given, without escaping.
    ASSERT_TRUE (file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                       "<Trevix version=\"3.2.2\"><sequences><sequence index=\"0\" name=\"Long\">"
                                       "<steps last=\"" + last + "\"><step index=\"0\"><slice uniqueId=\"1\"/></step>"
                                       "</steps></sequence></sequences></Trevix>\n"));
}

juce::String readBytes (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block.toString();
}

juce::StringArray childNames (const juce::File& folder)
{
    juce::StringArray names;

    for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
        names.add (file.getFileName());

    // Case-sensitive sort.
    names.sort (false);
    return names;
}
}
