#include "GuiTestSupport.h"
#include "support/RecordingPresenter.h"
#include "support/RecordingView.h"
#include "support/TestSupport.h"
#include "base/Identifiers.h"
#include "base/SafeXml.h"
#include "ui/MainContentComponent.h"
#include "ui/Sequencer.h"
#include "ui/UiTestHelpers.h"

#include <limits>
#include <optional>

namespace trevix::test
{

using Rect = juce::Rectangle<int>;

namespace
{
    void commit (FlatTextEditor& field, const juce::String& text)
    {
        field.editor.setText (text, false);
        field.editor.onReturnKey();
    }

    // A sequencer of 1000 x 100 in a parent, as the main component holds it,
    // registered with a model of a temporary home.
    class SequencerTest : public ::testing::Test
    {
    protected:
        SequencerTest()
        {
            parent.setSize (1200, 800);
            parent.addAndMakeVisible (sequencer);
            sequencer.setBounds (50, 630, 1000, 100);
            model.addListener (&sequencer);
            model.addListener (&counter);
            sequencer.stepChanged();
        }

        ~SequencerTest() override
        {
            model.removeListener (&sequencer);
            model.removeListener (&counter);
        }

        int count (Achievements::Index index)
        {
            return model.getAchievements().getOrAdd (Achievements::get (index))->getCount();
        }

        void click (juce::Button& button)
        {
            button.triggerClick();
            drainMessages();
        }

