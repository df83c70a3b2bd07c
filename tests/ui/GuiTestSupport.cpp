/*
 * Shared helpers for the GUI tests. They register a null application factory at start-up, write
 * screens into a SequenceModel's document and read slices and achievement counts back. They also
 * drain the message queue and send real mouse clicks through a component's window.
 */
#include "GuiTestSupport.h"
#include "base/Identifiers.h"
#include "model/SequenceModel.h"

namespace
{
// JUCE installs its non-fatal X error handler only in what it takes for an
// application; these tests put real windows on the display.
juce::JUCEApplicationBase* createNoApplication()     { return nullptr; }

// Runs once at static initialisation. A factory already set is left as it is; the one put in
// returns null.
[[maybe_unused]] const bool standaloneMarked = []
{
    if (juce::JUCEApplicationBase::createInstance == nullptr)
        juce::JUCEApplicationBase::createInstance = &createNoApplication;

    return true;
}();
}

namespace trevix::test
{
void storeScreens (SequenceModel& model, const juce::Array<Screen>& screens, int width, int height)
{
    namespace ids = ModelIdentifiers;
    auto node = model.getDocument().getOrCreateChild (ids::screens);
    // Any screens already stored are dropped first, with no undo manager.
    node.removeAllChildren (nullptr);

    for (auto& screen : screens)
        node.appendChild (screen.toValueTree(), nullptr);

    // The composition width and height go into the screens node's x and y properties.
    node.setProperty (ids::x, width, nullptr);
    node.setProperty (ids::y, height, nullptr);
}

bool isSliceEnabled (SequenceModel& model, juce::int64 id)
{
    // The first slice with the id decides. No match adds a non-fatal failure and returns false.
    for (auto& screen : model.readScreens())
        for (auto& slice : screen.slices)
            if (slice.uniqueId == id)
                return slice.enabled;

    ADD_FAILURE() << "no slice " << id;
    return false;
}

int achievementCount (SequenceModel& model, Achievements::Index index)
{
    // getOrAdd adds the entry when it is missing, so reading a count never fails for lack of one.
    return model.getAchievements().getOrAdd (Achievements::get (index))->getCount();
}

void drainMessages()
{
    // The flag is shared so the posted lambda never writes to a dead local if pumping stops first.
    // callAsync delivers in posting order, so once the flag is set every earlier message has run.
    auto done = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([done] { *done = true; });
    EXPECT_TRUE (pumpUntil ([done] { return *done; }));
}

void clickAt (juce::Component& target, juce::Point<int> localPosition)
{
    auto* peer = target.getPeer();
    // Being an ASSERT in a void function, a missing peer ends the helper here with a fatal
    // failure.
    ASSERT_NE (peer, nullptr);

    const auto position = peer->getComponent().getLocalPoint (&target, localPosition).toFloat();
    const auto time = juce::Time::currentTimeMillis();

    // A press with the left button, then a release with none, at the same point and time; the peer
    // handles both before returning.
    for (auto mods : { juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), juce::ModifierKeys() })
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, mods,
                                juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, time);
}
}
