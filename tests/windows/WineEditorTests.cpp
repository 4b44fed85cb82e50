#include "HostTest.h"
#include "MessagePump.h"
#include "PluginWindow.h"

namespace
{
    constexpr int designWidth = 1280;

    /** A program dump from the synth for part A; with the route, modulation slot 1 sends LFO 1 to the cutoff. */
    std::vector<juce::uint8> programDump (bool withRoute)
    {
        std::vector<juce::uint8> message (216, 0);
        const juce::uint8 header[] { 0xf0, 0x00, 0x21, 0x22, 0x4d, 0x02, 0x01, 0x30 };
        std::copy (std::begin (header), std::end (header), message.begin());
        std::fill (message.begin() + 8, message.begin() + 16, (juce::uint8) 'F');

        if (withRoute)
        {
            message[85] = 18; // slot 1 source: LFO1
            message[86] = 13; // slot 1 destination: Cutoff
            message[109] = 1; // slot 1 amount, high and low 7 bits: 188, that is +60
            message[110] = 60;
        }

        message.back() = 0xf7;
        return message;
    }

    int differingPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
    {
        int count = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;

        return count;
    }

    /**
        The bounds of what was drawn over the header's background in an area of it. The background is a vertical
        gradient, so a pixel unlike the window's leftmost one on its row is ink.
    */
    juce::Rectangle<int> inkBounds (const juce::Image& image, juce::Rectangle<int> area)
    {
        juce::Rectangle<int> ink;

        for (int y = area.getY(); y < area.getBottom(); ++y)
        {
            const auto background = image.getPixelAt (0, y).getBrightness();

            for (int x = area.getX(); x < area.getRight(); ++x)
                if (std::abs (image.getPixelAt (x, y).getBrightness() - background) > 0.2f)
                    ink = ink.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : ink.getUnion ({ x, y, 1, 1 });
        }

        return ink;
    }