        trevix::test::ScopedTempHome home;
        trevix::test::RecordingPresenter banner;
        SequenceModel model;
        trevix::test::RecordingView counter;
        juce::Component parent;
        Sequencer sequencer;
    };
}

TEST_F (SequencerTest, LayoutAtAThousandByAHundred)
{
    EXPECT_EQ (sequencer.getSequenceNumberEditor().getBounds(), Rect (10, 58, 25, 25));
    EXPECT_EQ (sequencer.getNameEditor().getBounds(), Rect (37, 58, 113, 25));
    EXPECT_EQ (sequencer.getPreviousSequenceButton().getBounds(), Rect (12, 5, 26, 51));
    EXPECT_EQ (sequencer.getPlayButton().getBounds(), Rect (60, 8, 40, 45));
    EXPECT_EQ (sequencer.getNextSequenceButton().getBounds(), Rect (122, 5, 26, 51));
    EXPECT_EQ (sequencer.getAddStepButton().getBounds(), Rect (163, 18, 24, 14));
    EXPECT_EQ (sequencer.getStepCountEditor().getBounds(), Rect (160, 35, 30, 30));
    EXPECT_EQ (sequencer.getRemoveStepButton().getBounds(), Rect (163, 68, 24, 14));
    EXPECT_EQ (sequencer.getViewport().getBounds(), Rect (200, 10, 780, 80));
    EXPECT_EQ (sequencer.getStepper().getStepSize(), 48);
    EXPECT_EQ (sequencer.getStepper().getBounds(), Rect (0, 0, 768, 80));

    // The guide sits in the parent, its lower half over the bar's top 50 px.
    auto& guide = sequencer.getCopyGuide();
    EXPECT_EQ (guide.getParentComponent(), &parent);
    EXPECT_EQ (guide.getBounds(), Rect (250, 580, 780, 100));
    EXPECT_FALSE (guide.isVisible());
}

TEST_F (SequencerTest, LongRowsScrollAndFollowTheCurrentStep)
{
    model.setLastStep (1023);
    auto& viewport = sequencer.getViewport();
    EXPECT_EQ (sequencer.getStepper().getStepSize(), 40);
    EXPECT_EQ (sequencer.getStepper().getWidth(), 40960);

    // The scroll bar takes its share of the height, and the row follows.
    EXPECT_LT (viewport.getMaximumVisibleHeight(), 80);
    EXPECT_EQ (sequencer.getStepper().getHeight(), viewport.getMaximumVisibleHeight());

    model.setCurrentStep (512);
    EXPECT_EQ (viewport.getViewPositionX(), juce::roundToInt (512.0 / 1023.0 * (40960 - 780)));

    // The step row does not scroll by keys: they belong to the main component.
    EXPECT_FALSE (viewport.keyPressed (juce::KeyPress (juce::KeyPress::rightKey)));
    EXPECT_EQ (viewport.getViewPositionX(), juce::roundToInt (512.0 / 1023.0 * (40960 - 780)));

    // A resize shows the row from its start until the next step change.
    sequencer.setSize (900, 100);
    EXPECT_EQ (viewport.getViewPositionX(), 0);

    // The guide's arrows start from the steps as they are seen.
    model.setCurrentStep (1);
    viewport.setViewPosition (400, 0);
    sequencer.showCopyGuide ({ 420, 460, 500 }, 0, 2);
    EXPECT_EQ (sequencer.getCopyGuide().getCentres(), juce::Array<int> ({ 20, 60, 100 }));
    EXPECT_TRUE (sequencer.getCopyGuide().isVisible());
    sequencer.hideCopyGuide();
    EXPECT_FALSE (sequencer.getCopyGuide().isVisible());
}

TEST (SequencerAlone, LaysOutAndIgnoresEventsWithoutParentOrModel)
{
    trevix::test::ScopedTempHome home;
    Sequencer sequencer;
    sequencer.setSize (1000, 100);
    sequencer.stepChanged();
    sequencer.timerCallback();
    sequencer.getPlayButton().triggerClick();
    sequencer.getAddStepButton().triggerClick();
    drainMessages();
    commit (sequencer.getStepCountEditor(), "12");
    commit (sequencer.getSequenceNumberEditor(), "0");
    EXPECT_EQ (sequencer.getCopyGuide().getParentComponent(), nullptr);
    EXPECT_TRUE (sequencer.getStepper().getButtons().isEmpty());

    // The guide joins the parent at the first layout inside one, in front,
    // and follows the bar when it only moves.
    juce::Component parent;
    juce::Component other;
    parent.addAndMakeVisible (sequencer);
    parent.addAndMakeVisible (other);
    sequencer.setBounds (0, 100, 1000, 100);
    EXPECT_EQ (parent.getChildren().getLast(), &sequencer.getCopyGuide());
    EXPECT_EQ (sequencer.getCopyGuide().getBounds(), Rect (200, 50, 780, 100));

    SequenceModel model;
    model.addListener (&sequencer);
    sequencer.stepChanged();
    EXPECT_EQ (sequencer.getStepper().getButtons().size(), 16);
    model.removeListener (&sequencer);
}

TEST_F (SequencerTest, FieldsShowTheCurrentSequence)
{
    EXPECT_EQ (sequencer.getStepCountEditor().getLastText(), "16");
    EXPECT_EQ (sequencer.getSequenceNumberEditor().getLastText(), "1");
    EXPECT_EQ (sequencer.getNameEditor().getLastText(), model.getSequenceName());

    commit (sequencer.getNameEditor(), "Intro");
    EXPECT_EQ (model.getSequenceName(), "Intro");
}

TEST_F (SequencerTest, StepCountFieldTable)
{
    struct Case { const char* typed; int steps; };
    const Case cases[] = {
        { "0", 16 }, { "-3", 16 }, { "abc", 16 }, { "2000", 16 }, { "99999999999", 16 },
        { "12abc", 12 }, { "  +5", 5 }, { "1024", 1024 }, { "1", 1 },
    };

    for (auto& c : cases)
    {
        model.setLastStep (15);
        commit (sequencer.getStepCountEditor(), c.typed);
        EXPECT_EQ (model.getLastStep() + 1, c.steps) << c.typed;

        // A refused or meaningless entry never stays on screen.
        EXPECT_EQ (sequencer.getStepCountEditor().getLastText(), juce::String (c.steps)) << c.typed;
        EXPECT_EQ (sequencer.getStepCountEditor().editor.getText(), juce::String (c.steps)) << c.typed;
    }
}

TEST_F (SequencerTest, SequenceNumberFieldTable)
{
    struct Case { const char* typed; int sequence; const char* shown; };
    const Case cases[] = {
        { "0", 0, "1" }, { "abc", 0, "1" }, { "-2", 0, "1" },
        { "17", 16, "17" }, { " 3rd", 2, "3" },
        { "600", 0, "600" },                    // refused: the typed number stays until the next step change
        { "99999999999", 0, "99999999999" },
    };

    for (auto& c : cases)
    {
        model.setCurrentSequence (0);
        commit (sequencer.getSequenceNumberEditor(), c.typed);
        EXPECT_EQ (model.getCurrentSequence(), c.sequence) << c.typed;
        EXPECT_EQ (sequencer.getSequenceNumberEditor().editor.getText(), c.shown) << c.typed;
    }

    model.setCurrentStep (2);
    EXPECT_EQ (sequencer.getSequenceNumberEditor().editor.getText(), "1");
}

TEST (Sequencer, ReadsNumbersAsAtoiDoesButSaturates)
{
    struct Case { const char* text; int value; };
    const Case cases[] = {
        { "12abc", 12 }, { "abc", 0 }, { "", 0 }, { "  -7x", -7 }, { "+5", 5 }, { "- 5", 0 }, { "+-5", 0 },
        { "99999999999", std::numeric_limits<int>::max() }, { "-99999999999", std::numeric_limits<int>::min() },
    };

    for (auto& c : cases)
        EXPECT_EQ (readLeadingInt (c.text), c.value) << c.text;
}

TEST_F (SequencerTest, PlayStartsA250MillisecondTickAndStopHolds)
{
    click (sequencer.getPlayButton());
    EXPECT_TRUE (sequencer.getPlayButton().getToggleState());
    EXPECT_TRUE (sequencer.isTimerRunning());
    EXPECT_EQ (sequencer.getTimerInterval(), 250);
    EXPECT_EQ (model.getCurrentStep(), 0);   // not at once

    sequencer.timerCallback();
    sequencer.timerCallback();
    EXPECT_EQ (model.getCurrentStep(), 2);
    EXPECT_TRUE (sequencer.getStepper().getButtons()[2]->getToggleState());
    EXPECT_EQ (sequencer.getStepCountEditor().getLastText(), "16");

    click (sequencer.getPlayButton());
    EXPECT_FALSE (sequencer.isTimerRunning());
    EXPECT_EQ (model.getCurrentStep(), 2);
}

TEST_F (SequencerTest, PlaybackWithTheRealTimerAdvancesAfterAQuarterSecond)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();
    click (sequencer.getPlayButton());
    ASSERT_TRUE (trevix::test::pumpUntil ([this] { return model.getCurrentStep() == 1; }));
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - start, 240.0);
    click (sequencer.getPlayButton());
}

