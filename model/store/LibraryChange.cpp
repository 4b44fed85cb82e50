/*
 * Makes a LibraryChange on a LibraryContent and tells which settings keys it may alter.
 * applyChange visits the variant with Maker, whose overloads find the bank, compare it with what
 * the user saw where the change carries that, edit in place and report a ChangeOutcome. keysOf
 * visits the same variant with Keys, which reads the change alone, so its answer is the same
 * whatever the content holds. The two must agree: a value that Maker can alter has to be among the
 * keys that Keys gives.
 */
#include "LibraryChange.h"
#include "Fingerprint.h"
#include "StoreTexts.h"

#include <algorithm>

namespace
{
    using namespace LibraryChanges;

    // Null for a negative or too large index, which a change read from a file may carry, so
    // callers test the result before using it. The pointer leads into content itself, so edits
    // through it are the change.
    Bank* bankAt (LibraryContent& content, int index)
    {
        return juce::isPositiveAndBelow (index, (int) content.banks.size()) ? &content.banks[(size_t) index] : nullptr;
    }

    // With false, the outcome says that nothing changed and carries no note, so the user is told
    // nothing.
    ChangeOutcome changed (bool didChange)
    {
        ChangeOutcome outcome;
        outcome.changed = didChange;
        return outcome;
    }

    ChangeOutcome refused (const juce::String& why)
    {
        ChangeOutcome outcome;
        outcome.note = why;
        return outcome;
    }

    // Takes the programs by value so that a drop can move its list in, while an add, whose change
    // is const, hands over a copy.
    ChangeOutcome refusedForRoom (const Bank& bank, int bankIndex, std::vector<ProgramBytes> programs)
    {
        auto outcome = refused (StoreTexts::bankFull (bank.name));
        outcome.fullBank = bankIndex;
        outcome.notAdded = std::move (programs);
        return outcome;
    }

    /** Makes each kind of change. */
    struct Maker
    {
        LibraryContent& content;

        /** Makes a change of the program the user saw, wherever it is now; refused when it is gone. */
        template <typename Make>
        ChangeOutcome onShownProgram (int bankIndex, int index, const ProgramBytes& shown, Make&& make) const
        {
            auto* bank = bankAt (content, bankIndex);

            if (bank == nullptr)
                return {};

            // The edit gets the place found now, not the index in the change: a program shown at 4
            // that has since moved to 3 is edited at 3.
            const auto at = findShownProgram (*bank, index, shown);
            return at >= 0 ? changed (make (*bank, at)) : refused (StoreTexts::programChangedElsewhere);
        }

        ChangeOutcome operator() (const AddPrograms& c) const
        {
            auto* bank = bankAt (content, c.bank);

            if (bank == nullptr || c.programs.empty())
                return {};

            // All or nothing: with 9,990 programs in the bank, 10 more fit, but 11 would make
            // 10,001 and none of them is added.
            if (bank->entries.size() + c.programs.size() > maxBankPrograms)
                return refusedForRoom (*bank, c.bank, c.programs);

            // Has to come before the loop, which ends the bank's being empty. "Lead.v2.syx" names
            // the bank "Lead".
            if (c.fileName.isNotEmpty() && bank->entries.empty())
                bank->name = c.fileName.upToFirstOccurrenceOf (".", false, false);

            for (const auto& program : c.programs)
            {
                ProgramEntry entry;
                entry.data = program;
                bank->entries.push_back (entry);
            }

            return changed (true);
        }

        ChangeOutcome operator() (const RenameBank& c) const
        {
            auto* bank = bankAt (content, c.bank);
            // std::exchange stores the new name and returns the old one, so giving a bank the name
            // it already has counts as no change. The null test comes first and keeps a missing
            // bank from being touched.
            return changed (bank != nullptr && std::exchange (bank->name, c.name) != c.name);
        }

        ChangeOutcome operator() (const ClearBank& c) const
        {
            auto* bank = bankAt (content, c.bank);

            if (bank == nullptr)
                return {};

            clearBank (*bank, c.bank);
            // Reported as a change even when the bank was already empty.
            return changed (true);
        }

