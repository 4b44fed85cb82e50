#include "FuzzSupport.h"
#include "Library.h"
#include "SettingsFile.h"

// The settings file every instance reads at start-up, damaged or hand-edited. The first byte chooses what the rest
// is: the whole file (even), or the base-64 text of bank 1's current key and bank 2's older key (odd). The store
// must come up with whole messages in its banks and write back what it read.

namespace
{
    void writeSettings (const juce::File& file, const std::uint8_t* data, size_t size)
    {
        file.deleteFile();

        if ((data[0] & 1) == 0)
        {
            file.replaceWithData (data + 1, size - 1);
            return;
        }

        const auto text = fuzz::textFromBytes (data + 1, size - 1);
        auto properties = openSettingsFile (file);
        properties->setValue ("bank0v3", text);
        properties->setValue ("bank1data", text);
        properties->saveIfNeeded();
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
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::startJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;

    const auto file = fuzz::scratchFolder().getChildFile ("Sorvane.settings");
    writeSettings (file, data, size);

    {
        Library library (file);

        for (auto& bank : library.banks)
        {
            fuzz::require (bank.name.isNotEmpty(), "a bank has no name");

            for (auto& entry : bank.entries)
                fuzz::require (entry.data.front() == 0xF0 && entry.data.back() == 0xF7,
                               "a bank entry is not a whole program message");
        }

        fuzz::require (library.clipboards.size() >= 14, "a section lost its clipboards");

        library.saveBanks();

        const Library reread (file);
        fuzz::require (sameBanks (library, reread), "the banks read back differ from the banks saved");
    }

    fuzz::deliverPendingMessages();
    return 0;
}
