#include "GuiTestSupport.h"

namespace
{
// JUCE installs its non-fatal X error handler only in what it takes for an
// application; these tests put real windows on the display.
juce::JUCEApplicationBase* createNoApplication()     { return nullptr; }

[[maybe_unused]] const bool standaloneMarked = []
{
    if (juce::JUCEApplicationBase::createInstance == nullptr)
        juce::JUCEApplicationBase::createInstance = &createNoApplication;

    return true;
}();
}

namespace trevix::test
{
bool pumpUntil (std::function<bool()> condition, int timeoutMilliseconds)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }

    return true;
}

void drainMessages()
{
    auto done = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([done] { *done = true; });
    EXPECT_TRUE (pumpUntil ([done] { return *done; }));
}

void clickAt (juce::Component& target, juce::Point<int> localPosition)
{
    auto* peer = target.getPeer();
    ASSERT_NE (peer, nullptr);

    const auto position = peer->getComponent().getLocalPoint (&target, localPosition).toFloat();
    const auto time = juce::Time::currentTimeMillis();

    for (auto mods : { juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), juce::ModifierKeys() })
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, mods,
                                juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, time);
}
}
