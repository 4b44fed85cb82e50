#include "ProcessorRig.h"

namespace
{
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
    EXPECT_EQ (p.inputDeviceId.get(), "none");
    EXPECT_TRUE (p.hasUsbOutput());
    EXPECT_EQ (p.midiRoute.load(), 1) << "reopening leaves the route alone";

    rig.devices->log.clear();
    p.setUsbPorts ("", "none");
    EXPECT_EQ (rig.devices->log, juce::StringArray ({ "close out out", "open in in", "start in in" }));
    EXPECT_FALSE (p.hasUsbOutput());
}
