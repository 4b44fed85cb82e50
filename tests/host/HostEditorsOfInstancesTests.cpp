#include "EditorWindow.h"
#include "HostTest.h"
#include "KeptEditorView.h"

// A host hands all its plug-in views one run loop, as JUCE's own hosting and Ardour do, and the plug-in's messages
// of every instance run on it while a view is open. An editor that closes, or an instance that goes, must leave
// them running for the others: the clicks of another editor, and the program the synth sends back.
namespace
{
    std::unique_ptr<TestHost> loadInstance()
    {
        juce::String error;
        auto instance = TestHost::load (error);
        EXPECT_NE (instance, nullptr) << error;
        return instance;
    }

    /** Hands the synth's answer to a fetch of part B, whose request went out, to an instance and lets messages
        run until its part B has taken it; part B's cutoff as the host then sees it. */
    float answerFetchOfPartB (TestHost& instance)
    {
        auto* cutoffB = instance.findParameter ("B Filter frequency");
        EXPECT_NE (cutoffB, nullptr);

        if (cutoffB == nullptr)
            return -1.0f;

        EXPECT_NE (cutoffB->getValue(), 0.0f) << "the answer must move the cutoff";

        juce::MidiBuffer answer;
        const auto dump = programDump (0);
        answer.addEvent (dump.data(), (int) dump.size(), 0);
        instance.runBlock (answer);
        pumpMessagesUntil ([cutoffB]
                           {
                               return cutoffB->getValue() == 0.0f;
                           });

        return cutoffB->getValue();
    }
} // namespace

TEST_F (HostTest, FetchFromTheEditorIsAnsweredAfterAnotherInstancesEditorClosed)
{
    auto other = loadInstance();
    ASSERT_NE (other, nullptr);

    OpenEditor window (host->plugin());
    OpenEditor otherWindow (other->plugin());
    ASSERT_NE (window.editor, nullptr);
    ASSERT_NE (otherWindow.editor, nullptr);
    otherWindow.close();
    pumpMessages (100);

    // The click on Fetch is handled too: the request is what this instance sends.
    window.fetchPartB();
    ASSERT_FALSE (firstOutput (*host).isEmpty()) << "the request";
    EXPECT_EQ (answerFetchOfPartB (*host), 0.0f);
}

TEST_F (HostTest, FetchFromTheEditorIsAnsweredAfterAnotherInstanceWasRemoved)
{
    auto other = loadInstance();
    ASSERT_NE (other, nullptr);

    OpenEditor window (host->plugin());
    auto otherWindow = std::make_unique<OpenEditor> (other->plugin());
    ASSERT_NE (otherWindow->editor, nullptr);
    otherWindow.reset();
    other.reset();
    pumpMessages (100);

    window.fetchPartB();
    ASSERT_FALSE (firstOutput (*host).isEmpty()) << "the request";
    EXPECT_EQ (answerFetchOfPartB (*host), 0.0f);
}

// Some hosts keep a plug-in's views after closing them, until the instance goes: with every view closed, nothing of
// the plug-in may wait for one to open again.
TEST_F (HostTest, FetchFromTheEditorIsAnsweredAfterEveryViewClosedInAHostThatKeepsThem)
{
    auto other = loadInstance();
    ASSERT_NE (other, nullptr);

    KeptEditorView view (host->plugin());
    ASSERT_TRUE (view.isOpen());
    clickFetchOfPartB ([&view] (int x, int y)
                       {
                           return view.designPoint (x, y);
                       });
    ASSERT_FALSE (firstOutput (*host).isEmpty()) << "the request, once the click has arrived";

    KeptEditorView otherView (other->plugin());
    ASSERT_TRUE (otherView.isOpen());
    otherView.close();
    view.close();
    pumpMessages (100);

    EXPECT_EQ (answerFetchOfPartB (*host), 0.0f);
}
