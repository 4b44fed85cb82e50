/*
 * Opens the plug-in's editor in a desktop window and checks its size, then a fetch from click to
 * result. The click makes the plug-in send a request, which the test takes from the host's output
 * blocks; the reply goes in with a later block, and the message loop runs until part B shows it.
 */
#include "EditorWindow.h"
#include "HostTest.h"

namespace
{
    /** The window size the editor takes when it opens: 1088 wide with the advanced panel hidden, lowered so it
        fits the primary display's user area. */
    juce::Rectangle<int> expectedEditorSize()
    {
        auto width = 1088;
        const auto d = 794;

        if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        {
            const auto room = display->userArea.getHeight() - 60;

            // With a user area 660 high, room is 600 and the height at 1088 would be 674, so the
            // width becomes 1280 * 600 / 794 = 967 and the height 600. The width never drops below
            // 640, even if the room is smaller still.
            if (width * d / editorDesignWidth > room)
                width = juce::jmax (640, editorDesignWidth * room / d);
        }

        return { width, (int) std::nearbyint ((double) width * d / editorDesignWidth) };
    }
} // namespace

TEST_F (HostTest, TheEditorIsSorvanesOwnAndSizedForTheDisplay)
{
    OpenEditor window (host->plugin());
    ASSERT_NE (window.editor, nullptr);
    EXPECT_EQ (window.editor->getLocalBounds(), expectedEditorSize());
}

TEST_F (HostTest, FetchFromTheEditorOnPartBAsksOnTheHostsOutputAndTheAnswerLandsInPartB)
{
    auto* cutoffA = host->findParameter ("A Filter frequency");
    auto* cutoffB = host->findParameter ("B Filter frequency");
    ASSERT_NE (cutoffA, nullptr);
    ASSERT_NE (cutoffB, nullptr);
    host->runBlock();
    const auto partABefore = cutoffA->getValue();

    OpenEditor window (host->plugin());
    ASSERT_NE (window.editor, nullptr);

    window.fetchPartB();

    const auto out = firstOutput (*host);
    ASSERT_EQ (out.getNumEvents(), 1);
    // The event points into the buffer's data, so out must stay alive while it is read.
    const auto event = *out.begin();
    const std::vector<juce::uint8> request { 0xf0, 0x00, 0x21, 0x22, 0x4d, 0x02, 0x42, 0xf7 };
    EXPECT_EQ (std::vector<juce::uint8> (event.data + 1, event.data + event.numBytes), request) << "the request for part B, framed once by the host side";

    juce::MidiBuffer answer;
    const auto dump = programDump (0);
    answer.addEvent (dump.data(), (int) dump.size(), 0);
    host->runBlock (answer);
    // The wait's outcome is not looked at, so the value is checked again after it.
    pumpMessagesUntil ([cutoffB]
                       {
                           return cutoffB->getValue() == 0.0f;
                       });

    EXPECT_EQ (cutoffB->getValue(), 0.0f);
    EXPECT_EQ (cutoffA->getValue(), partABefore);

    // The program came from the synth: nothing of it goes back.
    for (int block = 0; block < 4; ++block)
        EXPECT_TRUE (host->runBlock().isEmpty());
}
