/*
 * Runs the Setup overlay against a test rig's processor and library, with file and message boxes
 * replaced by a fake that logs each request. Two tests call the static port-box helpers alone. The
 * others set the processor state the overlay should show, call open() to build it, then change
 * controls found by caption and read the result back from the processor, library or dialog log.
 * Reset, export and import finish only when the test calls answer() or choose().
 */
#include "OverlayTestSupport.h"

#include "FakeDialogs.h"
#include "LibraryEdit.h"
#include "MessagePump.h"
#include "StatusTexts.h"
#include "overlays/SetupDialog.h"

#include <gtest/gtest.h>

namespace
{
    // The first argument is the name shown in a box, the second the identifier that is stored:
    // "Other synth" on screen, "other" in the processor.
    const juce::Array<juce::MidiDeviceInfo> devices { juce::MidiDeviceInfo ("MicroMonsta 2", "mm2"), juce::MidiDeviceInfo ("Other synth", "other") };

    juce::String selectedText (const juce::ComboBox& box) { return box.getText(); }

    /** A Setup overlay at the size of an editor with the advanced panel hidden. */
    struct SetupFixture : ::testing::Test
    {
        void open()
        {
            dialog = std::make_unique<SetupDialog> (rig.processor, [this]
                                                    {
                                                        ++closes;
                                                    });
            dialog->setSize (1280, 794);
        }

        juce::ComboBox& box (const char* caption) { return boxTitled (*dialog, caption); }
        void press (const juce::String& text) { click (buttonNamed (*dialog, text)); }

        // Members are destroyed in reverse order, so the overlay goes before the fake dialogs and
        // the processor it was built on. Keep dialog declared after rig.
        OverlayRig rig { devices, devices };
        FakeDialogs dialogs;
        std::unique_ptr<SetupDialog> dialog;
        int closes = 0;
    };
} // namespace

TEST (SetupDialogPorts, BoxShowsTheStoredChoiceAndGivesBackWhatToStore)
{
    struct Case
    {
        juce::Array<juce::MidiDeviceInfo> devices;
        juce::String stored, shown, storedAgain;
    };

    // An identifier missing from the list shows as automatic, and reading the box back gives
    // automatic too, so "unplugged" does not survive a round trip. "none" is a choice of its own
    // and does.
    const Case cases[] {
        { devices, "none", SetupDialog::noPortText, "none" },
        { devices, "other", "Other synth", "other" },
        { devices, "unplugged", SetupDialog::autoPortText, "" },
        { devices, "", SetupDialog::autoPortText, "" },
        { {}, "mm2", SetupDialog::autoPortText, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("stored \"" + c.stored + "\", " + juce::String (c.devices.size()) + " devices");

        juce::ComboBox box;
        SetupDialog::fillPortBox (box, c.devices, c.stored);

        // Two fixed entries, automatic and none, come on top of the devices: two devices give four
        // items, an empty list still two.
        EXPECT_EQ (box.getNumItems(), 2 + c.devices.size());
        EXPECT_EQ (selectedText (box), c.shown);
        EXPECT_EQ (SetupDialog::selectedPortId (box, c.devices), c.storedAgain);
    }
}

TEST (SetupDialogPorts, SelectionOutsideTheDeviceListMeansAutomatic)
{
    juce::ComboBox box;
    SetupDialog::fillPortBox (box, devices, "other");

    // Id 0 is how a JUCE combo box says that nothing is selected. It must read as automatic and
    // not be turned into a device index.
    box.setSelectedId (0, juce::dontSendNotification);
    EXPECT_EQ (SetupDialog::selectedPortId (box, devices), "");

    // The box may hold more items than the list it is asked about.
    box.setSelectedId (4, juce::dontSendNotification);
    EXPECT_EQ (SetupDialog::selectedPortId (box, juce::Array<juce::MidiDeviceInfo> { devices[0] }), "");
}

// A change in the input box stores what both boxes show. The absent output device is therefore
// replaced only at that moment, while opening the overlay leaves the stored identifier alone.
TEST_F (SetupFixture, ChoosingOnePortStoresBothAndAnAbsentDeviceBecomesAutomatic)
{
    rig.processor.setUsbPorts ("mm2", "unplugged");
    open();

    EXPECT_EQ (box ("MIDI output port").getText(), SetupDialog::autoPortText);
    EXPECT_EQ (rig.processor.outputDeviceId.get(), "unplugged") << "showing a choice stores nothing";

    box ("MIDI input port").setSelectedId (2, juce::sendNotificationSync);

    EXPECT_EQ (rig.processor.inputDeviceId.get(), "none");
    EXPECT_EQ (rig.processor.outputDeviceId.get(), "");
}

TEST_F (SetupFixture, RouteEnablesForwardingOnlyForTheDirectPort)
{
    rig.processor.midiRoute = 0;
    rig.processor.forwardToUsb = true;
    open();

    auto& forward = buttonNamed<juce::ToggleButton> (*dialog, "Forward the track's notes to the USB port (Direct mode)");
    EXPECT_FALSE (forward.isEnabled());

    // Item ids are one above the stored route: id 2 stores 1, the direct port, and id 1 stores 0.
    box ("Send NRPN through").setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (rig.processor.midiRoute.load(), 1);
    EXPECT_TRUE (forward.isEnabled());

    box ("Send NRPN through").setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (rig.processor.midiRoute.load(), 0);
    EXPECT_FALSE (forward.isEnabled());
    EXPECT_TRUE (rig.processor.forwardToUsb.load()) << "disabling keeps the value";
}

TEST_F (SetupFixture, ChannelAndTogglesReachTheProcessor)
{
    // The forward toggle is enabled only on the direct route, so the route has to be set before
    // the overlay opens.
    rig.processor.midiRoute = 1;
    open();

    // Ids count from 1 and the stored channel from 0, so id 16 becomes 15.
    box ("MIDI base channel").setSelectedId (16, juce::sendNotificationSync);
    click (buttonNamed (*dialog, "Forward the track's notes to the USB port (Direct mode)"));
    click (buttonNamed (*dialog, "Send both parts to the synth when the project opens"));

    EXPECT_EQ (rig.processor.baseChannel.load(), 15);
    EXPECT_TRUE (rig.processor.forwardToUsb.load());
    EXPECT_FALSE (rig.processor.pushOnLoad.load());
}

TEST_F (SetupFixture, FirmwareChoiceSaysSoOnce)
{
    struct Counter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    } changes;

    rig.processor.changes.addChangeListener (&changes);
    open();

    box ("MM2 firmware").setSelectedId (2, juce::sendNotificationSync);
    pumpMessages();

    EXPECT_EQ (rig.processor.firmwareVersion.load(), 2);
    EXPECT_EQ (rig.processor.getStatusText(), StatusTexts::firmware (2));
    EXPECT_EQ (changes.count, 1);

    // The processor already runs generation 2: nothing more to say.
    rig.processor.setStatus ({});
    SetupDialog again (rig.processor, {});
    // A combo box notifies only when its id changes. Moving silently to 3 makes the return to 2 a
    // real change event, which must then be recognised as the generation already in use.
    boxTitled (again, "MM2 firmware").setSelectedId (3, juce::dontSendNotification);
    boxTitled (again, "MM2 firmware").setSelectedId (2, juce::sendNotificationSync);
    pumpMessages();

    EXPECT_EQ (rig.processor.getStatusText(), "");
    EXPECT_EQ (changes.count, 1);

    // The processor belongs to the fixture and outlives this local listener, so the listener has
    // to be removed before the test body ends.
    rig.processor.changes.removeChangeListener (&changes);
}