TEST_F (SequencerTest, PlaybackTickTable)
{
    struct Case { const char* name; int last, current, after, loops, notifications; };
    const Case cases[] = {
        { "single step", 0, 0, 0, 0, 0 },
        { "wrap", 3, 3, 0, 1, 1 },
        { "advance", 3, 1, 2, 0, 1 },
        { "cap at index 999", 1023, 999, 999, 0, 0 },
        { "up to the cap", 1023, 998, 999, 0, 1 },
    };

    for (auto& c : cases)
    {
        model.setLastStep (c.last);
        model.setCurrentStep (c.current);
        const int loopsBefore = count (Achievements::looper);
        counter.calls.clear();

        sequencer.timerCallback();
        EXPECT_EQ (model.getCurrentStep(), c.after) << c.name;
        EXPECT_EQ (count (Achievements::looper) - loopsBefore, c.loops) << c.name;
        EXPECT_EQ (counter.count ("step"), c.notifications) << c.name;
    }
}

TEST_F (SequencerTest, HundredPlayClicksUnlockThePlonder)
{
    for (int i = 0; i < 99; ++i)
        click (sequencer.getPlayButton());

    EXPECT_FALSE (banner.wasShown ("The Plonder"));

    // A field commit is not one of the buttons.
    commit (sequencer.getNameEditor(), "Busy");
    click (sequencer.getPlayButton());
    EXPECT_TRUE (banner.wasShown ("The Plonder"));
}

TEST_F (SequencerTest, OtherButtonsResetThePlonderInMemoryOnly)
{
    auto storedCount = []
    {
        auto root = SafeXml::readFile (getAchievementsFile());

        for (auto* element : root->getChildIterator())
            if (readAchievementId (*element) == Achievements::get (Achievements::thePlonder).getId())
                return element->getIntAttribute (AchievementNames::count);

        return -1;
    };

    for (auto* button : { &sequencer.getPreviousSequenceButton(), &sequencer.getNextSequenceButton(),
                          &sequencer.getAddStepButton(), &sequencer.getRemoveStepButton() })
    {
        click (sequencer.getPlayButton());
        click (sequencer.getPlayButton());
        click (sequencer.getPlayButton());
        const int stored = storedCount();
        EXPECT_GE (stored, 3);

        click (*button);
        EXPECT_EQ (count (Achievements::thePlonder), 0);
        EXPECT_EQ (storedCount(), stored);
    }

    click (sequencer.getPlayButton());
}

