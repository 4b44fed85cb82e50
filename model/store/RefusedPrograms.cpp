#include "RefusedPrograms.h"
#include "KeptChanges.h"
#include "StoreFiles.h"
#include "StoreTexts.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace RefusedPrograms
{
    namespace
    {
        /** The modification time a bank file written for a kept file's programs has from the moment it has its name:
            the kept file's close, with its place among that close's files and the bank below the millisecond. Equal
            programs refused for anything else are in files written at their own time, so a start that finds this
            time on a bank file knows it for the one an earlier start wrote for the same kept file and bank, and
            takes no other. 0 for this session's changes, which no later start makes again, and for an earlier
            version's kept file, which carries no close. */
        juce::int64 modifiedFor (juce::int64 keptOrder, int bank)
        {
            if (keptOrder <= 0)
                return 0;

            constexpr juce::int64 stepsPerMs = 10000; // of 100 ns, which every system's file times keep
            constexpr auto banks = (juce::int64) std::tuple_size_v<decltype (LibraryContent::banks)>;
            const auto closedMs = keptOrder / KeptChanges::maxFilesPerClose;
            const auto place = keptOrder % KeptChanges::maxFilesPerClose;
            return (closedMs * stepsPerMs + 1 + place * banks + bank) * 100;
        }

        bool writtenFor (const juce::File& file, juce::int64 modified, const juce::MemoryBlock& bytes)
        {
            const auto stamp = StoreFiles::stampOf (file);
            juce::MemoryBlock there;
            return modified != 0 && stamp.modified == StoreFiles::stampTimeOf (modified) && stamp.size == (juce::int64) bytes.getSize()
                   && StoreFiles::read (file, bytes.getSize(), there) == StoreFiles::ReadResult::read && there == bytes;
        }
    } // namespace

    juce::String write (const juce::File& settings, const std::vector<Refused>& refused, std::vector<Written>& written)
    {
        // This session's first, then each kept file's in the order they were kept; by bank within each.
        std::map<std::tuple<juce::int64, juce::String, int>, std::vector<juce::uint8>> files;

        for (const auto& one : refused)
        {
            auto& programs = files[{ one.keptOrder, one.keptId, one.bank }];

            for (const auto& program : one.programs)
                programs.insert (programs.end(), program.begin(), program.end());
        }

        for (const auto& [from, programs] : files)
        {
            const auto bank = std::get<2> (from);
            const auto modified = modifiedFor (std::get<0> (from), bank);
            const juce::MemoryBlock bytes (programs.data(), programs.size());
            // Named by the bank's number, never by its name: a file name is no place for what the user typed.
            const auto stem = settings.getFileNameWithoutExtension() + "-bank" + juce::String (bank + 1) + "-full";

            for (int number = 1;; ++number)
            {
                if (number > 1000)
                    return "no free name for the programs that didn't fit";

                const auto target = settings.getSiblingFile (stem + (number > 1 ? "(" + juce::String (number) + ")" : juce::String()) + ".MM2-BANK.syx");

                // Kept files of two closes in one millisecond give theirs one time: each takes the first of its own.
                const auto madeForAnother = std::any_of (written.begin(), written.end(), [&target] (const Written& one)
                                                         {
                                                             return one.file == target;
                                                         });

                if (! madeForAnother && writtenFor (target, modified, bytes))
                {
                    written.push_back ({ bank, bytes.getSize() / programSysExSize, target, false });
                    break;
                }

                const auto result = StoreFiles::create (target, bytes.getData(), bytes.getSize(), modified);

                if (result.wasWritten())
                {
                    written.push_back ({ bank, bytes.getSize() / programSysExSize, target });
                    break;
                }

                if (! result.targetExisted)
                    return result.failure;
            }
        }

        return {};
    }

    void remove (const std::vector<Written>& written)
    {
        for (const auto& one : written)
            if (one.madeNow)
                one.file.deleteFile();
    }

    juce::String told (const LibraryContent& content, const Written& written)
    {
        return StoreTexts::notAddedKeptIn (content.banks[(size_t) written.bank].name, written.programs, written.file.getFileName());
    }
} // namespace RefusedPrograms