// Refusing leaves the values alone; OK empties them but keeps the entry's name. The overlay is
// gone before the second answer arrives, so the pending callback may use only objects that outlive
// it.
TEST_F (SetupFixture, ResetActsOnOkOnlyAndOutlivesTheOverlay)
{
    rig.store ("osc", 0, { "Entry 1", { 1, 2, 3, 4, 5 } });
    open();

    press ("Reset...");
    ASSERT_EQ (dialogs.log, juce::StringArray ({ "confirm (warning): " + SetupDialog::resetTitle + ": " + SetupDialog::resetQuestion }));
    dialogs.answer (false);
    EXPECT_EQ (rig.library().clipboardsFor ("osc")[0].values, (std::vector<int> { 1, 2, 3, 4, 5 }));

    press ("Reset...");
    dialog.reset(); // the editor closed while the box was up
    dialogs.answer (true);

    EXPECT_TRUE (rig.library().clipboardsFor ("osc")[0].values.empty());
    EXPECT_EQ (rig.library().clipboardsFor ("osc")[0].name, "Entry 1");
    EXPECT_EQ (rig.reread()->clipboardsToJson(), rig.library().clipboardsToJson()) << "the reset is saved";
}

TEST_F (SetupFixture, ExportThenImportBringsBackEverySlot)
{
    rig.store ("env", 2, { "Pluck", { 0, 40, 0, 12, 3 } });
    rig.store ("env", 7, { "Empty but named", {} });
    const auto exported = rig.library().clipboardsToJson();
    open();

    press ("Export...");
    EXPECT_EQ (dialogs.proposedFile.getFileName(), SetupDialog::exportFileName);
    const auto file = rig.folder.getChildFile ("backup.json");
    dialogs.choose (file);
    EXPECT_EQ (file.loadFileAsString(), exported);

    // Wipes the slots so that the import has something to restore, including slot 7, which has a
    // name but no values.
    edit (rig.library(), [] (LibraryContent& l)
          {
              l.clipboards.reset();
          });
    press ("Import...");
    dialogs.choose (file);

    EXPECT_EQ (rig.library().clipboardsToJson(), exported);
    EXPECT_EQ (rig.reread()->clipboardsToJson(), exported) << "the import is saved";
    EXPECT_EQ (dialogs.log, juce::StringArray ("save: " + SetupDialog::exportTitle + ": *.json", "open: " + SetupDialog::importTitle + ": *.json"));
}

TEST_F (SetupFixture, RefusedImportAndFailedExportAreReported)
{
    rig.store ("lfo", 0, { "Entry 1", { 1, 2, 3 } });
    const auto before = rig.library().clipboardsToJson();
    open();

    // An array is valid JSON, so the refusal has to come from checking the content, not from a
    // parse error.
    const auto notJson = rig.folder.getChildFile ("list.json");
    notJson.replaceWithText ("[1, 2, 3]");
    press ("Import...");
    dialogs.choose (notJson);

    EXPECT_EQ (rig.library().clipboardsToJson(), before);
    EXPECT_EQ (dialogs.log[1], "notify (warning): " + SetupDialog::importTitle + ": " + SetupDialog::notClipboardsFile + "list.json");

    const auto unwritable = rig.folder.getChildFile ("missing folder").getChildFile ("out.json");
    press ("Export...");
    dialogs.choose (unwritable);

    EXPECT_FALSE (unwritable.exists());
    // The log alternates request and warning: 0 open, 1 import warning, 2 save, 3 export warning.
    // The import text ends in the bare file name, the export text in the full path.
    EXPECT_EQ (dialogs.log[3], "notify (warning): " + SetupDialog::exportTitle + ": " + SetupDialog::couldNotWrite + unwritable.getFullPathName());
}