TEST_F (SequencerTest, SequenceAndStepButtons)
{
    // Previous from the first sequence goes to the last in use, next from there back to the first.
    click (sequencer.getPreviousSequenceButton());
    EXPECT_EQ (model.getCurrentSequence(), model.getLastSequence());
    click (sequencer.getNextSequenceButton());
    EXPECT_EQ (model.getCurrentSequence(), 0);

    click (sequencer.getAddStepButton());
    EXPECT_EQ (model.getLastStep(), 16);
    EXPECT_EQ (sequencer.getStepper().getButtons().size(), 17);
    click (sequencer.getRemoveStepButton());
    EXPECT_EQ (model.getLastStep(), 15);

    // At the limits nothing changes, but adding still counts.
    model.setLastStep (0);
    click (sequencer.getRemoveStepButton());
    EXPECT_EQ (model.getLastStep(), 0);

    model.setLastStep (1023);
    const int strain = count (Achievements::repetitiveStrain);
    click (sequencer.getAddStepButton());
    EXPECT_EQ (model.getLastStep(), 1023);
    EXPECT_EQ (count (Achievements::repetitiveStrain), strain + 1);
    EXPECT_EQ (sequencer.getStepCountEditor().getLastText(), "1024");
}

TEST_F (SequencerTest, DraggingAStepInTheBarCopiesItAndShowsTheGuide)
{
    model.setStepSlicesInCurrentSequence (3, { 42 });
    auto& stepper = sequencer.getStepper();
    auto& source = *stepper.getButtons()[3];
    auto& target = *stepper.getButtons()[7];
    const auto down = source.getLocalBounds().getCentre().toFloat();
    const auto over = source.getLocalPoint (&target, target.getLocalBounds().getCentre().toFloat());

    source.mouseDown (makeMouseEvent (source, down));
    source.mouseDrag (makeMouseEvent (source, over, down));
    auto& guide = sequencer.getCopyGuide();
    ASSERT_TRUE (guide.isVisible());
    EXPECT_EQ (guide.getCentres()[7], target.getBounds().getCentreX());

    source.mouseUp (makeMouseEvent (source, over, down));
    drainMessages();
    EXPECT_FALSE (guide.isVisible());
    EXPECT_EQ (model.getStepSlices (0, 7), SliceIdList ({ 42 }));
    EXPECT_EQ (model.getCurrentStep(), 7);
}

TEST (SequencerInTheEditor, TakesTheBottomStripAndPutsItsGuideInFront)
{
    trevix::test::ScopedTempHome home;
    trevix::test::getFixture ("demo-home").copyDirectoryTo (home.getHome());
    MainContentComponent content;

    // Only the height changes: the bar moves up without a new size.
    ASSERT_EQ (content.getWidth(), 1440);
    content.setSize (1440, 780);

    auto& sequencer = content.getSequencer();
    EXPECT_EQ (sequencer.getBounds(), Rect (50, 630, 1340, 100));
    EXPECT_EQ (sequencer.getModel(), &content.getModel());
    EXPECT_EQ (sequencer.getViewport().getBounds(), Rect (200, 10, 1120, 80));
    EXPECT_EQ (sequencer.getStepper().getStepSize(), 70);
    EXPECT_EQ (sequencer.getStepper().getButtons().size(), 16);

    auto& guide = sequencer.getCopyGuide();
    EXPECT_EQ (guide.getParentComponent(), &content);
    EXPECT_EQ (guide.getBounds(), Rect (250, 580, 1120, 100));
    EXPECT_EQ (content.getChildren().getLast(), &guide);
    EXPECT_LT (content.getIndexOfChildComponent (&content.getZoomport()), content.getIndexOfChildComponent (&sequencer));
}

