/*
 * Checks how FlatTextEditor hands out commits and keyboard focus, and how it sizes its font. Each
 * focus test builds a Host on the desktop and grabs a field's focus. It then feeds keys either
 * straight to the inner editor or through the window's peer, and drains the posted messages. Last,
 * it compares the shown text, getLastText, the texts passed to onTextCommitted and where the focus
 * ended. Focus depends on the live display, so a test skips rather than fails when the display
 * refuses focus or another window takes it before the checks.
 */
#include "ui/FlatTextEditor.h"
#include "ui/Palette.h"
#include "GuiTestSupport.h"

namespace trevix::test
{

namespace
{
    // Stands for the main component: it holds the keys and takes the focus back.
    struct Host : public juce::Component
    {
        // The host accepts focus itself, so the fields have somewhere to return the keys. The two
        // fields sit one above the other inside its 200 by 100 area, so a click at the centre of
        // either lands on that field only.
        Host()
        {
            setWantsKeyboardFocus (true);
            addAndMakeVisible (field);
            addAndMakeVisible (other);
            field.setBounds (10, 10, 120, 30);
            other.setBounds (10, 50, 120, 30);
            setSize (200, 100);
        }

        // Putting the host on the desktop gives it a peer, which both focus grabs and
        // SKIP_IF_FOCUS_TAKEN need.
        void show()
        {
            addToDesktop (0);
            setVisible (true);
        }

        // Calls the editor's keyPressed directly, so no peer or hit test is involved. Nothing the
        // keys post is delivered until the caller drains messages.
        void type (FlatTextEditor& f, const juce::String& text)
        {
            for (auto c : text)
                f.editor.keyPressed (juce::KeyPress ((int) c, {}, c));
        }

        // Draining after the key lets the field's posted reaction, such as a commit or a focus
        // hand-off, run before the caller checks anything.
        void press (FlatTextEditor& f, int keyCode)
        {
            f.editor.keyPressed (juce::KeyPress (keyCode));
            drainMessages();
        }

        FlatTextEditor field { Palette::lightBlue, Palette::darkBlue };
        FlatTextEditor other { Palette::lightBlue, Palette::darkBlue };
    };

    // GUI tests run side by side on one display, and a window another test
    // opens can take the keyboard focus away halfway.
    #define SKIP_IF_FOCUS_TAKEN(host) \
        if ((host).getPeer() == nullptr || ! (host).getPeer()->isFocused()) \
            GTEST_SKIP() << "another window took the keyboard focus"