        ChangeOutcome operator() (const SortBank& c) const
        {
            auto* bank = bankAt (content, c.bank);

            if (bank == nullptr)
                return {};

            sortBank (*bank, c.order);
            return changed (true);
        }

        ChangeOutcome operator() (const RenameProgram& c) const
        {
            return onShownProgram (c.bank, c.index, c.shown, [&c] (Bank& bank, int at)
                                   {
                                       return renameProgram (bank, at, c.name);
                                   });
        }

        ChangeOutcome operator() (const SetProgramCategory& c) const
        {
            return onShownProgram (c.bank, c.index, c.shown, [&c] (Bank& bank, int at)
                                   {
                                       return setProgramCategory (bank, at, c.category);
                                   });
        }

        ChangeOutcome operator() (const DropSelection& c) const
        {
            auto* source = bankAt (content, c.source);
            auto* target = bankAt (content, c.target);

            if (source == nullptr || target == nullptr)
                return {};

            // Indexes mean something only in the banks the user saw, so unlike a rename, a drop
            // isn't looked up again by bytes but refused whole. The fingerprints cover program
            // bytes only: a bank renamed meanwhile doesn't stop the drop.
            if (bankFingerprint (*source) != c.sourceSeen || bankFingerprint (*target) != c.targetSeen)
                return refused (StoreTexts::programChangedElsewhere);

            // The selection lives in one process only, and a bank read from the file has none: the programs the
            // user dropped are the ones that move.
            for (auto& entry : source->entries)
                entry.selected = false;

            // Indexes outside the bank are skipped, and one listed twice sets the same flag twice.
            for (auto index : c.selected)
                if (juce::isPositiveAndBelow (index, (int) source->entries.size()))
                    source->entries[(size_t) index].selected = true;

            // Counted from the flags rather than from c.selected, whose size would include skipped
            // and repeated indexes.
            const auto dropped = (size_t) std::count_if (source->entries.begin(), source->entries.end(), [] (const ProgramEntry& e)
                                                         {
                                                             return e.selected;
                                                         });
            // A move within one bank adds nothing. In a bank of 9,998, moving 3 programs inside it
            // passes with 0 added, while copying them there would make 10,001 and is refused.
            const auto added = c.copy || source != target ? dropped : 0;

            if (target->entries.size() + added > maxBankPrograms)
            {
                // A move that can't be made leaves its programs where they are: nothing to keep elsewhere.
                if (! c.copy)
                {
                    source->clearSelection();
                    return refused (StoreTexts::bankFull (target->name));
                }

                // Gathered in the order of the bank, not in that of c.selected.
                std::vector<ProgramBytes> programs;

                for (const auto& entry : source->entries)
                    if (entry.selected)
                        programs.push_back (entry.data);

                // Only after the loop above, which finds the programs by their flags.
                source->clearSelection();
                return refusedForRoom (*target, c.target, std::move (programs));
            }

            // The flags set above carry the selection: dropSelection is given no list of indexes.
            return changed (dropSelection (*source, *target, c.dropIndex, c.copy));
        }

        ChangeOutcome operator() (const StoreClipSlot& c) const
        {
            return changed (content.clipboards.storeSlot (c.section, c.slot, c.values));
        }

        ChangeOutcome operator() (const RenameClipSlot& c) const
        {
            return changed (content.clipboards.renameSlot (c.section, c.slot, c.name));
        }

        ChangeOutcome operator() (const ImportClipboards& c) const
        {
            return changed (content.clipboards.importText (c.json));
        }

        ChangeOutcome operator() (const ResetClipboards&) const
        {
            content.clipboards.reset();
            return changed (true);
        }

        ChangeOutcome operator() (const SetStoredValues& c) const
        {
            takeValues (content, c.values);
            // True as soon as there is one value, even if it equals what the content held or has a
            // key that takeValues doesn't look for.
            return changed (! c.values.empty());
        }
    };