namespace
{
// The bar over the model of a document whose first sequence's "last" is the
// given text, as a file written elsewhere may hold it.
struct BarOnADocument
{
    explicit BarOnADocument (const char* last)
        : written ((writeDocumentWithLastStep (home, last), true))
    {
        parent.setSize (1000, 800);
        parent.addAndMakeVisible (sequencer);
        sequencer.setBounds (0, 600, 1000, 100);
        model.addListener (&sequencer);
        sequencer.stepChanged();
    }

    ~BarOnADocument() { model.removeListener (&sequencer); }

    ScopedTempHome home;
    bool written;
    SequenceModel model;
    juce::Component parent;
    Sequencer sequencer;
};
}

TEST (SequencerWithADocument, AStepCountBeyondTheLimitFromAFileShowsAtMostTheLimit)
{
    // Only a document written elsewhere holds such counts; the row must stay
    // bounded, and the count field tells what the file says.
    struct Case { const char* last; int buttons; const char* shown; };
    const Case cases[] = {
        { "5000", 1024, "5001" },
        { "2147483647", 1024, "2147483648" },
        { "-7", 0, "-6" },
    };

    for (auto& c : cases)
    {
        BarOnADocument bar (c.last);
        auto& sequencer = bar.sequencer;
        ASSERT_EQ (juce::String (bar.model.getLastStep()), c.last);

        EXPECT_EQ (sequencer.getStepper().getButtons().size(), c.buttons) << c.last;
        EXPECT_EQ (sequencer.getStepper().getWidth(), c.buttons * sequencer.getStepper().getStepSize()) << c.last;
        EXPECT_EQ (sequencer.getStepCountEditor().getLastText(), juce::String (c.shown)) << c.last;
    }
}

TEST (SequencerWithADocument, TheRowFollowsTheCurrentStepWhenAFileGivesMoreStepsThanItHolds)
{
    BarOnADocument bar ("5000");
    auto& model = bar.model;
    auto& sequencer = bar.sequencer;

    auto& buttons = sequencer.getStepper().getButtons();
    ASSERT_EQ (buttons.size(), 1024);

    for (int step : { 512, 999, 3 })
    {
        model.setCurrentStep (step);
        EXPECT_TRUE (sequencer.getViewport().getViewArea().contains (buttons[step]->getBounds()))
            << step << " at " << buttons[step]->getX() << ", seen from " << sequencer.getViewport().getViewPositionX();
    }
}

TEST (SequencerWithADocument, TheBarWorksPromptlyOnAStepCountFarBeyondTheLimit)
{
    BarOnADocument bar ("30000000");
    auto& model = bar.model;
    auto& sequencer = bar.sequencer;

    // Drag step 1 onto step 2 and rest: the fan and the copy go round the 1024 steps shown.
    auto& stepper = sequencer.getStepper();
    auto& source = *stepper.getButtons()[0];
    auto& target = *stepper.getButtons()[1];
    const auto down = source.getLocalBounds().getCentre().toFloat();
    const auto over = source.getLocalPoint (&target, target.getLocalBounds().getCentre().toFloat());
    source.mouseDown (makeMouseEvent (source, down));
    source.mouseDrag (makeMouseEvent (source, over, down));
    stepper.timerCallback();
    EXPECT_EQ (sequencer.getCopyGuide().getArrows().size(), 1023);
    source.mouseUp (makeMouseEvent (source, over, down));
    drainMessages();

    EXPECT_EQ (model.getStepSlices (0, 1023), SliceIdList ({ 1 }));
    EXPECT_TRUE (model.getStepSlices (0, 1024).isEmpty());

    for (auto* button : { &sequencer.getAddStepButton(), &sequencer.getRemoveStepButton() })
    {
        button->triggerClick();
        drainMessages();
    }

    for (int tick = 0; tick < 5; ++tick)
        sequencer.timerCallback();

    EXPECT_EQ (model.getCurrentStep(), 6);
    EXPECT_EQ (sequencer.getStepCountEditor().getLastText(), "30000001");
}

namespace
{
    // One mouse event through the window, as the mouse would send it, at the
    // target's centre unless given a point of it; nothing posted is delivered.
    void sendMouse (juce::Component& target, bool down, std::optional<juce::Point<int>> at = {})
    {
        auto* peer = target.getPeer();
        ASSERT_NE (peer, nullptr);
        const auto position = peer->getComponent().getLocalPoint (&target, at.value_or (target.getLocalBounds().getCentre())).toFloat();
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position,
                                down ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys(),
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
    }

