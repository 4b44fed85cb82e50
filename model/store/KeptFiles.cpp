#include "KeptFiles.h"
#include "SettingsFile.h"
#include "StoreFiles.h"
#include "StoreTexts.h"

namespace KeptFiles
{
    juce::StringArray recordOf (const juce::String& value)
    {
        return juce::StringArray::fromTokens (value, " ", "");
    }

    Look look (const juce::File& settings, const juce::StringArray& record, bool takeIn)
    {
        Look look;
        auto stillRecorded = juce::StringArray();
        auto unsure = false;

        for (const auto& keptFile : KeptChanges::filesBeside (settings))
        {
            juce::MemoryBlock bytes;
            const auto read = StoreFiles::read (keptFile, maxSettingsBytes, bytes) == StoreFiles::ReadResult::read;
            auto kept = read ? KeptChanges::read (bytes.getData(), bytes.getSize()) : std::nullopt;

            if (kept && record.contains (kept->id))
            {
                // Its changes are in the file already; only its removal failed, or its process ended first.
                if (! keptFile.deleteFile())
                    stillRecorded.add (kept->id);
            }
            else if (! takeIn)
            {
                unsure = unsure || ! kept;
            }
            else if (kept)
            {
                look.toMake.push_back ({ keptFile, std::move (*kept) });
            }
            else
            {
                // Never skipped without a word, never half taken in: it goes aside where the user can find it.
                const auto aside = unusedSettingsSibling (settings, "-unreadable");
                const auto movedAside = keptFile.moveFileTo (aside);
                unsure = unsure || ! movedAside;
                look.said.add (StoreTexts::keptUnreadable ((movedAside ? aside : keptFile).getFileName()));
            }
        }

        // An entry goes once its kept file is gone; one that couldn't be read may be any of them.
        look.record = unsure ? record : stillRecorded;
        return look;
    }

    juce::StringArray idsOf (const std::vector<Found>& files)
    {
        juce::StringArray ids;

        for (const auto& keptFile : files)
            ids.add (keptFile.kept.id);

        return ids;
    }

    juce::String recordValue (juce::StringArray record, const std::vector<Found>& made)
    {
        for (const auto& keptFile : made)
            record.addIfNotAlreadyThere (keptFile.kept.id);

        return record.joinIntoString (" ");
    }

    void remove (const std::vector<Found>& made)
    {
        for (const auto& keptFile : made)
            keptFile.file.deleteFile();
    }

    void keep (const juce::File& settings, const std::vector<LibraryChange>& changes)
    {
        if (changes.empty())
            return;

        // What an earlier close kept is still in its own file, untouched.
        const auto bytes = KeptChanges::fileBytes ({ KeptChanges::newId(), changes });

        for (int attempt = 0; attempt < 100; ++attempt)
        {
            const auto result = StoreFiles::create (KeptChanges::unusedFileBeside (settings), bytes.getData(), bytes.getSize());

            if (! result.targetExisted)
                return;
        }
    }
} // namespace KeptFiles