    /** Where the tests leave what the editor showed, for a person to compare with the Linux rendering. */
    void writePng (const juce::Image& image, const juce::String& name)
    {
        const juce::File folder (juce::CharPointer_UTF8 (SORVANE_RENDER_FOLDER));
        folder.createDirectory();
        const auto file = folder.getChildFile (name + ".png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
    }
} // namespace

/**
    Sorvane's editor in a host window on Wine's X11 display, as a DAW on Windows shows it: the plug-in's own
    window, with its GDI text, clicked and read back from the screen. Closing it must leave none of the plug-in's
    windows behind.
*/
class WineEditorTest : public HostTest
{
protected:
    void SetUp() override
    {
        HostTest::SetUp();

        if (HasFatalFailure())
            return;

        windowsBefore = countWindowsOfModule (moduleName());

        editor.reset (host->plugin().createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        editor->setTopLeftPosition (160, 120);
        editor->addToDesktop (0);
        editor->setVisible (true);
        pumpMessages (500);

        window = std::make_unique<PluginWindow> (*editor);
        ASSERT_TRUE (window->exists()) << "the plug-in made a window of its own in the host's";

        // The window opens where the virtual display's pointer starts, and a knob under it shows its value.
        window->movePointerAway();
    }

    void TearDown() override
    {
        window.reset();
        editor.reset();
        pumpMessages (100);
        EXPECT_EQ (countWindowsOfModule (moduleName()), windowsBefore) << "closing the editor leaves no window of the plug-in";
    }

    static juce::String moduleName() { return TestHost::bundle().getFileName(); }

    float scale() const { return (float) window->getLocalBounds().getWidth() / (float) designWidth; }

    juce::Point<int> designPoint (int x, int y) const
    {
        return juce::Point<float> ((float) x * scale(), (float) y * scale()).roundToInt();
    }

    juce::Rectangle<int> designArea (int x, int y, int width, int height) const
    {
        return juce::Rectangle<float> ((float) x, (float) y, (float) width, (float) height)
            .transformedBy (juce::AffineTransform::scale (scale()))
            .getSmallestIntegerContainer()
            .getIntersection (window->getLocalBounds());
    }

    /** Everything below the header, which the page switch and the overlays change and the pointer's hover doesn't. */
    juce::Rectangle<int> belowHeader() const { return window->getLocalBounds().withTrimmedTop (designArea (0, 0, 1, 53).getBottom()); }

    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<PluginWindow> window;
    int windowsBefore = 0;
};

TEST_F (WineEditorTest, DrawsItsTextSwitchesToTheLibrarianAndBackAndShowsTheSetupOverlay)
{
    EXPECT_EQ (window->getLocalBounds(), editor->getLocalBounds()) << "the plug-in's window fills the host's";
    EXPECT_EQ (window->getLocalBounds().getWidth(), 1088) << "the default width, on a display with room for it";

    const auto editorPage = window->capture();
    writePng (editorPage, "editor");

    // The title, "SORVANE" in bold, starts at the left edge of its box and sits centred on the header's buttons.
    const auto title = inkBounds (editorPage, designArea (0, 8, 134, 34));
    EXPECT_FALSE (title.isEmpty()) << "GDI drew the title";
    EXPECT_NEAR (title.getX(), designPoint (14, 0).x, 3);
    EXPECT_NEAR (title.getCentreY(), designPoint (0, 25).y, 3);
    EXPECT_GT (title.getWidth(), designPoint (60, 0).x) << "the whole word, not a glyph or an ellipsis";

    window->click (designPoint (998, 25)); // LIBRARIAN
    const auto librarianPage = window->capture();
    writePng (librarianPage, "librarian");
    EXPECT_GT (differingPixels (editorPage, librarianPage, belowHeader()), belowHeader().getWidth() * 20);

    window->click (designPoint (892, 25)); // EDITOR
    EXPECT_EQ (differingPixels (editorPage, window->capture(), belowHeader()), 0) << "the editor page comes back as it was";

    window->click (designPoint (1222, 25)); // SETUP
    const auto setup = window->capture();
    writePng (setup, "setup");
    EXPECT_GT (differingPixels (editorPage, setup, designArea (380, 162, 520, 470)), designArea (380, 162, 520, 470).getWidth() * 100)
        << "the Setup panel covers the middle of the page";

    // A press outside the panel closes it, once the message loop has run the overlay's asynchronous close.
    window->click (designPoint (640, 46));
    pumpMessages (100);
    EXPECT_EQ (differingPixels (editorPage, window->capture(), belowHeader()), 0) << "the overlay is gone";
}

TEST_F (WineEditorTest, AReceivedModulationRouteDrawsItsRingAroundTheCutoffKnob)
{
    const auto cutoffKnob = designArea (24, 334, 124, 140);

    // What a dump changes shows once the editor's and the ring overlay's timers have run, however late a busy
    // machine runs them: the window is read back until it shows the change, each control whole, since the timers
    // run on this thread between two reads.
    const auto receive = [this] (bool withRoute, std::initializer_list<juce::Rectangle<int>> areas)
    {
        const auto before = window->capture();
        juce::MidiBuffer midi;
        const auto dump = programDump (withRoute);
        midi.addEvent (dump.data(), (int) dump.size(), 0);
        host->runBlock (midi);

        auto shown = before;
        EXPECT_TRUE (pumpMessagesUntil ([&]
                                        {
                                            pumpMessages (40);
                                            shown = window->capture();
                                            return std::all_of (areas.begin(), areas.end(), [&] (auto area)
                                                                {
                                                                    return differingPixels (before, shown, area) > 0;
                                                                });
                                        }))
            << "the window never showed the dump";
        return shown;
    };

    // The same program twice, the second time with the route: only what draws the route may change. The first
    // sets every knob from the start's program, all of them at one poll of the editor; the second shows the ring,
    // and the route in the matrix's list.
    const auto withoutRoute = receive (false, { belowHeader() });
    const auto withRoute = receive (true, { cutoffKnob, designArea (940, 85, 320, 140) });
    writePng (withRoute, "ring");

    EXPECT_GT (differingPixels (withoutRoute, withRoute, cutoffKnob), 200) << "a ring around the cutoff knob";

    const auto resonanceKnob = designArea (52, 466, 66, 70);
    EXPECT_EQ (differingPixels (withoutRoute, withRoute, resonanceKnob), 0) << "and none around the knob below it";
}
