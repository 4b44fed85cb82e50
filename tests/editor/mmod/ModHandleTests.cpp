/*
 * Checks what a modulation handle does under the mouse: hovering highlights its source on the ring
 * overlay, and dragging starts a drag that carries the source's number. Drags go to a recorder put
 * in place of the global drag starter, so no real drag begins.
 */
#include "ModViewSupport.h"
#include "mmod/ModHandle.h"
#include "ui/DragDescriptions.h"

#include <gtest/gtest.h>

namespace
{
    struct DragHost : juce::Component,
                      juce::DragAndDropContainer
    {
    };

    /** Records the drags widgets start, in place of the framework's, while it lives. */
    struct DragRecorder
    {
        // Keeps the current starter before replacing it, and the destructor puts it back. The new
        // one captures this, so the recorder must outlive any drag started through it.
        DragRecorder()
            : saved (ui::dragStarter())
        {
            ui::dragStarter() = [this] (const ui::DragStart& drag)
            {
                drags.push_back ({ drag.description, drag.source, drag.image.getImage().getBounds() });
            };
        }

        ~DragRecorder() { ui::dragStarter() = saved; }

        struct Drag
        {
            juce::String description;
            // A plain pointer, only compared with the handle's address while the handle lives.
            juce::Component* source;
            juce::Rectangle<int> imageBounds;
        };

        ui::DragStarter saved;
        std::vector<Drag> drags;
    };
} // namespace

TEST (ModHandle, HoverSetsAndClearsTheHighlightWhileTheOverlayLives)
{
    ProcessorRig rig;
    // Held by pointer so that it can be deleted before the handle, which keeps only a pointer that
    // turns null with it.
    auto overlay = std::make_unique<mmod::RingOverlay> (rig.processor);
    mmod::ModHandle handle (5, "Wheel");
    handle.overlay = overlay.get();

    handle.mouseEnter (mouseEvent (handle, { 3.0f, 3.0f }, noButtons));
    EXPECT_EQ (overlay->getHighlightedSource(), std::optional<int> (5));
    handle.mouseExit (mouseEvent (handle, { 3.0f, 3.0f }, noButtons));
    EXPECT_EQ (overlay->getHighlightedSource(), std::nullopt);

    // The editor deletes the overlay before the handles.
    overlay.reset();
    handle.mouseEnter (mouseEvent (handle, { 3.0f, 3.0f }, noButtons));
    handle.mouseExit (mouseEvent (handle, { 3.0f, 3.0f }, noButtons));
    EXPECT_EQ (handle.overlay.getComponent(), nullptr);
}

TEST (ModHandle, DragStartsFromFourPixelsWithTheSourceDescription)
{
    DragRecorder recorder;
    DragHost host;
    mmod::ModHandle handle (44, "Offset");
    host.setBounds (0, 0, 200, 100);
    handle.setBounds (10, 10, 58, 22);
    host.addAndMakeVisible (handle);

    // The distance is measured in a straight line: (2, 2) is about 2.8 px and starts nothing,
    // while (0, 4) is exactly 4 and does.
    const juce::Point<float> down { 20.0f, 10.0f };
    handle.mouseDrag (mouseEvent (handle, down + juce::Point<float> (2.0f, 2.0f), noButtons, down));
    EXPECT_TRUE (recorder.drags.empty());

    handle.mouseDrag (mouseEvent (handle, down + juce::Point<float> (0.0f, 4.0f), noButtons, down));
    ASSERT_EQ (recorder.drags.size(), 1u);
    EXPECT_EQ (recorder.drags[0].description, "mod:44");
    EXPECT_EQ (recorder.drags[0].source, &handle);

    // The drag image fits the label: the text's width in this font, rounded up, plus 20, at a
    // fixed height of 24.
    const juce::Font font (14.0f, juce::Font::bold);
    EXPECT_EQ (recorder.drags[0].imageBounds,
               juce::Rectangle<int> ((int) std::ceil (font.getStringWidthFloat ("Offset")) + 20, 24));
    EXPECT_EQ (handle.getTooltip(), "Drag onto a knob to modulate it with Offset");

    // Without a container there is nowhere to drag to.
    mmod::ModHandle loose (1, "Note");
    // 10 px is well past the threshold, so only the missing container can keep the count at one.
    loose.mouseDrag (mouseEvent (loose, down + juce::Point<float> (0.0f, 10.0f), noButtons, down));
    EXPECT_EQ (recorder.drags.size(), 1u);
}
