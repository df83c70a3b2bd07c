/*
 * Tests the DocumentTree functions against the value tree of a real DataManager, comparing what
 * they leave behind as single-line XML of the sequences subtree. Each test gets a fresh fixture: a
 * temporary home, a new document and its own UndoManager. Writes go through writeStep or a
 * StepWriter. Reads go through readStep, getSequenceTree, getStepTree, getLastStep and
 * getLastSequence, and pruneUnusedSequences is checked on its own table. Hand-written XML loaded
 * through loadSequences covers text-form attributes, duplicate indices and missing fields.
 */
#include "support/TestSupport.h"
#include "model/DataManager.h"
#include "model/DocumentTree.h"
#include "base/Identifiers.h"

namespace trevix::test
{

namespace ids = ModelIdentifiers;
using namespace DocumentTree;

namespace
{
    // Serialises without a header and on one line, so expected strings in the tests can be written
    // as exact literals with no formatting whitespace.
    juce::String toXml (const juce::ValueTree& tree)
    {
        return tree.createXml()->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    }

    // The temporary home is declared before the document, so it is constructed before the
    // DataManager and destroyed after it.
    struct DocumentTreeTest : public ::testing::Test
    {
        trevix::test::ScopedTempHome home;
        DataManager document;
        juce::UndoManager undo;

        // The tests read the sequences node only through this helper, so every comparison sees the
        // node the document holds at that moment.
        juce::ValueTree sequences()     { return document.getOrCreateChild (ids::sequences); }

