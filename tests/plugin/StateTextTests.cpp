#include "ProcessorRig.h"

// A saved state whose text isn't valid UTF-8 can't be one of ours. JUCE 7's XML reader steps over the bytes a
// UTF-8 lead byte announces without looking at them, so such text took it past the end of the block or round in
// circles (found by fuzzing); the block is now ignored as a whole, like any other that isn't ours.

TEST (PluginState, TextThatIsNotUtf8ChangesNothing)
{
    ProcessorRig rig;
    auto& p = rig.processor;
    p.setPartName (0, "Keep");
    p.baseChannel = 3;

    // The reader would take the bytes after each lead byte for its sequence: the first three parse, wrongly; the
    // last, cut off after its lead byte, ran past the end of the block.
    const char* texts[] {
        "<Sorvane channel=\"9\"><A name=\"Caf\xe9" "ab\"/></Sorvane>",
        "<Sorvane channel=\"9\"><A name=\"\xf0\x9f" "abc\"/></Sorvane>",
        "<Sorvane channel=\"9\"><A name=\"Pads \xf8xyz\"/></Sorvane>",
        "<Sorvane channel=\"9\"><A name=\"Pads \xf0",
    };

    for (const std::string text : texts)
    {
        SCOPED_TRACE (text);

        juce::MemoryOutputStream block;
        block.writeInt (0x21324356);
        block.writeInt ((int) text.size());
        block.write (text.data(), text.size());
        block.writeByte (0);

        p.setStateInformation (block.getData(), (int) block.getDataSize());
        EXPECT_EQ (p.getPartName (0), "Keep");
        EXPECT_EQ (p.baseChannel.load(), 3);
    }
}