    // A bank outside 0 to 2 gives no keys, in step with bankAt, which finds no bank there to
    // change. Bank 1 with both flags gives "bank1v3" and "bank1name".
    std::vector<juce::String> bankKeys (int bank, bool programs, bool name)
    {
        std::vector<juce::String> keys;

        if (! juce::isPositiveAndBelow (bank, 3))
            return keys;

        if (programs)
            keys.push_back (bankKey (bank, "v3"));

        if (name)
            keys.push_back (bankKey (bank, "name"));

        return keys;
    }

    /** The keys of each kind of change. */
    struct Keys
    {
        // The name's key is listed whenever there is a file name, though Maker renames only an
        // empty bank: whether it is empty can't be known here.
        std::vector<juce::String> operator() (const AddPrograms& c) const { return bankKeys (c.bank, true, c.fileName.isNotEmpty()); }
        std::vector<juce::String> operator() (const RenameBank& c) const { return bankKeys (c.bank, false, true); }
        std::vector<juce::String> operator() (const ClearBank& c) const { return bankKeys (c.bank, true, true); }
        std::vector<juce::String> operator() (const SortBank& c) const { return bankKeys (c.bank, true, false); }
        std::vector<juce::String> operator() (const RenameProgram& c) const { return bankKeys (c.bank, true, false); }
        std::vector<juce::String> operator() (const SetProgramCategory& c) const { return bankKeys (c.bank, true, false); }

        std::vector<juce::String> operator() (const DropSelection& c) const
        {
            auto keys = bankKeys (c.source, true, false);

            // A drop within one bank names its key once: from 1 to 1 gives "bank1v3" alone, from 0
            // to 2 gives "bank0v3" and "bank2v3".
            for (auto& key : bankKeys (c.target, true, false))
                if (std::find (keys.begin(), keys.end(), key) == keys.end())
                    keys.push_back (key);

            return keys;
        }

        // All clipboards are stored as one value, so a change of a single slot names the whole of
        // it.
        std::vector<juce::String> operator() (const StoreClipSlot&) const { return { clipboardsKey }; }
        std::vector<juce::String> operator() (const RenameClipSlot&) const { return { clipboardsKey }; }
        std::vector<juce::String> operator() (const ImportClipboards&) const { return { clipboardsKey }; }
        std::vector<juce::String> operator() (const ResetClipboards&) const { return { clipboardsKey }; }

        std::vector<juce::String> operator() (const SetStoredValues& c) const
        {
            std::vector<juce::String> keys;

            for (const auto& [key, value] : c.values)
                keys.push_back (key);

            return keys;
        }
    };
} // namespace

ChangeOutcome applyChange (const LibraryChange& change, LibraryContent& content)
{
    return std::visit (Maker { content }, change);
}

std::vector<juce::String> keysOf (const LibraryChange& change)
{
    return std::visit (Keys {}, change);
}

// The number of programs goes into the start value and each program's hash starts the next, so the
// order counts as well as the bytes. Names and selection are left out. An empty bank gives
// fingerprintStart itself.
juce::uint64 bankFingerprint (const Bank& bank)
{
    auto hash = fingerprintStart ^ (juce::uint64) bank.entries.size();

    for (const auto& entry : bank.entries)
        hash = fingerprintOf (entry.data.data(), entry.data.size(), hash);

    return hash;
}

// The index is tried first because equal programs may stand in one bank: with the same bytes at 2
// and 5 and index 5, a search alone would return 2 and the edit would hit the wrong copy.
int findShownProgram (const Bank& bank, int index, const ProgramBytes& shown)
{
    const auto& entries = bank.entries;

    if (juce::isPositiveAndBelow (index, (int) entries.size()) && entries[(size_t) index].data == shown)
        return index;

    const auto found = std::find_if (entries.begin(), entries.end(), [&shown] (const ProgramEntry& e)
                                     {
                                         return e.data == shown;
                                     });
    return found != entries.end() ? (int) (found - entries.begin()) : -1;
}
