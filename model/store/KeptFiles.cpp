#include "KeptFiles.h"
#include "ReplacedChanges.h"
#include "SettingsFile.h"
#include "StoreFiles.h"
#include "StoreTexts.h"

#include <unordered_set>

namespace KeptFiles
{
    namespace
    {
        std::optional<KeptChanges::Kept> readKept (const juce::File& keptFile)
        {
            juce::MemoryBlock bytes;

            if (StoreFiles::read (keptFile, maxSettingsBytes, bytes) != StoreFiles::ReadResult::read)
                return std::nullopt;

            return KeptChanges::read (bytes.getData(), bytes.getSize());
        }

        /** Cut in order into pieces whose kept files a start reads. */
        std::vector<std::vector<LibraryChange>> partsOf (std::vector<LibraryChange> changes, size_t fileBytes)
        {
            if (changes.empty())
                return {};

            if (changes.size() == 1
                || (changes.size() <= KeptChanges::maxChangesPerFile && KeptChanges::fileBytes ({ {}, changes }).getSize() <= fileBytes))
                return { std::move (changes) };

            const auto half = changes.begin() + (std::ptrdiff_t) (changes.size() / 2);
            auto parts = partsOf ({ std::make_move_iterator (changes.begin()), std::make_move_iterator (half) }, fileBytes);

            for (auto& part : partsOf ({ std::make_move_iterator (half), std::make_move_iterator (changes.end()) }, fileBytes))
                parts.push_back (std::move (part));

            return parts;
        }

        /** Empty once the bytes are in a new kept file (created), else why not. */
        juce::String create (const juce::File& settings, const juce::MemoryBlock& bytes, juce::File& created)
        {
            for (int attempt = 0; attempt < 100; ++attempt)
            {
                created = KeptChanges::unusedFileBeside (settings);
                const auto result = StoreFiles::create (created, bytes.getData(), bytes.getSize());

                if (! result.targetExisted)
                    return result.failure;
            }

            return "no free name for a kept file";
        }
    } // namespace

    juce::StringArray recordOf (const juce::String& value)
    {
        // The latest are at the end: read from there, and a word too long to be an identity is never copied.
        const auto* text = value.toRawUTF8();
        auto* end = text + std::strlen (text);
        juce::StringArray latest;

        while (end > text && latest.size() < maxRecordRead)
        {
            auto* start = end;

            while (start > text && start[-1] != ' ')
                --start;

            if (start < end && end - start <= KeptChanges::maxIdLength)
                latest.add (juce::String::fromUTF8 (start, (int) (end - start)));

            end = start > text ? start - 1 : start;
        }

        std::reverse (latest.strings.begin(), latest.strings.end());
        return latest;
    }

    juce::StringArray remembered (const juce::StringArray& record, const juce::StringArray& there, juce::Time now)
    {
        const auto oldest = (now - juce::RelativeTime::days (rememberedDays)).toMilliseconds();
        const std::unordered_set<juce::String> present (there.begin(), there.end());
        std::unordered_set<juce::String> seen;
        juce::StringArray kept;
        int goneKept = 0;

        // The latest first: where a bound is reached, the older go.
        for (int i = record.size(); --i >= 0;)
        {
            const auto& entry = record[i];

            if (! KeptChanges::isId (entry) || ! seen.insert (entry).second)
                continue;

            const auto made = KeptChanges::believedOrder (KeptChanges::orderIn (entry), now) / KeptChanges::maxFilesPerClose;
            const auto lately = made >= oldest;

            if (present.count (entry) > 0)
            {
                kept.add (entry);
            }
            else if (goneKept < maxRemembered && (goneKept < rememberedLatest || lately))
            {
                kept.add (entry);
                ++goneKept;
            }
        }

        std::reverse (kept.strings.begin(), kept.strings.end());
        return kept;
    }

