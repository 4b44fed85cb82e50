#include "FuzzSupport.h"
#include "Library.h"
#include "LibraryChanges.h"
#include "SettingsFile.h"

// The settings file every instance reads at start-up, damaged or hand-edited, and the same file appearing under a
// store that is already running (another process wrote it, or something damaged it). The first byte chooses what
// the rest is: the whole file (even), or the base-64 text of bank 1's current key and bank 2's older key (odd).
// The store must come up with whole messages in its banks, never lose the file's bytes, and write back what it
// holds.

namespace
{
    bool wholeFile (const std::uint8_t* data) { return (data[0] & 1) == 0; }

    void writeSettings (const juce::File& file, const std::uint8_t* data, size_t size)
    {
        if (wholeFile (data))
        {
            file.replaceWithData (data + 1, size - 1);
            return;
        }

        const auto text = fuzz::textFromBytes (data + 1, size - 1);
        writeSettingsFile (file, { { "bank0v3", text }, { "bank1data", text } });
    }

    void requireWhole (Library& library)
    {
        for (auto& bank : library.banks)
        {
            fuzz::require (bank.name.isNotEmpty(), "a bank has no name");

            for (auto& entry : bank.entries)
                fuzz::require (entry.data.front() == 0xF0 && entry.data.back() == 0xF7,
                               "a bank entry is not a whole program message");
        }

        fuzz::require (library.clipboards.slots().size() >= 14, "a section lost its clipboards");
    }

    /** Changes every bank and the clipboards, so that the change writes all of them. */
    void touch (Library& library)
    {
        for (int i = 0; i < (int) library.banks.size(); ++i)
            library.change (LibraryChanges::renameBank (i, library.banks[(size_t) i].name + "+"));

        library.change (LibraryChanges::renameClipSlot ("osc", 0, library.clipboardsFor ("osc")[0].name + "+"));
    }

    /** The store's thread has read the file (and written what it had to) when it returns. */
    void settle (Library& library)
    {
        fuzz::require (library.waitUntilSaved (10000), "the store did not settle with nobody holding the lock");
    }

    /** The store looked at the file again, as before an action, and shows what it found. */
    void lookAgain (Library& library)
    {
        bool looked = false;
        library.refreshFromFile ([&looked]
                                 {
                                     looked = true;
                                 });

        for (int i = 0; i < 10000 && ! looked; ++i)
        {
            fuzz::deliverPendingMessages();
            juce::Thread::sleep (1);
        }

        fuzz::require (looked, "the store did not look at the file");
    }

    bool sameBanks (const Library& a, const Library& b)
    {
        for (size_t i = 0; i < a.banks.size(); ++i)
        {
            auto& x = a.banks[i];
            auto& y = b.banks[i];

            if (x.name != y.name || x.entries.size() != y.entries.size())
                return false;

            for (size_t k = 0; k < x.entries.size(); ++k)
                if (x.entries[k].data != y.entries[k].data)
                    return false;
        }

        return true;
    }

    /** A file set aside, or mended, keeps its bytes beside the new one. */
    void requireKeptWhole (const juce::File& file, const std::uint8_t* data, size_t size)
    {
        juce::MemoryBlock bytes;
        const auto kept = file.getSiblingFile ("Sorvane-unreadable.settings");
        const auto original = file.getSiblingFile ("Sorvane-original.settings");
        fuzz::require ((kept.loadFileAsData (bytes) || original.loadFileAsData (bytes)) && bytes.matches (data + 1, size - 1),
                       "a file that couldn't be read as it was was not kept");
    }

    void saveAndReread (Library& library, const juce::File& file)
    {
        touch (library);
        settle (library);

        Library reread (file);
        settle (reread);
        fuzz::require (sameBanks (library, reread), "the banks read back differ from the banks saved");
        fuzz::require (reread.clipboardsToJson() == library.clipboardsToJson(),
                       "the clipboards read back differ from the clipboards saved");
    }

    void removeSettingsFiles (const juce::File& folder)
    {
        for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*.settings*"))
            file.deleteFile();
    }
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::startJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;

    const auto folder = fuzz::scratchFolder();
    const auto file = folder.getChildFile ("Sorvane.settings");

    removeSettingsFiles (folder);
    writeSettings (file, data, size);

    {
        Library library (file);
        settle (library);
        requireWhole (library);

        if (library.fileStatus.isNotEmpty() && wholeFile (data))
            requireKeptWhole (file, data, size);

        saveAndReread (library, file);
    }

    removeSettingsFiles (folder);

    {
        Library running (file);
        settle (running);
        writeSettings (file, data, size);
        lookAgain (running);
        requireWhole (running);
        saveAndReread (running, file);
    }

    fuzz::deliverPendingMessages();
    return 0;
}
