#include "RefusedPrograms.h"
#include "Fingerprint.h"
#include "StoreFiles.h"
#include "StoreTexts.h"

#include <algorithm>

namespace
{
    const juce::String bankFileSuffix (".MM2-BANK.syx");

    /** Tries to place a bank file this many times before the programs go elsewhere: each try found a file under
        the name it chose that the listing of the folder didn't show (another program's, or a case-insensitive
        match). */
    constexpr int createTries = 100;

    juce::MemoryBlock bytesOf (const std::vector<ProgramBytes>& programs)
    {
        juce::MemoryBlock bytes (programs.size() * (size_t) programSysExSize);

        for (size_t i = 0; i < programs.size(); ++i)
            bytes.copyFrom (programs[i].data(), (int) (i * (size_t) programSysExSize), (size_t) programSysExSize);

        return bytes;
    }

    /** What the file holds, when it holds a file of at most limit bytes. */
    std::optional<juce::MemoryBlock> contentOf (const juce::File& file, size_t limit)
    {
        juce::MemoryBlock bytes;

        if (StoreFiles::read (file, limit, bytes) != StoreFiles::ReadResult::read)
            return std::nullopt;

        return bytes;
    }

    KeptChanges::BankFile bankFileHolding (int bank, int number, const juce::MemoryBlock& bytes)
    {
        return { bank, number, (juce::int64) bytes.getSize(), fingerprintOf (bytes.getData(), bytes.getSize()) };
    }
} // namespace

RefusedPrograms::RefusedPrograms (const juce::File& settingsFile)
    : settings (settingsFile)
{
}

juce::String RefusedPrograms::stemOf (int bank) const
{
    // Named by the bank's number, never by its name: a file name is no place for what the user typed.
    return settings.getFileNameWithoutExtension() + "-bank" + juce::String (bank + 1) + "-full";
}

juce::File RefusedPrograms::bankFile (int bank, int number) const
{
    return settings.getSiblingFile (stemOf (bank) + (number > 1 ? "(" + juce::String (number) + ")" : juce::String()) + bankFileSuffix);
}

int RefusedPrograms::numberOf (int bank, const juce::String& fileName) const
{
    const auto stem = stemOf (bank);

    if (! fileName.startsWithIgnoreCase (stem) || ! fileName.endsWithIgnoreCase (bankFileSuffix))
        return 0;

    const auto middle = fileName.substring (stem.length(), fileName.length() - bankFileSuffix.length());

    if (middle.isEmpty())
        return 1;

    const auto digits = middle.substring (1, middle.length() - 1);
    const auto numbered = middle.startsWithChar ('(') && middle.endsWithChar (')') && digits.isNotEmpty() && digits.length() <= 9
                          && digits.containsOnly ("0123456789");
    return numbered ? digits.getIntValue() : 0;
}

int RefusedPrograms::freeNumber (int bank, Taken& taken) const
{
    // The folder is listed once a write: names are never run out of, however many files are there.
    auto [numbers, listedNow] = taken.try_emplace (bank);

    if (listedNow)
        for (const auto& there : settings.getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false, stemOf (bank) + "*"))
            if (const auto number = numberOf (bank, there.getFileName()); number > 0)
                numbers->second.insert (number);

    int number = 1;

    for (const auto used : numbers->second)
    {
        if (used > number)
            break;

        number = std::max (number, used + 1);
    }

    numbers->second.insert (number);
    return number;
}

//==============================================================================
juce::String RefusedPrograms::write (const std::vector<Refused>& refused, std::vector<KeptFiles::Found>& kept)
{
    written.clear();
    keptInstead.clear();

    // This session's first, then each kept file's in the order they were kept; by bank within each. Refusals of a
    // kept file the write doesn't make, were there any, are kept as this session's.
    const auto madeNow = [&kept] (const juce::String& id)
    {
        return std::any_of (kept.begin(), kept.end(), [&id] (const KeptFiles::Found& found)
                            {
                                return found.kept.id == id;
                            });
    };

    std::map<int, std::vector<ProgramBytes>> ofSession;
    std::map<std::pair<juce::int64, juce::String>, std::map<int, std::vector<ProgramBytes>>> ofKept;

    for (const auto& one : refused)
    {
        auto& programs = madeNow (one.keptId) ? ofKept[{ one.keptOrder, one.keptId }][one.bank] : ofSession[one.bank];
        programs.insert (programs.end(), one.programs.begin(), one.programs.end());
    }

    // What a start killed before the replace wrote for a kept file whose programs all fit now must go too.
    for (const auto& found : kept)
        if (! found.kept.bankFiles.empty())
            ofKept.try_emplace ({ found.kept.order, found.kept.id });

    Taken taken;

    for (const auto& [bank, programs] : ofSession)
        if (const auto why = writeSession (bank, programs, taken); why.isNotEmpty() && ! keepInstead (bank, programs, why))
            return why;

    for (const auto& [from, byBank] : ofKept)
    {
        auto& found = *std::find_if (kept.begin(), kept.end(), [&id = from.second] (const KeptFiles::Found& f)
                                     {
                                         return f.kept.id == id;
                                     });

        if (const auto why = writeKept (found, byBank, taken); why.isNotEmpty())
            return why;
    }

    return {};
}

