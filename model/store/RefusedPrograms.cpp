#include "RefusedPrograms.h"
#include "StoreFiles.h"
#include "StoreTexts.h"

#include <map>

namespace RefusedPrograms
{
    namespace
    {
        bool holdsExactly (const juce::File& file, const juce::MemoryBlock& bytes)
        {
            juce::MemoryBlock there;
            return file.getSize() == (juce::int64) bytes.getSize() && StoreFiles::read (file, bytes.getSize(), there) == StoreFiles::ReadResult::read && there == bytes;
        }
    } // namespace

    juce::String write (const juce::File& settings, const std::vector<Refused>& refused, std::vector<Written>& written)
    {
        std::map<int, std::vector<juce::uint8>> banks;

        for (const auto& one : refused)
            for (const auto& program : one.programs)
                banks[one.bank].insert (banks[one.bank].end(), program.begin(), program.end());

        for (const auto& [bank, programs] : banks)
        {
            const juce::MemoryBlock bytes (programs.data(), programs.size());
            // Named by the bank's number, never by its name: a file name is no place for what the user typed.
            const auto stem = settings.getFileNameWithoutExtension() + "-bank" + juce::String (bank + 1) + "-full";

            for (int number = 1;; ++number)
            {
                if (number > 1000)
                    return "no free name for the programs that didn't fit";

                const auto target = settings.getSiblingFile (stem + (number > 1 ? "(" + juce::String (number) + ")" : juce::String()) + ".MM2-BANK.syx");

                if (holdsExactly (target, bytes))
                {
                    written.push_back ({ bank, bytes.getSize() / programSysExSize, target, false });
                    break;
                }

                const auto result = StoreFiles::create (target, bytes.getData(), bytes.getSize());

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
