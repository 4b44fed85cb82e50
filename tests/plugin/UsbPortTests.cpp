/*
 * Checks how a stored port choice becomes an open USB MIDI port, first through resolveMidiPort
 * alone, then through a processor built over made-up device lists. The rig's devices log opens,
 * starts, stops and closes, so the tests can compare the order of calls as well as the result.
 * Ports change after construction through setUsbPorts or a restored state, and the log is cleared
 * before the step under test so that it holds that step alone.
 */
#include "ProcessorRig.h"

namespace
{
    // Keeps the order given, which the port rule depends on: the first matching synth wins.
    juce::Array<juce::MidiDeviceInfo> devices (std::initializer_list<std::pair<const char*, const char*>> namesAndIds)
    {
        juce::Array<juce::MidiDeviceInfo> list;
        for (auto& [name, id] : namesAndIds)
            list.add ({ name, id });
        return list;
    }
}

TEST (UsbPorts, PortRule)
{
    // A device that isn't the synth comes first, so taking simply the first device would give
    // "keys" and fail the automatic case.
    const auto present = devices ({ { "USB Keys", "keys" }, { "MICROMONSTA 2 port", "mm-a" }, { "MicroMonsta 2", "mm-b" } });

    struct Case { const char* stored; const char* expected; };

    const Case cases[] = {
        { "none",   "" },        // no port, even with the synth connected
        { "keys",   "keys" },    // a stored device that is present
        { "gone",   "mm-a" },    // unplugged: the first synth in the system's order, any capitals
        { "",       "mm-a" },    // automatic
        { "NONE",   "mm-a" },    // only the exact word turns the port off
    };

    for (auto& c : cases)
        EXPECT_EQ (resolveMidiPort (present, c.stored), juce::String (c.expected)) << "'" << c.stored << "'";

    // Automatic never falls back on another device: with no synth there is no port.
    EXPECT_EQ (resolveMidiPort (devices ({ { "USB Keys", "keys" } }), ""), "");
    EXPECT_EQ (resolveMidiPort (devices ({ { "MICROMONSTA", "caps" } }), ""), "caps");
}

TEST (UsbPorts, ConstructionFindsTheSynthAndGoesDirect)
{
    {
        ProcessorRig rig;
        EXPECT_EQ (rig.processor.midiRoute.load(), 0);
        EXPECT_FALSE (rig.processor.hasUsbOutput());
        EXPECT_EQ (rig.processor.getOutputPortName(), "");
    }
    {
        // The rig takes outputs first, then inputs.
        ProcessorRig rig ({}, devices ({ { "MicroMonsta 2", "in" } }));
        EXPECT_EQ (rig.processor.midiRoute.load(), 0) << "an input alone is no route to the synth";
    }
    {
        ProcessorRig rig (devices ({ { "MicroMonsta 2", "out" } }), devices ({ { "MicroMonsta 2", "in" } }));
        EXPECT_EQ (rig.processor.midiRoute.load(), 1);
        EXPECT_EQ (rig.processor.getOutputPortName(), "Port out");
        EXPECT_EQ (rig.devices->log, juce::StringArray ({ "open out out", "open in in", "start in in" }));
    }
}

TEST (UsbPorts, ReopeningStopsTheInputBeforeReleasingIt)
{
    ProcessorRig rig (devices ({ { "MicroMonsta 2", "out" } }), devices ({ { "MicroMonsta 2", "in" } }));
    auto& p = rig.processor;
    rig.devices->log.clear();

    p.setUsbPorts ("none", "");
    EXPECT_EQ (rig.devices->log, juce::StringArray ({ "stop in in", "close in in", "close out out", "open out out" }));
    // The choice is stored as given, "none", not as the empty identifier it resolves to.
    EXPECT_EQ (p.inputDeviceId.get(), "none");
    EXPECT_TRUE (p.hasUsbOutput());
    EXPECT_EQ (p.midiRoute.load(), 1) << "reopening leaves the route alone";

    rig.devices->log.clear();
    p.setUsbPorts ("", "none");
    // The input was already closed by the call before, so no stop or close of it comes first.
    EXPECT_EQ (rig.devices->log, juce::StringArray ({ "close out out", "open in in", "start in in" }));
    EXPECT_FALSE (p.hasUsbOutput());
}

TEST (UsbPorts, RestoringTheSameChoicesLeavesOpenPortsOpen)
{
    // "gone" and "" both resolve to the synth's output here, yet only "gone" reopens: equal
    // resolved ports alone don't keep them open.
    const struct Case { const char* what; const char* in; const char* out; bool reopens; } cases[] {
        { "automatic, both open",            "",     "",     false },
        { "no ports",                        "none", "none", false },
        { "devices by identifier",           "in",   "o2",   false },
        { "unplugged device stood in for",   "",     "gone", true },
        { "input off, output automatic",     "none", "",     false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ProcessorRig rig (devices ({ { "MicroMonsta 2", "out" }, { "Other", "o2" } }), devices ({ { "MicroMonsta 2", "in" } }));
        auto& p = rig.processor;
        p.setUsbPorts (c.in, c.out);

        juce::MemoryBlock state;
        p.getStateInformation (state);
        rig.devices->log.clear();

        // Repeated, so that a restore which upsets the next one shows too.
        for (int restore = 0; restore < 3; ++restore)
            p.setStateInformation (state.getData(), (int) state.getSize());

        EXPECT_EQ (rig.devices->log.isEmpty(), ! c.reopens) << rig.devices->log.joinIntoString (", ");
        EXPECT_EQ (p.hasUsbOutput(), juce::String (c.out) != "none");
    }

    // A state naming other ports than the open ones still opens what it names.
    ProcessorRig rig (devices ({ { "MicroMonsta 2", "out" } }), devices ({ { "MicroMonsta 2", "in" } }));
    juce::MemoryBlock state;
    rig.processor.setUsbPorts ("none", "");
    rig.processor.getStateInformation (state);
    // Opens the input again, so that the saved "none" differs from what is open and the restore
    // has something to close.
    rig.processor.setUsbPorts ("", "");
    rig.devices->log.clear();

    rig.processor.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_EQ (rig.devices->log, juce::StringArray ({ "stop in in", "close in in", "close out out", "open out out" }));
}
