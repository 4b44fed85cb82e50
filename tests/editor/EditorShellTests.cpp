/*
 * Checks the editor window as a whole: its size and resize limits, the switch between the editor
 * and librarian pages, what firmware 2 hides, the status line, the part buttons and the overlays.
 * Apart from the tests of the opening size and of the status text, each builds an EditorRig, acts
 * on the processor, the editor or a button, and calls rig.poll where a posted click or the
 * editor's own refresh has to arrive before the checks. Expected heights come from a design 1280
 * wide and 794 high, or 1356 with the panel shown (1220 on firmware 2), scaled by the window's
 * width / 1280.
 */
#include "EditorRig.h"
#include "EditorTexts.h"
#include "StatusLine.h"
#include "ui/Radio.h"

#include <gtest/gtest.h>

TEST (EditorShell, TheWindowSizeFollowsThePanelTheFirmwareAndTheDisplay)
{
    struct Case
    {
        const char* what;
        bool advanced;
        // The height the display offers, or nullopt when there is no primary display to ask.
        std::optional<int> userArea;
        int width, height;
    };

    // At the default width of 1088 the scale is 1088 / 1280 = 0.85, so 794 becomes 675 and 1356
    // becomes 1153. A display height of 1040 shrinks the shown panel to 925 by 980 at the same
    // ratio. The smallest window is half the design, 640 by 397, even where the display is only
    // 300 high.
    const Case cases[] {
        { "panel hidden", false, 734, 1088, 675 },
        { "panel shown, display tall enough", true, 1212, 1088, 1153 },
        { "panel shown, display too low", true, 1040, 925, 980 },
        { "panel hidden, tiny display", false, 300, 640, 397 },
        { "no primary display", true, std::nullopt, 1088, 1153 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ProcessorRig processorRig;
        processorRig.processor.advancedShown = c.advanced;
        // The source is static, so it is set before the editor is built and cleared before the
        // next round. The lambda refers to the loop's c and must not be called after this round.
        EditorSizeRule::setUserAreaHeightSource ([&]
                                                 {
                                                     return c.userArea;
                                                 });
        SorvaneEditor editor (processorRig.processor);
        EXPECT_EQ (editor.getWidth(), c.width);
        EXPECT_EQ (editor.getHeight(), c.height);
        EditorSizeRule::setUserAreaHeightSource ({});
    }
}

TEST (EditorShell, AdvancedKeepsTheWidthAndTheHostsResizingKeepsTheRatio)
{
    EditorRig rig;
    rig.editor->setSize (1000, 620);
    // Kept as a reference because the click changes the button's text, and both clicks have to hit
    // the same button.
    auto& advanced = rig.button ("ADVANCED");

    // triggerClick only posts the click; nothing has changed until the poll lets the message
    // through.
    advanced.triggerClick();
    rig.poll (20);
    EXPECT_EQ (rig.editor->getBounds().getWidth(), 1000);
    // 1000 * 1356 / 1280 = 1059.4; with the panel hidden again, 1000 * 794 / 1280 = 620.3.
    EXPECT_EQ (rig.editor->getHeight(), 1059);
    EXPECT_EQ (advanced.getButtonText(), EditorTexts::hideAdvanced);
    EXPECT_TRUE (rig.advancedPanel().isVisible());
    EXPECT_TRUE (rig.processor.advancedShown.load());

    auto* constrainer = rig.editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 1280.0 / 1356.0);
    // The limits are half and one and a half times the design: 1356 gives 678 and 2034. Hiding the
    // panel has to renew them, so 794 then gives a minimum of 397, while the greatest width is
    // 1280 * 1.5 = 1920.
    EXPECT_EQ (constrainer->getMinimumHeight(), 678);
    EXPECT_EQ (constrainer->getMaximumHeight(), 2034);

    advanced.triggerClick();
    rig.poll (20);
    EXPECT_EQ (rig.editor->getHeight(), 620);
    EXPECT_EQ (advanced.getButtonText(), EditorTexts::advanced);
    EXPECT_FALSE (rig.advancedPanel().isVisible());
    EXPECT_EQ (constrainer->getMinimumHeight(), 397);
    EXPECT_EQ (constrainer->getMaximumWidth(), 1920);
}