    Look look (const juce::File& settings, const juce::StringArray& record, bool takeIn)
    {
        Look look;
        auto stillRecorded = juce::StringArray();
        auto unsure = false;
        const auto now = juce::Time::getCurrentTime();
        const auto newestMs = (now + juce::RelativeTime::days (1)).toMilliseconds();

        // Each file is read alone first, for its identity and order: all of them at once could take far more
        // memory than one settings file.
        struct Waiting
        {
            juce::File file;
            juce::int64 order;
        };

        std::vector<Waiting> waiting;

        for (const auto& keptFile : KeptChanges::filesBeside (settings))
        {
            const auto kept = readKept (keptFile);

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
                // A file's time is anyone's to set: bounded as the identity's is before it is reckoned with.
                const auto modifiedMs = juce::jlimit ((juce::int64) 0, newestMs, keptFile.getLastModificationTime().toMilliseconds());
                const auto order = KeptChanges::believedOrder (kept->order, now);
                waiting.push_back ({ keptFile, order > 0 ? order : modifiedMs * KeptChanges::maxFilesPerClose });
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

        // In the order they were kept, as many as one settings file's worth of them; the rest at the next write.
        std::stable_sort (waiting.begin(), waiting.end(), [] (const Waiting& a, const Waiting& b)
                          {
                              return a.order < b.order;
                          });
        size_t taken = 0;

        for (const auto& next : waiting)
        {
            const auto size = (size_t) juce::jmax ((juce::int64) 0, next.file.getSize());

            if (! look.toMake.empty() && taken + size > maxSettingsBytes)
            {
                look.more = true;
                break;
            }

            auto kept = readKept (next.file);

            if (! kept)
                continue;

            // A copy a sync tool or a backup made holds changes already taken in: made once, and both files go. The
            // bank files it names are the first one's.
            if (idsOf (look.toMake).contains (kept->id))
            {
                kept->changes.clear();
                kept->bankFiles.clear();
            }

            taken += size;
            look.toMake.push_back ({ next.file, std::move (*kept) });
        }

        // One that couldn't be read may be any of them: none goes.
        if (unsure)
        {
            look.record = record;
            return look;
        }

        look.record = remembered (record, stillRecorded, now);

        // Those the record no longer remembers are gone too: a running store has no reason to look for them.
        for (const auto& entry : record)
            if (! stillRecorded.contains (entry))
                look.gone.add (entry);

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

    juce::String nameBankFiles (Found& found, std::vector<KeptChanges::BankFile> bankFiles)
    {
        auto kept = found.kept;
        kept.bankFiles = std::move (bankFiles);
        const auto bytes = KeptChanges::fileBytes (kept);
        const auto modified = found.file.getLastModificationTime();
        const auto result = StoreFiles::rewrite (found.file, bytes.getData(), bytes.getSize());

        if (! result.wasWritten())
            return result.failure;

        // Where the identity carries no order it can believe, the file's time stands in for it: as it was.
        found.file.setLastModificationTime (modified);

        found.kept.bankFiles = std::move (kept.bankFiles);
        return {};
    }

    juce::String keepForNextStart (const juce::File& settings, const LibraryChange& change, juce::File& keptIn)
    {
        const auto closed = juce::Time::getCurrentTime();
        return create (settings, KeptChanges::fileBytes ({ KeptChanges::newId (KeptChanges::orderOf (closed, 0)), { change } }), keptIn);
    }

    juce::String keep (const juce::File& settings, const std::vector<LibraryChange>& changes, size_t fileBytes)
    {
        // What an earlier close kept is still in its own file, untouched. A file of this close is never larger than
        // a start reads: what a later change replaced goes, and the rest is cut into as many files as it takes.
        const auto parts = partsOf (withoutReplaced (changes), juce::jmin (fileBytes, maxSettingsBytes));
        const auto closed = juce::Time::getCurrentTime();

        for (size_t part = 0; part < parts.size() && (juce::int64) part < KeptChanges::maxFilesPerClose; ++part)
        {
            const auto bytes = KeptChanges::fileBytes ({ KeptChanges::newId (KeptChanges::orderOf (closed, (int) part)), parts[part] });

            // Where the folder can't be written, nothing is kept, and nothing piles up.
            juce::File created;

            if (const auto why = create (settings, bytes, created); why.isNotEmpty())
                return why;
        }

        return {};
    }
} // namespace KeptFiles