    // Returns false when the display did not give the editor the keys; every caller but two turns
    // that into a skip.
    bool grab (FlatTextEditor& f)
    {
        f.editor.grabKeyboardFocus();
        return f.editor.hasKeyboardFocus (false);
    }
}

TEST (FlatTextEditorFocus, CommitsOnlyConfirmedChanges)
{
    // One row per way an edit can end: the action on a field showing "3", then the editor text,
    // the last text and the commits the row expects.
    struct Case
    {
        const char* name;
        std::function<void (Host&)> act;
        const char* shown;
        const char* last;
        juce::StringArray committed;
    };

    // Only a confirmed edit reaches onTextCommitted. Return on unchanged text and Escape after
    // typing commit nothing, while Return or a focus move after typing "7" commit it once.
    const Case cases[] = {
        { "Return unchanged", [] (Host& h) { h.press (h.field, juce::KeyPress::returnKey); }, "3", "3", {} },
        { "typing, Escape", [] (Host& h)
          {
              h.type (h.field, "7");
              h.press (h.field, juce::KeyPress::escapeKey);
          }, "3", "3", {} },
        { "typing, Return", [] (Host& h)
          {
              h.type (h.field, "7");
              h.press (h.field, juce::KeyPress::returnKey);
          }, "7", "7", { "7" } },
        { "typing, focus elsewhere", [] (Host& h)
          {
              h.type (h.field, "7");
              // The host takes the keys, so the field loses focus as it would on a click
              // elsewhere.
              h.grabKeyboardFocus();
              drainMessages();
          }, "7", "7", { "7" } },
        { "refused inside the call", [] (Host& h)
          {
              // c.act runs after the loop installs its recording callback, so the wrapper keeps
              // that callback and "0" is still recorded. The setText inside the call then puts "3"
              // back, and the row expects the field to show and keep "3".
              h.field.onTextCommitted = [&h, previous = h.field.onTextCommitted] (const juce::String& t)
              {
                  previous (t);
                  h.field.setText ("3");
              };
              h.type (h.field, "0");
              h.press (h.field, juce::KeyPress::returnKey);
          }, "3", "3", { "0" } },
    };

    // Each row gets a fresh host, so focus and callbacks never carry from one row into the next.
    for (auto& c : cases)
    {
        Host host;
        host.show();
        // Set before the callback is installed, so the starting value is never recorded as a
        // commit.
        host.field.setText ("3");

        juce::StringArray committed;
        host.field.onTextCommitted = [&] (const juce::String& t) { committed.add (t); };

        if (! grab (host.field))
            GTEST_SKIP() << "this display gives no keyboard focus";

        c.act (host);
        // A second drain runs whatever the action's own reaction posted in turn.
        drainMessages();
        SKIP_IF_FOCUS_TAKEN (host);

        EXPECT_EQ (host.field.editor.getText(), c.shown) << c.name;
        EXPECT_EQ (host.field.getLastText(), c.last) << c.name;
        EXPECT_EQ (committed, c.committed) << c.name;
        // In every row the field ends without focus, its caret back at the start.
        EXPECT_FALSE (host.field.hasKeyboardFocus (true)) << c.name;
        EXPECT_EQ (host.field.editor.getCaretPosition(), 0) << c.name;
    }
}

TEST (FlatTextEditorFocus, AfterReturnTheHostHasTheKeysAndTheSetTargetWins)
{
    Host host;
    host.show();

    if (! grab (host.field))
        GTEST_SKIP() << "this display gives no keyboard focus";

    host.type (host.field, "5");
    // With no focus target set, Return gives the keys to the host, the parent that wants them.
    host.press (host.field, juce::KeyPress::returnKey);
    SKIP_IF_FOCUS_TAKEN (host);
    EXPECT_TRUE (host.hasKeyboardFocus (false));

    juce::Component target;
    target.setWantsKeyboardFocus (true);
    host.addAndMakeVisible (target);
    // Once a target is set, the next hand-off goes to it instead of the host; here Escape triggers
    // it.
    host.field.setFocusTarget (&target);

    ASSERT_TRUE (grab (host.field));
    host.press (host.field, juce::KeyPress::escapeKey);
    SKIP_IF_FOCUS_TAKEN (host);
    EXPECT_TRUE (target.hasKeyboardFocus (false));
}

TEST (FlatTextEditorFocus, SetTextLeavesAFieldInUseAloneUnlessItChanges)
{
    Host host;
    host.show();
    // "12" becomes the last text, the value the later setText calls are compared with.
    host.field.setText ("12");

    if (! grab (host.field))
        GTEST_SKIP() << "this display gives no keyboard focus";

    host.type (host.field, "45");
    const auto caret = host.field.editor.getCaretPosition();
    ASSERT_GT (caret, 0);

    // Same value as the last one: the field keeps the user's "45" and caret and stays focused.
    host.field.setText ("12");
    drainMessages();
    SKIP_IF_FOCUS_TAKEN (host);
    EXPECT_TRUE (host.field.editor.hasKeyboardFocus (false));
    EXPECT_EQ (host.field.editor.getText(), "45");
    EXPECT_EQ (host.field.editor.getCaretPosition(), caret);

    // A new value shown by the owner does pass the focus on.
    host.field.setText ("13");
    drainMessages();
    SKIP_IF_FOCUS_TAKEN (host);
    EXPECT_EQ (host.field.editor.getText(), "13");
    EXPECT_FALSE (host.field.hasKeyboardFocus (true));

    // And a field without the focus never takes it.
    host.other.setText ("99");
    EXPECT_FALSE (host.other.hasKeyboardFocus (true));
}

TEST (FlatTextEditorFocus, TwoFieldsCommittingByTurnsSettle)
{
    Host host;
    host.show();
    int commits = 0;
    // Both fields share one counter, so commits is the total over the whole sequence below.
    host.field.onTextCommitted = [&] (const juce::String&) { ++commits; };
    host.other.onTextCommitted = [&] (const juce::String&) { ++commits; };

    if (! grab (host.field))
        GTEST_SKIP() << "this display gives no keyboard focus";

    host.type (host.field, "1");
    // Moving the keys to the other field commits the first field's "1".
    ASSERT_TRUE (grab (host.other));
    drainMessages();
    host.type (host.other, "2");
    // Moving back commits the other field's "2"; the Return below commits "3", three in all.
    ASSERT_TRUE (grab (host.field));
    drainMessages();
    host.type (host.field, "3");
    host.press (host.field, juce::KeyPress::returnKey);

    // Several drains, so a focus hand-off that posts another one is also delivered before the
    // counts are read.
    for (int i = 0; i < 5; ++i)
        drainMessages();

    SKIP_IF_FOCUS_TAKEN (host);

    EXPECT_EQ (commits, 3);
    EXPECT_TRUE (host.hasKeyboardFocus (false));
    EXPECT_EQ (host.field.getLastText(), "3");
    EXPECT_EQ (host.other.getLastText(), "2");
}

TEST (FlatTextEditorFocus, AKeyOvertakenByAClickAwayAndBackLeavesTheFieldItsNewEdit)
{
    // Return or Escape, a click on another field, a click back and a digit
    // arrive together, as a busy editor gets them: the key's posted action
    // comes last, and must neither take the keys from the field clicked back
    // into nor commit its unfinished text.
    struct Case { const char* name; const char* typedBefore; int key; juce::StringArray committed; };
    const Case cases[] = {
        { "Return", "7", juce::KeyPress::returnKey, { "7", "28" } },
        { "Escape", "",  juce::KeyPress::escapeKey, { "28" } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Host host;
        host.show();
        juce::StringArray committed;
        host.field.onTextCommitted = [&] (const juce::String& t) { committed.add (t); };

        if (! grab (host.field))
            GTEST_SKIP() << "this display gives no keyboard focus";

        auto* peer = host.getPeer();
        // Keys go through the peer as a real keyboard's would, so each one reaches whichever
        // component has the focus at that moment.
        auto typeThroughWindow = [peer] (const juce::String& text)
        {
            for (auto ch : text)
                peer->handleKeyPress (juce::KeyPress ((int) ch, {}, ch));
        };

        typeThroughWindow (c.typedBefore);
        // Return or Escape posts its action here, and the clicks and the "2" are all handled
        // before the drain that delivers it.
        peer->handleKeyPress (juce::KeyPress (c.key));
        clickAt (host.other.editor, host.other.editor.getLocalBounds().getCentre());
        clickAt (host.field.editor, host.field.editor.getLocalBounds().getCentre());
        typeThroughWindow ("2");
        drainMessages();
        SKIP_IF_FOCUS_TAKEN (host);

        EXPECT_TRUE (host.field.editor.hasKeyboardFocus (false));
        EXPECT_EQ (host.field.editor.getText(), "2");

        typeThroughWindow ("8");
        // Typing "8" and Return commits "28". In the Return row the earlier "7" came from the
        // first Return, while Escape with nothing typed adds no commit.
        peer->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
        drainMessages();
        SKIP_IF_FOCUS_TAKEN (host);

        EXPECT_EQ (committed, c.committed);
        EXPECT_TRUE (host.hasKeyboardFocus (false));
    }
}

TEST (FlatTextEditor, FontFitsTheHeightAndShrinksForWideText)
{
    FlatTextEditor field (Palette::lightBlue, Palette::darkBlue);
    // setBounds alone fits the font; no parent or display is needed. The editor starts 24 pixels
    // tall at the top of the 30. For the long row of W it is expected 14 tall at y 7.
    field.setBounds (0, 0, 200, 30);

    EXPECT_NEAR (field.editor.getFont().getHeight(), 19.98f, 1e-4f);
    EXPECT_EQ (field.editor.getBounds(), juce::Rectangle<int> (0, 0, 200, 24));

    // Narrow enough at the first factor for the editor's width less half its height.
    field.setText ("100%");
    EXPECT_NEAR (field.editor.getFont().getHeight(), 19.98f, 1e-4f);

    field.setText (juce::String::repeatedString ("W", 200));
    // The expected height is the field's 30 pixels times a fixed factor, smaller than the height
    // used for short text.
    EXPECT_NEAR (field.editor.getFont().getHeight(), 30.0f * 0.39326634f, 1e-4f);
    EXPECT_EQ (field.editor.getBounds(), juce::Rectangle<int> (0, 7, 200, 14));

    // A text that needs one step down.
    auto font = field.editor.getFont().withHeight (19.98f);
    juce::String text;

    // Builds the longest run of W that fits 12 pixels less than the width at the first height. One
    // more W then cannot fit, which forces the next factor.
    while (font.getStringWidthFloat (text + "W") <= 200.0f - 12.0f)
        text << "W";

    field.setText (text + "W");
    EXPECT_NEAR (field.editor.getFont().getHeight(), 30.0f * 0.5994f, 1e-3f);

    // A zero-size field must still give the editor no negative width or height.
    field.setBounds (0, 0, 0, 0);
    EXPECT_GE (field.editor.getHeight(), 0);
    EXPECT_GE (field.editor.getWidth(), 0);
}

TEST (FlatTextEditorFocus, AClickElsewhereCommitsBeforeItsButtonActs)
{
    // Press and release arrive together, before any posted message.
    Host host;
    juce::TextButton button;
    button.setBounds (140, 10, 50, 30);
    // The button sits right of the field, inside the host, and is added before the host goes on
    // screen.
    host.addAndMakeVisible (button);
    host.show();

    juce::String committedWhenClicked;
    juce::String committed;
    host.field.onTextCommitted = [&] (const juce::String& text) { committed = text; };
    button.onClick = [&] { committedWhenClicked = committed; };

    // Here a refused focus fails the test instead of skipping it.
    ASSERT_TRUE (grab (host.field));
    host.type (host.field, "Intro");
    // clickAt delivers press and release at once, so onClick runs before any drain.
    // committedWhenClicked shows the commit had already happened at that point.
    trevix::test::clickAt (button, button.getLocalBounds().getCentre());
    SKIP_IF_FOCUS_TAKEN (host);

    EXPECT_EQ (committedWhenClicked, "Intro");
    // After draining, the commit is still "Intro", so no later message replaced it.
    drainMessages();
    EXPECT_EQ (committed, "Intro");
}
} // namespace trevix::test