TEST (EditorShell, AZeroWidthNeverCollapsesTheDesign)
{
    EditorRig rig;
    // A scale of 0 / 1280 would leave a transform without an inverse, which JUCE needs to map
    // positions into the components.
    rig.editor->setSize (0, 0);
    EXPECT_FALSE (rig.root().getTransform().isSingularity());

    // Asked to keep a width it doesn't have, the window takes its default.
    rig.editor->setAdvancedVisible (true, 0);
    EXPECT_EQ (rig.editor->getWidth(), 1088);
    EXPECT_EQ (rig.editor->getHeight(), 1153);
    EXPECT_FLOAT_EQ (rig.root().getTransform().mat00, 1088.0f / 1280.0f);
}

TEST (EditorShell, FirmwareTwoShowsWhatItHasAndTheShorterPanel)
{
    EditorRig rig;
    rig.editor->setAdvancedVisible (true, 1000);
    // Calls the handler directly, so the step page is already selected when the firmware drops to
    // 2.
    rig.stepTab()->onClick (3);

    // The first entries of the two lists trade places: one shows on firmware 3, the other on
    // firmware 2.
    auto fch = rig.fw3Widgets()[0], fcv = rig.fw2Widgets()[0];
    ASSERT_NE (dynamic_cast<ui::Radio*> (fch), nullptr);
    EXPECT_TRUE (fch->isVisible());
    EXPECT_FALSE (fcv->isVisible());

    // The editor isn't told of this change; it has to notice it during the poll.
    rig.processor.firmwareVersion = 2;
    rig.poll (100);

    EXPECT_FALSE (fch->isVisible());
    EXPECT_TRUE (fcv->isVisible());
    EXPECT_FALSE (rig.section ("Keyboard").isVisible());
    EXPECT_FALSE (rig.stepTab()->isVisible());
    EXPECT_TRUE (rig.lagTab()->selected) << "the step page can't stay shown";
    // 1000 * 1220 / 1280 = 953.1, the height of the shorter panel.
    EXPECT_EQ (rig.editor->getHeight(), 953);

    for (auto* component : rig.fw3Widgets())
        EXPECT_FALSE (component->isVisible());

    rig.processor.firmwareVersion = 3;
    rig.poll (100);
    EXPECT_TRUE (rig.section ("Keyboard").isVisible());
    EXPECT_EQ (rig.editor->getHeight(), 1059);
}

TEST (EditorShell, TheLibrarianPageKeepsTheHeaderAndReturningResizesForTheFirmware)
{
    EditorRig rig;
    rig.editor->setAdvancedVisible (true, 1000);

    rig.button ("LIBRARIAN").triggerClick();
    rig.poll (20);
    EXPECT_TRUE (rig.processor.isLibrarianShown());
    EXPECT_TRUE (rig.processor.library->isLibrarianShownAnywhere()) << "what the synth sends goes to the receive bank";
    EXPECT_TRUE (rig.librarian().isVisible());
    EXPECT_FALSE (rig.page().isVisible());
    EXPECT_FALSE (rig.button ("A").isVisible());
    EXPECT_FALSE (rig.button ("B").isVisible());
    EXPECT_TRUE (rig.statusLabel().isVisible());
    EXPECT_TRUE (rig.button ("SETUP").isVisible());

    // The firmware changes while the librarian is shown; the editor page comes back at its new height.
    rig.processor.firmwareVersion = 2;
    rig.poll (100);
    rig.button ("EDITOR").triggerClick();
    rig.poll (20);
    EXPECT_FALSE (rig.processor.isLibrarianShown());
    EXPECT_FALSE (rig.processor.library->isLibrarianShownAnywhere());
    EXPECT_TRUE (rig.page().isVisible());
    EXPECT_EQ (rig.editor->getHeight(), 953);

    // Closed on the librarian page, the window shows it no more.
    rig.button ("LIBRARIAN").triggerClick();
    rig.poll (20);
    // Destroying the editor has to clear both flags; the processor and its library live on in the
    // rig and are read afterwards.
    rig.editor.reset();
    EXPECT_FALSE (rig.processor.isLibrarianShown());
    EXPECT_FALSE (rig.processor.library->isLibrarianShownAnywhere());
}

