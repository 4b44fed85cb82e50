#include "HostTest.h"
#include "MessagePump.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace
{
    constexpr int designWidth = 1280;

    /** The window size the editor takes when it opens: 1088 wide with the advanced panel hidden, lowered so it
        fits the primary display's user area. */
    juce::Rectangle<int> expectedEditorSize()
    {
        auto width = 1088;
        const auto d = 794;

        if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        {
            const auto room = display->userArea.getHeight() - 60;

            if (width * d / designWidth > room)
                width = juce::jmax (640, designWidth * room / d);
        }

        return { width, (int) std::nearbyint ((double) width * d / designWidth) };
    }

    // A bare virtual display has no window manager, so some of JUCE's window requests (atoms it expects a manager
    // to own) come back as X errors; Xlib's default handler would end the process for them.
    int ignoreXError (Display*, XErrorEvent*)
    {
        return 0;
    }

    /** A real click of the pointer at a point of the screen, as the X server delivers one to any window. */
    void clickAt (juce::Point<int> screenPoint)
    {
        auto* display = XOpenDisplay (nullptr);
        ASSERT_NE (display, nullptr);
        XTestFakeMotionEvent (display, -1, screenPoint.x, screenPoint.y, 0);
        XTestFakeButtonEvent (display, 1, True, 0);
        XTestFakeButtonEvent (display, 1, False, 0);
        XCloseDisplay (display);
        pumpMessages (150);
    }

    std::vector<juce::uint8> programDump (juce::uint8 cutoffHigh)
    {
        std::vector<juce::uint8> message (216, 0);
        const juce::uint8 header[] { 0xf0, 0x00, 0x21, 0x22, 0x4d, 0x02, 0x02, 0x30 };
        std::copy (std::begin (header), std::end (header), message.begin());
        std::fill (message.begin() + 8, message.begin() + 16, (juce::uint8) 'F');
        message[51] = cutoffHigh; // the cutoff's high byte
        message.back() = 0xf7;
        return message;
    }

    /** The plug-in's editor in a window of its own on the desktop, as a DAW shows it. */
    struct OpenEditor
    {
        explicit OpenEditor (juce::AudioPluginInstance& plugin) : editor (plugin.createEditorIfNeeded())
        {
            if (editor == nullptr)
                return;

            // Both JUCE libraries of the process have opened the display by now and installed their handlers.
            juce::Desktop::getInstance().getDisplays();
            XSetErrorHandler (ignoreXError);

            // Away from the corner where other test windows of a shared display tend to open.
            editor->setTopLeftPosition (160, 120);
            editor->addToDesktop (0);
            editor->setVisible (true);
            pumpMessages (500);
        }

        ~OpenEditor()
        {
            if (editor != nullptr)
                editor->getAudioProcessor()->editorBeingDeleted (editor.get());
        }

        /** A point of the editor's design, on the screen, with the window brought to the front. */
        juce::Point<int> designPoint (int x, int y) const
        {
            editor->toFront (false);
            pumpMessages (50);

            const auto scale = (float) editor->getWidth() / (float) designWidth;
            return editor->localPointToGlobal (juce::Point<float> ((float) x * scale, (float) y * scale)).roundToInt();
        }

        std::unique_ptr<juce::AudioProcessorEditor> editor;
    };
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

    // Part B's button in the header, then the Program section's Fetch button (the page starts 52 down).
    clickAt (window.designPoint (812, 25));
    clickAt (window.designPoint (28 + 4 * 50 + 23, 52 + 38 + 13));

    const auto out = host->runBlock();
    ASSERT_EQ (out.getNumEvents(), 1);
    const auto event = *out.begin();
    const std::vector<juce::uint8> request { 0xf0, 0x00, 0x21, 0x22, 0x4d, 0x02, 0x42, 0xf7 };
    EXPECT_EQ (std::vector<juce::uint8> (event.data + 1, event.data + event.numBytes), request) << "the request for part B, framed once by the host side";

    juce::MidiBuffer answer;
    const auto dump = programDump (0);
    answer.addEvent (dump.data(), (int) dump.size(), 0);
    host->runBlock (answer);
    pumpMessages (200);

    EXPECT_EQ (cutoffB->getValue(), 0.0f);
    EXPECT_EQ (cutoffA->getValue(), partABefore);

    // The program came from the synth: nothing of it goes back.
    for (int block = 0; block < 4; ++block)
        EXPECT_TRUE (host->runBlock().isEmpty());
}
