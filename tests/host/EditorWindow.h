#pragma once

#include "MessagePump.h"
#include "TestHost.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <vector>

/** The editor's fixed design width, which its window scales. */
constexpr int editorDesignWidth = 1280;

// A bare virtual display has no window manager, so some of JUCE's window requests (atoms it expects a manager to
// own) come back as X errors; Xlib's default handler would end the process for them.
inline int ignoreXError (Display*, XErrorEvent*)
{
    return 0;
}

/** A real click of the pointer at a point of the screen, as the X server delivers one to any window. */
inline void clickAt (juce::Point<int> screenPoint)
{
    auto* display = XOpenDisplay (nullptr);
    ASSERT_NE (display, nullptr);
    XTestFakeMotionEvent (display, -1, screenPoint.x, screenPoint.y, 0);
    XTestFakeButtonEvent (display, 1, True, 0);
    XTestFakeButtonEvent (display, 1, False, 0);
    XCloseDisplay (display);
    pumpMessages (150);
}

/** A program dump from the synth for part B, named FFFFFFFF, with this high byte of the cutoff. */
inline std::vector<juce::uint8> programDump (juce::uint8 cutoffHigh)
{
    std::vector<juce::uint8> message (216, 0);
    const juce::uint8 header[] { 0xf0, 0x00, 0x21, 0x22, 0x4d, 0x02, 0x02, 0x30 };
    std::copy (std::begin (header), std::end (header), message.begin());
    std::fill (message.begin() + 8, message.begin() + 16, (juce::uint8) 'F');
    message[51] = cutoffHigh; // the cutoff's high byte
    message.back() = 0xf7;
    return message;
}

/** Part B's button in the header, then the Program section's Fetch button (the page starts 52 down), at the screen
    points that designPoint gives for points of the editor's design. */
template <typename DesignPoint>
void clickFetchOfPartB (DesignPoint&& designPoint)
{
    clickAt (designPoint (812, 25));
    clickAt (designPoint (28 + 4 * 50 + 23, 52 + 38 + 13));
}

/** Runs blocks, with the message loop between them, until one takes out something the plug-in sent, as the
    request it sends once it has handled a click on Fetch, however late a busy machine delivers the click; that
    block's output, or nothing. */
inline juce::MidiBuffer firstOutput (TestHost& host)
{
    juce::MidiBuffer out;
    pumpMessagesUntil ([&]
                       {
                           out = host.runBlock();
                           return ! out.isEmpty();
                       });
    return out;
}

/** The plug-in's editor in a window of its own on the desktop, as a DAW shows it; closed as a DAW closes it. */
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
        close();
    }

    void close()
    {
        if (editor != nullptr)
            editor->getAudioProcessor()->editorBeingDeleted (editor.get());

        editor.reset();
    }

    /** A point of the editor's design, on the screen, with the window brought to the front. */
    juce::Point<int> designPoint (int x, int y) const
    {
        editor->toFront (false);
        pumpMessages (50);

        const auto scale = (float) editor->getWidth() / (float) editorDesignWidth;
        return editor->localPointToGlobal (juce::Point<float> ((float) x * scale, (float) y * scale)).roundToInt();
    }

    void fetchPartB() const
    {
        clickFetchOfPartB ([this] (int x, int y)
                           {
                               return designPoint (x, y);
                           });
    }

    std::unique_ptr<juce::AudioProcessorEditor> editor;
};