TEST (EditorShell, ReturningToTheEditorPageKeepsAWindowTheUserMadeLarger)
{
    EditorRig rig (1040);
    rig.editor->setAdvancedVisible (true, 0);
    ASSERT_EQ (rig.editor->getWidth(), 925) << "the display limit";

    // The display limits the size the editor picks for itself. A larger size set afterwards has to
    // survive the trip to the librarian and back.
    rig.editor->setSize (1088, 1153);
    rig.button ("LIBRARIAN").triggerClick();
    // Both clicks are posted before the one poll, which delivers them in order.
    rig.button ("EDITOR").triggerClick();
    rig.poll (20);
    EXPECT_EQ (rig.editor->getBounds().getWidth(), 1088);
    EXPECT_EQ (rig.editor->getHeight(), 1153);
}

TEST (EditorShell, TheStatusLineNamesTheRouteTheChannelsAndTheLastMessage)
{
    struct Case
    {
        StatusLine line;
        const char* expected;
    };

    // Channels count from 0 in the struct and from 1 in the text, and the second is the next one
    // up, held at 16: 3 gives 4/5, 14 gives 15/16 and 15 gives 16/16. On route 0 an open USB port
    // only adds SysEx to the host output; on route 1 a closed port is reported as not found.
    const Case cases[] {
        { { 0, false, {}, 0, {} }, "Host MIDI output  |  ch 1/2" },
        { { 0, true, "MM2", 3, {} }, "Host MIDI output + USB SysEx  |  ch 4/5" },
        { { 1, true, "MicroMonsta 2", 15, "Fetch request sent" }, "USB: MicroMonsta 2  |  ch 16/16  |  Fetch request sent" },
        { { 1, false, {}, 14, {} }, "USB port not found  |  ch 15/16" },
    };

    for (auto& c : cases)
        EXPECT_EQ (c.line.text(), c.expected);
}

TEST (EditorShell, WithoutAWayToSendSysExSendAndFetchAreOff)
{
    EditorRig rig;
    EXPECT_TRUE (rig.button ("Send").isEnabled());

    // Route 1 without an open USB port leaves SysEx no way out. updateStatus is called directly,
    // so no poll is needed.
    rig.processor.midiRoute = 1;
    rig.editor->updateStatus();
    EXPECT_TRUE (rig.statusLabel().getText().startsWith (EditorTexts::usbPortNotFound));
    EXPECT_EQ (rig.statusLabel().getTooltip(), rig.statusLabel().getText());
    EXPECT_FALSE (rig.button ("Send").isEnabled());
    EXPECT_FALSE (rig.button ("Fetch").isEnabled());
}

TEST (EditorShell, PartButtonsSwitchWhatEveryControlShows)
{
    EditorRig rig;
    const auto cut = findParam ("cut");
    rig.processor.setParam (0, cut, 10);
    rig.processor.setParam (1, cut, 200);
    rig.processor.setPartName (1, "BEE");
    rig.poll (20);

    rig.button ("B").triggerClick();
    rig.poll (20);
    EXPECT_EQ (rig.processor.currentPart.load(), 1);
    EXPECT_TRUE (rig.button ("B").getToggleState());
    EXPECT_FALSE (rig.button ("A").getToggleState());
    EXPECT_EQ (rig.nameEditor().getText(), "BEE");
    // The page button takes the selected part's colour, so it has to change along with the part.
    EXPECT_EQ (rig.button ("EDITOR").findColour (juce::TextButton::buttonOnColourId), juce::Colour (Palette::partB));

    // The poll keeps controls current; the name is left to change messages.
    rig.processor.setPartName (1, "BOO");
    rig.poll (100);
    EXPECT_EQ (rig.nameEditor().getText(), "BOO");
}