juce::String RefusedPrograms::writeSession (int bank, const std::vector<ProgramBytes>& programs, Taken& taken)
{
    const auto added = bytesOf (programs);
    auto& file = growing[(size_t) bank];

    // Grown only while it holds what this store wrote: else it is someone else's now.
    if (file && file->saved + added.getSize() <= maxFileBytes)
    {
        const auto target = bankFile (bank, file->number);

        if (contentOf (target, file->bytes.getSize()) == file->bytes)
        {
            juce::MemoryBlock bytes (file->bytes.getData(), file->saved);
            bytes.append (added.getData(), added.getSize());

            if (StoreFiles::rewrite (target, bytes.getData(), bytes.getSize()).wasWritten())
            {
                file->bytes = std::move (bytes);
                written.push_back ({ bank, programs.size(), target, {} });
                return {};
            }
        }
    }

    for (int attempt = 0; attempt < createTries; ++attempt)
    {
        const auto number = freeNumber (bank, taken);
        const auto target = bankFile (bank, number);
        const auto result = StoreFiles::create (target, added.getData(), added.getSize());

        if (result.wasWritten())
        {
            // The file before it, if any, is the user's from here on.
            file = Growing { number, added, 0 };
            written.push_back ({ bank, programs.size(), target, {} });
            return {};
        }

        if (! result.targetExisted)
            return result.failure;
    }

    return "no free name for a bank file";
}

juce::String RefusedPrograms::writeKept (KeptFiles::Found& found, const std::map<int, std::vector<ProgramBytes>>& byBank, Taken& taken)
{
    std::vector<KeptChanges::BankFile> named;
    std::set<int> placed;

    // A file named here holds what a start killed before the replace wrote, or someone changed it since: then
    // it is theirs, and stays as it is.
    for (const auto& file : found.kept.bankFiles)
    {
        const auto target = bankFile (file.bank, file.number);
        const auto content = contentOf (target, (size_t) file.size);

        if (! content || bankFileHolding (file.bank, file.number, *content) != file)
            continue;

        const auto refusedNow = byBank.find (file.bank);

        if (refusedNow != byBank.end() && bytesOf (refusedNow->second) == *content)
        {
            named.push_back (file);
            placed.insert (file.bank);
            written.push_back ({ file.bank, refusedNow->second.size(), target, {} });
        }
        else
        {
            // Its programs fit now, or others don't: gone before the kept file no longer names it, so that a kill
            // in between never leaves them in a file nothing names and in the bank too.
            target.deleteFile();
        }
    }

    for (const auto& [bank, programs] : byBank)
    {
        if (placed.count (bank) > 0)
            continue;

        const auto bytes = bytesOf (programs);
        auto why = juce::String ("no free name for a bank file");

        for (int attempt = 0; attempt < createTries; ++attempt)
        {
            const auto number = freeNumber (bank, taken);
            auto naming = named;
            naming.push_back (bankFileHolding (bank, number, bytes));

            // Named before it is written. Where the kept file can't be written, the bank file is written all the
            // same: a kill before the replace then leaves a second copy at the next start, and loses nothing.
            KeptFiles::nameBankFiles (found, naming);

            const auto target = bankFile (bank, number);
            const auto result = StoreFiles::create (target, bytes.getData(), bytes.getSize());

            if (result.wasWritten())
            {
                named = std::move (naming);
                placed.insert (bank);
                written.push_back ({ bank, programs.size(), target, {} });
                break;
            }

            if (! result.targetExisted)
            {
                why = result.failure;
                break;
            }
        }

        if (placed.count (bank) == 0 && ! keepInstead (bank, programs, why))
            return why;
    }

    if (found.kept.bankFiles != named)
        KeptFiles::nameBankFiles (found, named);

    return {};
}

bool RefusedPrograms::keepInstead (int bank, const std::vector<ProgramBytes>& programs, const juce::String& why)
{
    juce::File keptIn;

    if (KeptFiles::keepForNextStart (settings, LibraryChanges::AddPrograms { bank, programs, {} }, keptIn).isNotEmpty())
        return false;

    keptInstead.push_back (keptIn);
    written.push_back ({ bank, programs.size(), keptIn, why });
    return true;
}

//==============================================================================
juce::StringArray RefusedPrograms::settingsWritten (const LibraryContent& content)
{
    for (auto& file : growing)
        if (file)
            file->saved = file->bytes.getSize();

    juce::StringArray said;

    for (const auto& one : written)
    {
        const auto& bankName = content.banks[(size_t) one.bank].name;
        const auto fileName = one.file.getFileName();
        said.add (one.whyNoBankFile.isEmpty() ? StoreTexts::notAddedKeptIn (bankName, one.programs, fileName)
                                              : StoreTexts::notAddedKeptForNextStart (bankName, one.programs, fileName, one.whyNoBankFile));
    }

    written.clear();
    keptInstead.clear();
    return said;
}

void RefusedPrograms::settingsNotWritten()
{
    for (size_t bank = 0; bank < growing.size(); ++bank)
    {
        auto& file = growing[bank];

        if (! file || file->bytes.getSize() == file->saved)
            continue;

        // Where this can't be done, the file stays this store's, and the next write grows it from what was saved.
        const auto target = bankFile ((int) bank, file->number);

        if (file->saved == 0)
        {
            if (target.deleteFile())
                file.reset();
        }
        else if (StoreFiles::rewrite (target, file->bytes.getData(), file->saved).wasWritten())
        {
            file->bytes.setSize (file->saved);
        }
    }

    for (const auto& keptFile : keptInstead)
        keptFile.deleteFile();

    written.clear();
    keptInstead.clear();
}
