#include "FuzzSupport.h"
#include "KeptChanges.h"
#include "KeptFiles.h"
#include "Library.h"
#include "LibraryChanges.h"
#include "RandomPatch.h"
#include "SettingsFile.h"
#include "SorvaneProcessor.h"

#include <cstring>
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

    /** The settings file's bytes as they are, in the three forms JUCE writes, and in the forms earlier versions
        and other editors left: a value kept as an element, UTF-16, stray Latin-1 bytes. */
    void writeSettingsFileSeeds (const juce::File& folder, const juce::MemoryBlock& xml)
    {
        write (folder, "file.settings", xml);

        const auto values = parseSettings (xml.getData(), xml.getSize()).values;
        juce::MemoryOutputStream binary;
        binary.writeInt ((int) values.size());

        for (const auto& [key, value] : values)
        {
            binary.write (key.toRawUTF8(), key.getNumBytesAsUTF8() + 1);
            binary.write (value.toRawUTF8(), value.getNumBytesAsUTF8() + 1);
        }

        juce::MemoryBlock prop ("PROP", 4);
        prop.append (binary.getData(), binary.getDataSize());
        write (folder, "binary.settings", prop);

        juce::MemoryOutputStream compressed;
        compressed.write ("CPRP", 4);
        juce::GZIPCompressorOutputStream (compressed, 9).write (binary.getData(), binary.getDataSize());
        write (folder, "compressed.settings", compressed.getMemoryBlock());

        write (folder, "element-value.settings", bytesOf ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                                                          "  <VALUE name=\"bank0name\"><b size=\"2\">Pads &amp; <i/>strings</b></VALUE>\n"
                                                          "  <VALUE name=\"bank1name\" val=\"&#233;t&#233; &#1;\"/>\n</PROPERTIES>\n"));

        const auto text = juce::String::createStringFromData (xml.getData(), (int) xml.getSize());
        juce::MemoryOutputStream utf16;
        utf16.writeShort ((short) 0xfeff);

        for (auto p = text.getCharPointer(); ! p.isEmpty();)
            utf16.writeShort ((short) p.getAndAdvance());

        write (folder, "utf16.settings", utf16.getMemoryBlock());
        auto latin1 = bytesOf ("<PROPERTIES><VALUE name=\"bank0name\" val=\"Caf");
        const char* rest = "\xe9\"/></PROPERTIES>";
        latin1.append (rest, std::strlen (rest));
        write (folder, "latin1.settings", latin1);
    }

    /** Inputs too large to keep in the repository that once crashed or stalled the host: a settings file nested
        100,000 elements deep, and a compressed one that inflates to 256 MB. Written as whole files for both
        settings targets. */
    void writeLargeSettingsRegressions (const juce::File& settingsFolder, const juce::File& fileFolder)
    {
        juce::MemoryOutputStream deep;
        deep << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>";

        for (int i = 0; i < 100000; ++i)
            deep << "<VALUE>";

        juce::MemoryOutputStream bomb;
        bomb.write ("CPRP", 4);

        {
            juce::GZIPCompressorOutputStream zipped (bomb, 9);
            const juce::uint8 countAndKey[] { 1, 0, 0, 0, 'b', 'a', 'n', 'k', '0', 'n', 'a', 'm', 'e', 0 };
            zipped.write (countAndKey, sizeof (countAndKey));
            const juce::HeapBlock<char> flood (1 << 20, true);

            for (int i = 0; i < 256; ++i)
                zipped.write (flood, 1 << 20);
        }

        for (auto [name, block] : { std::pair { "regression-nested-100000-deep", deep.getMemoryBlock() },
                                    std::pair { "regression-inflates-to-256-MB", bomb.getMemoryBlock() } })
        {
            write (fileFolder, name, block);
            write (settingsFolder, name, withMode (0, block));
        }
    }

    void writeSettingsAndClipboardSeeds (const juce::File& settingsFolder, const juce::File& clipboardsFolder, const Bank& bank)
    {
        const auto file = fuzz::scratchFolder().getChildFile ("Seed.settings");
        Library library (file);
        library.waitUntilSaved (10000);

        write (clipboardsFolder, "default.json", bytesOf (library.clipboardsToJson()));

        library.change (LibraryChanges::appendFromFile (0, bank.entries, {}));
        library.change (LibraryChanges::appendFromFile (2, { bank.entries.back() }, {}));
        library.change (LibraryChanges::renameBank (1, "Pads"));
        library.change (LibraryChanges::storeClipSlot ("osc", 0, { 1, 2, 3, 64, 127 }));
        library.change (LibraryChanges::renameClipSlot ("osc", 0, "Saw stack"));
        library.change (LibraryChanges::storeClipSlot ("matrix", 7, { 21, 1, 136 }));
        library.change (LibraryChanges::renameClipSlot ("matrix", 7, "Wheel"));
        library.waitUntilSaved (10000);

        write (clipboardsFolder, "filled.json", bytesOf (library.clipboardsToJson()));
        // The one seed that isn't valid: the nesting that overflowed the stack of JUCE's reader, which recursed once
        // a level; made here rather than kept among the regressions as a file of 100 KB.
        write (clipboardsFolder, "deep.json", bytesOf (juce::String::repeatedString ("[", 100000)));

        juce::MemoryBlock whole;
        file.loadFileAsData (whole);
        write (settingsFolder, "file.settings", withMode (0, whole));
        writeSettingsFileSeeds (settingsFolder.getSiblingFile ("settings-file"), whole);
        writeLargeSettingsRegressions (settingsFolder, settingsFolder.getSiblingFile ("settings-file"));

        write (settingsFolder, "bank-text", withMode (1, bytesOf (bank.toSysEx (3).toBase64Encoding())));
        write (settingsFolder, "legacy-bank-text", withMode (1, bytesOf (bank.toSysEx (2).toBase64Encoding())));
    }

    /** One kept file of every kind of change (mode 0), and each change's text alone (mode 1); a kept file a start
        refused programs of, naming its bank file, made on a full first bank (mode 2). */
    void writeKeptChangeSeeds (const juce::File& folder, const Bank& bank)
    {
        const auto shown = bank.entries.front().data;
        LibraryContent content;
        content.banks[1] = bank;
        content.banks[1].entries[0].selected = true;

        const std::vector<LibraryChange> changes {
            LibraryChanges::appendFromFile (0, bank.entries, "Pads.MM2-BANK.syx"),
            LibraryChanges::renameBank (1, "Leads"),
            LibraryChanges::clearBank (2),
            LibraryChanges::sortBank (0, BankOrder::byCategory),
            LibraryChanges::renameProgram (0, 0, shown, "Renamed"),
            LibraryChanges::setProgramCategory (0, 1, shown, 3),
            LibraryChanges::dropSelection (content, 1, 2, 0, true),
            LibraryChanges::storeClipSlot ("osc", 0, { 1, 2, 3, 64, 127 }),
            LibraryChanges::renameClipSlot ("matrix", 7, "Wheel"),
            LibraryChanges::importClipboards (R"({"osc": [{"name": "Imported", "values": [1]}]})"),
            LibraryChanges::resetClipboards(),
            LibraryChanges::SetStoredValues { { { "bank0name", "Whole" }, { "clipboards", "{}" } } },
        };

        write (folder, "kept.settings", withMode (0, KeptChanges::fileBytes ({ KeptChanges::newId(), changes })));
        // One file of several a close kept, its order in its identity.
        write (folder, "kept-ordered.settings", withMode (0, KeptChanges::fileBytes ({ KeptChanges::newId (KeptChanges::orderOf (juce::Time ((juce::int64) 1700000000000), 2)), changes })));

        for (size_t i = 0; i < changes.size(); ++i)
            write (folder, "change-" + juce::String ((int) i) + ".json", withMode (1, bytesOf (KeptChanges::toJson (changes[i]))));

        KeptChanges::Kept refused { KeptChanges::newId (KeptChanges::orderOf (juce::Time ((juce::int64) 1700000000000), 0)),
                                    { changes[0], changes[1] } };
        refused.bankFiles.push_back ({ 0, 2, (juce::int64) bank.entries.size() * programSysExSize, 0x0123456789abcdefull });
        write (folder, "kept-refused.settings", withMode (2, KeptChanges::fileBytes (refused)));
    }

    /** The settings file's record of kept files made: identities of closes lately, long ago, ahead of the clock and
        of an earlier version, a word that is none, a repeat; and a record past its bound. Near the fuzzer's time. */
    void writeKeptRecordSeeds (const juce::File& folder)
    {
        const juce::Time now ((juce::int64) 1750000000000);
        const auto closedDaysAgo = [now] (double days, int file)
        {
            return KeptChanges::newId (KeptChanges::orderOf (now - juce::RelativeTime::days (days), file));
        };

        const auto lately = closedDaysAgo (1, 0);
        const juce::StringArray mixed { closedDaysAgo (400, 0), KeptChanges::newId(), lately, closedDaysAgo (1, 1), closedDaysAgo (-3650, 0), "notes", lately, closedDaysAgo (89, 2) };
        write (folder, "mixed.record", bytesOf (mixed.joinIntoString (" ")));

        juce::StringArray full;

        for (int i = 0; i < KeptFiles::maxRemembered + 300; ++i)
            full.add (closedDaysAgo (120.0 - i * 0.02, 0));

        write (folder, "past-its-bound.record", bytesOf (full.joinIntoString (" ")));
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
} // namespace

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
    writeKeptChangeSeeds (root.getChildFile ("kept"), bank);
    writeKeptRecordSeeds (root.getChildFile ("record"));
    writeStateSeeds (root.getChildFile ("state"), programs);

    fuzz::deliverPendingMessages();
    return 0;
}