TEST (EditorShell, TypedTextInTheNameFieldSurvivesRefreshesWhileItHasTheFocus)
{
    EditorRig rig;
    // Keyboard focus needs a real window, so the editor goes on the desktop first.
    rig.editor->addToDesktop (0);
    rig.editor->setVisible (true);
    rig.nameEditor().grabKeyboardFocus();
    rig.poll (50);

    if (! rig.nameEditor().hasKeyboardFocus (true))
        GTEST_SKIP() << "this display gives no window the focus";

    rig.nameEditor().setText ("TYPING", true);
    // Two refreshes try to replace the typed text: the part's name change, and then a full
    // refreshAll.
    rig.processor.setPartName (0, "OTHER");
    rig.poll (100);
    rig.editor->refreshAll();
    EXPECT_EQ (rig.nameEditor().getText(), "TYPING");
}

TEST (EditorShell, OverlaysCoverWhatTheWindowShowsAndCloseLaterOnlyWhileItIsOpen)
{
    EditorRig rig;
    rig.editor->setAdvancedVisible (true, 1000);

    rig.editor->openClipDialog ("lfo", 2);
    rig.editor->onSetupClicked();
    rig.editor->onAboutClicked();

    for (auto* overlay : { rig.clipOverlay(), rig.setupOverlay(), rig.aboutOverlay() })
    {
        ASSERT_NE (overlay, nullptr);
        EXPECT_EQ (overlay->getParentComponent(), &rig.root());
        // These are design coordinates: the overlays are children of the scaled root, so they
        // measure 1280 by 1356 although the window is 1000 wide.
        EXPECT_EQ (overlay->getBounds(), juce::Rectangle<int> (0, 0, 1280, 1356));
        EXPECT_TRUE (overlay->isVisible());
    }

    // JUCE draws the last child in front, so the overlay opened last has to be last here.
    EXPECT_EQ (rig.root().getChildren().getLast(), rig.aboutOverlay());

    // The close is asked for from inside the overlay's own handler: it happens after that handler returns.
    rig.overlayCloser ("clip")();
    EXPECT_NE (rig.clipOverlay(), nullptr);
    rig.poll (20);
    EXPECT_EQ (rig.clipOverlay(), nullptr);
    EXPECT_NE (rig.setupOverlay(), nullptr);

    // A close that arrives after the window has gone does nothing.
    rig.overlayCloser ("setup")();
    // The close is still pending when the editor is destroyed and comes due in the poll, so it
    // must not touch the window.
    rig.editor.reset();
    rig.poll (20);
}

TEST (EditorShell, OpenOverlaysFollowTheHeightTheWindowShows)
{
    // A display height of 2000 keeps the display limit out of play, and the 2 starts the rig on
    // firmware 2, hence 1220 below.
    EditorRig rig (2000, 2);
    rig.editor->setAdvancedVisible (true, 1000);
    rig.editor->onSetupClicked();
    rig.editor->onAboutClicked();

    const auto expectOverlaysHigh = [&] (int height)
    {
        for (auto* overlay : { rig.setupOverlay(), rig.aboutOverlay() })
            EXPECT_EQ (overlay->getBounds(), juce::Rectangle<int> (0, 0, 1280, height));
    };

    expectOverlaysHigh (1220);

    // Firmware 3 chosen in the Setup overlay brings the keyboard section, and the window grows for it.
    rig.processor.setFirmwareVersion (3);
    rig.poll (100);
    ASSERT_EQ (rig.editor->getHeight(), 1059);
    expectOverlaysHigh (1356);

    // The librarian page keeps the window as it is until the editor page comes back. The click arrives first: a
    // poll already on its way would see the firmware change on the editor page.
    rig.button ("LIBRARIAN").triggerClick();
    rig.poll (20);
    rig.processor.setFirmwareVersion (2);
    rig.poll (100);
    expectOverlaysHigh (1356);

    rig.button ("EDITOR").triggerClick();
    rig.poll (20);
    ASSERT_EQ (rig.editor->getHeight(), 953);
    expectOverlaysHigh (1220);
}
