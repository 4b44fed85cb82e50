#include "FuzzSupport.h"
#include "Library.h"
#include "RandomPatch.h"
#include "SorvaneProcessor.h"

#include <iostream>

// Writes each fuzz target's starting corpus into a folder per target: valid inputs made by the code that writes
// them in the product, so the fuzzer begins inside the formats rather than at random bytes.

namespace
{
    void write (const juce::File& folder, const juce::String& name, const void* data, size_t size)
    {
        folder.createDirectory();
        folder.getChildFile (name).replaceWithData (data, size);
    }

    void write (const juce::File& folder, const juce::String& name, const juce::MemoryBlock& block)
    {
        write (folder, name, block.getData(), block.getSize());
    }

    juce::MemoryBlock bytesOf (const juce::String& text)
    {
        return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
    }

    /** The first byte of a settings seed says what follows: 0 the whole file, 1 a bank's base-64 text. */
    juce::MemoryBlock withMode (juce::uint8 mode, const juce::MemoryBlock& rest)
    {
        juce::MemoryBlock block (&mode, 1);
        block.append (rest.getData(), rest.getSize());
        return block;
    }

    std::vector<Program> somePrograms()
    {
        juce::Random random (8);
        std::vector<Program> programs { Program() };

        for (float amount : { 0.3f, 1.0f })
            programs.push_back (randomizeProgram (programs.back(), amount, random));

        programs.back().name = "Bass~Lead";
        return programs;
    }

    void writeProgramSeeds (const juce::File& folder, const std::vector<Program>& programs)
    {
        write (folder, "init-176.syx", initProgramSysEx.data(), initProgramSysEx.size());

        for (size_t i = 0; i < programs.size(); ++i)
        {
            const auto current = programs[i].toSysEx ((int) i - 1);
            const auto legacy = programs[i].toLegacySysEx ((int) i - 1);
            write (folder, "program-" + juce::String ((int) i) + "-216.syx", current.data(), current.size());
            write (folder, "program-" + juce::String ((int) i) + "-176.syx", legacy.data(), legacy.size());
        }
    }

    Bank bankOf (const std::vector<Program>& programs)
    {
        Bank bank;

        for (auto& program : programs)
            bank.entries.push_back ({ program.toSysEx (-1), false });

        return bank;
    }

    void writeBankSeeds (const juce::File& folder, const Bank& bank)
    {
        write (folder, "bank-216.syx", bank.toSysEx (3));
        write (folder, "bank-176.syx", bank.toSysEx (2));

        // Both layouts with stray bytes before, between and after, as the librarian's Load accepts.
        auto mixed = bank.toSysEx (3);
        const juce::uint8 stray[] { 0x00, 0xF0, 0x7F };
        mixed.insert (stray, sizeof (stray), 0);
        mixed.insert (stray, sizeof (stray), programSysExSize + 3);
        const auto legacy = bank.toSysEx (2);
        mixed.append (legacy.getData(), legacyProgramSysExSize);
        mixed.append (stray, sizeof (stray));
        write (folder, "bank-mixed.syx", mixed);
    }

    void writeSettingsAndClipboardSeeds (const juce::File& settingsFolder, const juce::File& clipboardsFolder,
                                         const Bank& bank)
    {
        const auto file = fuzz::scratchFolder().getChildFile ("Seed.settings");
        Library library (file);

        write (clipboardsFolder, "default.json", bytesOf (library.clipboardsToJson()));

        library.banks[0].entries = bank.entries;
        library.banks[2].entries = { bank.entries.back() };
        library.banks[1].name = "Pads";
        library.clipboardsFor ("osc")[0] = { "Saw stack", { 1, 2, 3, 64, 127 } };
        library.clipboardsFor ("matrix")[7] = { "Wheel", { 21, 1, 136 } };
        library.saveClipboards();
        library.saveBanks();

        write (clipboardsFolder, "filled.json", bytesOf (library.clipboardsToJson()));

        juce::MemoryBlock whole;
        file.loadFileAsData (whole);
        write (settingsFolder, "file.settings", withMode (0, whole));

        write (settingsFolder, "bank-text", withMode (1, bytesOf (bank.toSysEx (3).toBase64Encoding())));
        write (settingsFolder, "legacy-bank-text", withMode (1, bytesOf (bank.toSysEx (2).toBase64Encoding())));
    }

    juce::MemoryBlock stateOf (SorvaneProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    void writeStateSeeds (const juce::File& folder, const std::vector<Program>& programs)
    {
        SorvaneProcessor processor (fuzz::makeSilentSynthDevices());
        write (folder, "fresh.state", stateOf (processor));

        processor.loadProgram (0, programs[1], true);
        processor.loadProgram (1, programs[2], true);
        processor.currentPart = 1;
        processor.baseChannel = 14;
        processor.forwardToUsb = true;
        processor.pushOnLoad = false;
        processor.firmwareVersion = 2;
        processor.setUsbPorts ("none", "mm2-out");
        write (folder, "edited.state", stateOf (processor));

        // A state nested 100,000 deep ran JUCE's reader, which recurses per level, out of stack. It is written here
        // beside the seeds rather than kept among the regressions, where it would take 700 KB.
        std::string deep = "<Sorvane>";

        for (int i = 0; i < 100000; ++i)
            deep += "<a>";

        for (int i = 0; i < 100000; ++i)
            deep += "</a>";

        deep += "</Sorvane>";

        juce::MemoryOutputStream block;
        block.writeInt (0x21324356);
        block.writeInt ((int) deep.size());
        block.write (deep.data(), deep.size());
        block.writeByte (0);
        write (folder, "nested-100000-deep.regression", block.getMemoryBlock());
    }
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: sorvane_fuzz_seeds <folder>\n";
        return 2;
    }

    fuzz::startJuce();
    const juce::ScopedJuceInitialiser_GUI juce;

    const juce::File root (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const auto programs = somePrograms();
    const auto bank = bankOf (programs);

    writeProgramSeeds (root.getChildFile ("program"), programs);
    writeBankSeeds (root.getChildFile ("bank"), bank);
    writeSettingsAndClipboardSeeds (root.getChildFile ("settings"), root.getChildFile ("clipboards"), bank);
    writeStateSeeds (root.getChildFile ("state"), programs);

    fuzz::deliverPendingMessages();
    return 0;
}