    // The same, then whatever it posted.
    void mouseAt (juce::Component& target, bool down, std::optional<juce::Point<int>> at = {})
    {
        sendMouse (target, down, at);
        drainMessages();
    }
}

namespace
{
// The bar in a window of its own, under a component that holds the keys as
// the editor does.
struct BarOnDesktop
{
    BarOnDesktop()
    {
        host.setWantsKeyboardFocus (true);
        host.setSize (1100, 300);
        host.addAndMakeVisible (sequencer);
        sequencer.setBounds (0, 150, 1000, 100);
        model.addListener (&sequencer);
        sequencer.stepChanged();
        host.addToDesktop (0);
        host.setVisible (true);
    }

    ~BarOnDesktop() { model.removeListener (&sequencer); }

    ScopedTempHome home;
    SequenceModel model;
    juce::Component host;
    Sequencer sequencer;
};
}

TEST (SequencerFocus, PressingAButtonEndsTheEditOfAFieldFirst)
{
    // Clicking elsewhere commits a field as Return does, on the bar's own
    // buttons too; the keys go back to the component that holds them.
    using FieldOf = FlatTextEditor& (*) (Sequencer&);
    using ButtonOf = SvgButton& (*) (Sequencer&);
    struct Case { const char* name; FieldOf field; const char* typed; ButtonOf button; int sequence, steps; const char* firstName; };
    const Case cases[] = {
        { "name, then next sequence", [] (Sequencer& s) -> FlatTextEditor& { return s.getNameEditor(); }, "Intro",
          [] (Sequencer& s) -> SvgButton& { return s.getNextSequenceButton(); }, 1, 16, "Intro" },
        { "step count, then add step", [] (Sequencer& s) -> FlatTextEditor& { return s.getStepCountEditor(); }, "32",
          [] (Sequencer& s) -> SvgButton& { return s.getAddStepButton(); }, 0, 33, "Sequence 1" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        BarOnDesktop bar;
        auto& model = bar.model;
        auto& host = bar.host;
        auto& sequencer = bar.sequencer;

        auto& field = c.field (sequencer);
        field.editor.grabKeyboardFocus();

        if (! field.editor.hasKeyboardFocus (false))
            GTEST_SKIP() << "this display gives no keyboard focus";

        for (auto ch : juce::String (c.typed))
            field.editor.keyPressed (juce::KeyPress ((int) ch, {}, ch));

        auto& button = c.button (sequencer);
        mouseAt (button, true);
        mouseAt (button, false);
        const bool focusKept = host.getPeer() != nullptr && host.getPeer()->isFocused();

        if (focusKept)
        {
            EXPECT_TRUE (host.hasKeyboardFocus (false));
            EXPECT_EQ (model.getCurrentSequence(), c.sequence);
            EXPECT_EQ (model.getLastStep() + 1, c.steps);
            model.setCurrentSequence (0);
            EXPECT_EQ (model.getSequenceName(), juce::String (c.firstName));
        }

        if (! focusKept)
            GTEST_SKIP() << "another window took the keyboard focus";
    }
}

TEST (SequencerFocus, AStepClickedRightAfterATypedCountIsTheOneThereAfterTheCommit)
{
    // The press takes the keys from the count field, whose commit rebuilds the
    // row (and may widen or scroll it) before the press reaches a step: the
    // step under the pointer after the commit becomes current, as after Return.
    // The row is 780 px wide, steps at least 40 px and at most 80.
    struct Case { const char* name; int steps, current; const char* typed; int clickX, expected; };
    const Case cases[] = {
        { "40 px steps stay 40 px",             30,  0, "31", 180,  4 },
        { "48 px steps become 78 px",           16,  0, "10", 216,  2 },   // 216 was step 4
        { "scrolled by 421 px, then by 613 px", 40, 20, "80", 400, 25 },   // 400 was step 20
        { "a step gone under the pointer",      16,  3, "5",  600,  3 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        BarOnDesktop bar;
        auto& model = bar.model;
        model.setLastStep (c.steps - 1);
        model.setCurrentStep (c.current);

        auto& field = bar.sequencer.getStepCountEditor();
        field.editor.grabKeyboardFocus();

        if (! field.editor.hasKeyboardFocus (false))
            GTEST_SKIP() << "this display gives no keyboard focus";

        for (auto ch : juce::String (c.typed))
            field.editor.keyPressed (juce::KeyPress ((int) ch, {}, ch));

        clickAt (bar.sequencer.getViewport(), { c.clickX, 40 });
        drainMessages();

        EXPECT_EQ (model.getLastStep() + 1, juce::String (c.typed).getIntValue());
        EXPECT_EQ (model.getCurrentStep(), c.expected);

        auto& row = bar.sequencer.getStepper().getButtons();

        for (int i = 0; i < row.size(); ++i)
            EXPECT_EQ (row[i]->getToggleState(), i == c.expected) << "step " << i + 1;
    }
}

TEST (SequencerOnDesktop, ARowRebuiltUnderADragEndsTheDrag)
{
    // The held step outlives its row, as JUCE sends it the rest of the drag:
    // no guide from it, and its release copies nothing.
    BarOnDesktop bar;
    auto& model = bar.model;
    model.setStepSlicesInCurrentSequence (2, { 1 });
    auto& stepper = bar.sequencer.getStepper();
    auto centreOf = [&stepper] (int step) { return stepper.getButtons()[step]->getBounds().getCentre(); };

    mouseAt (stepper, true, centreOf (2));
    mouseAt (stepper, true, centreOf (6));
    ASSERT_TRUE (bar.sequencer.getCopyGuide().isVisible());

    model.setLastStep (19);
    ASSERT_EQ (stepper.getButtons().size(), 20);
    mouseAt (stepper, true, centreOf (8));
    EXPECT_FALSE (bar.sequencer.getCopyGuide().isVisible());
    mouseAt (stepper, false, centreOf (8));

    for (int step = 0; step < 20; ++step)
        EXPECT_EQ (model.getStepSlices (0, step), step == 2 ? SliceIdList ({ 1 }) : SliceIdList()) << "step " << step + 1;
}

TEST (SequencerOnDesktop, AClickThatCameWithADropActsOnTheStepDroppedOn)
{
    // The drop's release and the next click arrive together, as a busy editor
    // gets them, and are handled before anything posted: the step dropped on
    // must already be current when the click lights a slice.
    BarOnDesktop bar;
    auto& model = bar.model;
    model.setStepSlicesInCurrentSequence (3, { 1 });
    model.setCurrentStep (3);
    auto& stepper = bar.sequencer.getStepper();
    auto centreOf = [&stepper] (int step) { return stepper.getButtons()[step]->getBounds().getCentre(); };

    // Lights slice 2 in the current step, as a click on a slice does.
    juce::TextButton slice;
    slice.onClick = [&model]
    {
        auto ids = model.getCurrentStepSlices();
        ids.add (2);
        model.setCurrentStepSlices (ids);
    };
    bar.host.addAndMakeVisible (slice);
    slice.setBounds (1000, 0, 100, 100);

    sendMouse (stepper, true, centreOf (3));
    sendMouse (stepper, true, centreOf (5));
    sendMouse (stepper, false, centreOf (5));
    sendMouse (slice, true);
    sendMouse (slice, false);
    drainMessages();

    EXPECT_EQ (model.getStepSlices (0, 3), SliceIdList ({ 1 }));
    EXPECT_EQ (model.getStepSlices (0, 5), SliceIdList ({ 1, 2 }));
    EXPECT_EQ (model.getCurrentStep(), 5);

    for (auto* button : stepper.getButtons())
        EXPECT_EQ (button->getToggleState(), button->getIndex() == 5) << "step " << button->getIndex() + 1;
}

TEST (SequencerFocus, AClickOnTheBarsBackgroundLeavesTheKeysWithTheEditor)
{
    // JUCE hands a click on a component that takes no keys to its first child
    // that does: here the name field, where Left and Right would then go.
    BarOnDesktop bar;
    bar.host.grabKeyboardFocus();

    if (! bar.host.hasKeyboardFocus (false))
        GTEST_SKIP() << "this display gives no keyboard focus";

    clickAt (bar.sequencer, { 4, 4 });
    drainMessages();

    EXPECT_TRUE (bar.host.hasKeyboardFocus (false));
    EXPECT_FALSE (bar.sequencer.getNameEditor().hasKeyboardFocus (true));
}

} // namespace trevix::test