        // Replaces the sequences subtree with text, as a document read back from its file holds it.
        void loadSequences (const juce::String& xml)
        {
            // Both edits pass a null undo manager, so loading test input leaves no entries in the
            // fixture's undo history.
            document.getTree().removeChild (sequences(), nullptr);
            document.getTree().appendChild (juce::ValueTree::fromXml (xml), nullptr);
        }
    };
}

TEST_F (DocumentTreeTest, AskingForTheLastSequenceLeavesAnEmptySequencesNode)
{
    // With no "last" attribute stored, the expected count is 15. The following line shows that the
    // lookup itself adds an empty sequences node to the tree.
    EXPECT_EQ (getLastSequence (document), 15);
    EXPECT_EQ (toXml (document.getTree()), "<Trevix version=\"3.2.2\"><sequences/></Trevix>");
}

TEST_F (DocumentTreeTest, StepWriteBuildsTheSkeletonInOrder)
{
    // Writing step 3 of sequence 0 is expected to create every level at once: sequences, a
    // sequence named "Sequence 1" (index plus one), steps with last 15, the step, and its slice.
    writeStep (document, 0, 3, { 42 }, &undo);
    EXPECT_EQ (toXml (sequences()),
               "<sequences last=\"15\"><sequence index=\"0\" name=\"Sequence 1\"><steps last=\"15\">"
               "<step index=\"3\"><slice uniqueId=\"42\"/></step></steps></sequence></sequences>");
}

TEST_F (DocumentTreeTest, StepWriteRaisesLastValues)
{
    struct Case { int sequence, step, stepsLast, sequencesLast; };
    // Each case is sequence, step, then the expected steps "last" and sequences "last". Step 20
    // raises the steps value to 20, while step 15 leaves the default of 15. Sequence 20 raises the
    // sequences value to 20, so these values are only ever raised above 15.
    const Case cases[] = { { 0, 20, 20, 15 }, { 0, 16, 16, 15 }, { 0, 15, 15, 15 }, { 20, 0, 15, 20 } };

    for (auto& c : cases)
    {
        // Resets to an empty sequences node so that one case's raised "last" values cannot leak
        // into the next.
        loadSequences ("<sequences/>");
        writeStep (document, c.sequence, c.step, { 1 }, &undo);
        auto sequence = getSequenceTree (document, c.sequence);
        EXPECT_EQ (getLastStep (sequence), c.stepsLast) << c.sequence << "/" << c.step;
        EXPECT_EQ (getLastSequence (document), c.sequencesLast) << c.sequence << "/" << c.step;
    }
}

TEST_F (DocumentTreeTest, RewritingAStepReplacesItsSlicesAndGoesThroughTheUndoManager)
{
    // Each write gets its own transaction, so one undo reverts exactly one write. The second undo
    // removes the whole sequence that the first write created.
    undo.beginNewTransaction ("Set Step");
    writeStep (document, 1, 2, { 5, 6, 6 }, &undo);
    undo.beginNewTransaction ("Set Step");
    writeStep (document, 1, 2, { 7 }, &undo);

    EXPECT_EQ (readStep (document, 1, 2), SliceIdList ({ 7 }));
    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (readStep (document, 1, 2), SliceIdList ({ 5, 6, 6 }));
    ASSERT_TRUE (undo.undo());
    EXPECT_FALSE (getSequenceTree (document, 1).isValid());

    ASSERT_TRUE (undo.redo());
    EXPECT_EQ (readStep (document, 1, 2), SliceIdList ({ 5, 6, 6 }));
    ASSERT_TRUE (undo.redo());
    EXPECT_EQ (readStep (document, 1, 2), SliceIdList ({ 7 }));
}

TEST_F (DocumentTreeTest, TheHistoryOfLargeStepsStaysAsShortAsItsLimitAllows)
{
    // Each write holds thousands of nodes: the history must count them and
    // keep no more than the least number of transactions, not everything.
    juce::UndoManager limited (30000, 30);
    SliceIdList large;

    for (int i = 0; i < 2000; ++i)
        large.add (i);

    for (int write = 0; write < 40; ++write)
    {
        limited.beginNewTransaction ("Set Step");
        // The step is write % 4, so steps 0 to 3 are rewritten in turn and each later write
        // replaces the slices of an earlier one.
        writeStep (document, 0, write % 4, large, &limited);
    }

    int undone = 0;

    while (limited.undo())
        ++undone;

    EXPECT_EQ (undone, 30);
}

TEST_F (DocumentTreeTest, LookupsReadTextAndTheLaterDuplicateWins)
{
    // Index "02" reads as 2 and comes after "2", so it is the one found. The uniqueId -9000000000
    // lies outside the int range, and the second step with index 1 replaces the first, including
    // that step's slice that has no uniqueId.
    loadSequences ("<sequences last=\"16\">"
                   "<sequence index=\"2\" name=\"first\"><steps last=\"3\"><step index=\"1\"><slice uniqueId=\"-9000000000\"/></step></steps></sequence>"
                   "<sequence index=\"02\" name=\"second\"><steps last=\"7\">"
                   "<step index=\"1\"><slice uniqueId=\"11\"/><slice/></step>"
                   "<step index=\"1\"><slice uniqueId=\"12\"/></step></steps></sequence>"
                   "<sequence name=\"no index\"/></sequences>");

    EXPECT_EQ (getLastSequence (document), 16);
    EXPECT_EQ (getSequenceTree (document, 2)[ids::name].toString(), "second");
    EXPECT_EQ (getLastStep (getSequenceTree (document, 2)), 7);
    EXPECT_EQ (readStep (document, 2, 1), SliceIdList ({ 12 }));
    EXPECT_EQ (getSequenceTree (document, -1)[ids::name].toString(), "no index"); // a missing index reads -1
    // Sequence 9 does not exist, so the lookup passes an invalid tree and the default 15 comes
    // back.
    EXPECT_EQ (getLastStep (getSequenceTree (document, 9)), 15);
    // An invalid parent gives an invalid step rather than failing.
    EXPECT_FALSE (getStepTree (juce::ValueTree(), 0).isValid());
}

TEST_F (DocumentTreeTest, PruneTable)
{
    struct Case { const char* before; const char* after; };
    const Case cases[] = {
        // empty step and a default sequence go; "last" of sequences stays
        { "<sequences last=\"20\"><sequence index=\"5\" name=\"Sequence 6\"><steps last=\"15\"><step index=\"0\"/></steps></sequence></sequences>",
          "<sequences last=\"20\"/>" },
        // a longer sequence survives with its empty steps node
        { "<sequences><sequence index=\"5\" name=\"Sequence 6\"><steps last=\"30\"><step index=\"30\"/></steps></sequence></sequences>",
          "<sequences><sequence index=\"5\" name=\"Sequence 6\"><steps last=\"30\"/></sequence></sequences>" },
        // a renamed sequence survives
        { "<sequences><sequence index=\"0\" name=\"Mine\"><steps last=\"15\"/></sequence></sequences>",
          "<sequences><sequence index=\"0\" name=\"Mine\"><steps last=\"15\"/></sequence></sequences>" },
        // steps past "last" go, the ones within stay
        { "<sequences><sequence index=\"0\" name=\"Sequence 1\"><steps last=\"7\">"
          "<step index=\"7\"><slice uniqueId=\"1\"/></step><step index=\"8\"><slice uniqueId=\"1\"/></step>"
          "<step index=\"31\"><slice uniqueId=\"1\"/></step></steps></sequence></sequences>",
          "<sequences><sequence index=\"0\" name=\"Sequence 1\"><steps last=\"7\"><step index=\"7\"><slice uniqueId=\"1\"/></step></steps></sequence></sequences>" },
        // "steps" without "last": never removed, every step above 0 goes
        { "<sequences><sequence index=\"0\" name=\"Sequence 1\"><steps><step index=\"0\"><slice/></step><step index=\"1\"><slice/></step></steps></sequence></sequences>",
          "<sequences><sequence index=\"0\" name=\"Sequence 1\"><steps><step index=\"0\"><slice/></step></steps></sequence></sequences>" },
        // missing index and name: the name is empty, not the default, so it stays
        { "<sequences><sequence><steps last=\"15\"/></sequence></sequences>",
          "<sequences><sequence><steps last=\"15\"/></sequence></sequences>" },
        // no "steps" child: last counts as 0, the sequence stays
        { "<sequences><sequence index=\"3\" name=\"Sequence 4\"/></sequences>",
          "<sequences><sequence index=\"3\" name=\"Sequence 4\"/></sequences>" },
        // an index at the end of int's range is compared without overflowing
        { "<sequences><sequence index=\"2147483647\" name=\"Sequence 2147483648\"><steps last=\"15\"/></sequence></sequences>",
          "<sequences/>" },
        // a default sequence goes with its grid and pattern
        { "<sequences><sequence index=\"1\" name=\"Sequence 2\"><steps last=\"15\"/><grid/><Pattern/></sequence>"
          "<sequence index=\"2\" name=\"Sequence 3\"><steps last=\"15\"/></sequence></sequences>",
          "<sequences/>" },
    };

    for (auto& c : cases)
    {
        // Each case replaces the whole sequences subtree, so no case depends on the result of the
        // one before it.
        loadSequences (c.before);
        pruneUnusedSequences (document);
        EXPECT_EQ (toXml (sequences()), c.after) << c.before;
    }
}

TEST_F (DocumentTreeTest, EmptyWriteToAFreshSequenceLeavesNothingAfterThePrune)
{
    // An empty write to step 0 of a fresh sequence builds only default structure, and the prune
    // removes all of it.
    writeStep (document, 5, 0, {}, &undo);
    pruneUnusedSequences (document);
    EXPECT_EQ (sequences().getNumChildren(), 0);

    // Step 30 raises steps "last" to 30, and that is enough for the sequence to survive the prune
    // even with no slices stored.
    writeStep (document, 5, 30, {}, &undo);
    pruneUnusedSequences (document);
    EXPECT_EQ (toXml (sequences()),
               "<sequences last=\"15\"><sequence index=\"5\" name=\"Sequence 6\"><steps last=\"30\"/></sequence></sequences>");
}

TEST_F (DocumentTreeTest, ASequenceWithoutStepsTakesNoSteps)
{
    // The sequence has no steps child, so the write is expected to add nothing and the read to
    // come back empty.
    loadSequences ("<sequences><sequence index=\"0\" name=\"x\"/></sequences>");
    writeStep (document, 0, 4, { 3 }, &undo);
    EXPECT_TRUE (readStep (document, 0, 4).isEmpty());
    EXPECT_EQ (getSequenceTree (document, 0).getNumChildren(), 0);
}

TEST_F (DocumentTreeTest, AStepWriterWritesWhatSingleWritesWould)
{
    // The start holds a duplicate step ("1" and "01") and an empty step 3. This covers how the
    // writer resolves existing children.
    const juce::String start = "<sequences last=\"16\"><sequence index=\"2\" name=\"s\"><steps last=\"3\">"
                               "<step index=\"1\"><slice uniqueId=\"11\"/></step>"
                               "<step index=\"01\"><slice uniqueId=\"12\"/></step>"
                               "<step index=\"3\"/></steps></sequence></sequences>";
    struct Write { int step; SliceIdList ids; };
    // The writes revisit step 0, go past "last" with step 20, and clear step 3 with an empty list.
    const Write writes[] = { { 0, { 1 } }, { 1, { 2, 3 } }, { 20, { 4 } }, { 0, { 5 } }, { 3, {} } };

    auto run = [&] (int sequence, bool batched)
    {
        loadSequences (start);
        // The writer is built in both modes, so any effect its construction has on the tree is the
        // same on both sides of the comparison.
        DocumentTree::StepWriter writer (document, sequence);

        for (auto& w : writes)
        {
            if (batched)
                writer.write (w.step, w.ids, &undo);
            else
                writeStep (document, sequence, w.step, w.ids, &undo);
        }

        return toXml (sequences());
    };

    // Sequence 2 exists in the start text, while sequence 5 is created by the first write of each
    // run.
    for (int sequence : { 2, 5 })    // an existing sequence, and one the first write creates
        EXPECT_EQ (run (sequence, true), run (sequence, false)) << sequence;

    // This reads the tree left by the last run, sequence 5 unbatched. There the later write of { 5
    // } to step 0 replaced the earlier { 1 }.
    EXPECT_EQ (readStep (document, 5, 0), SliceIdList ({ 5 }));
}

} // namespace trevix::test
