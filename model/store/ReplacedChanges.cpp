#include "ReplacedChanges.h"

#include <array>

namespace
{
    using namespace LibraryChanges;

    constexpr int noBank = -1;

    /** How a change stands to the banks (a drop between two aside). */
    struct Reach
    {
        int alone = noBank; // the one bank it reads and changes, if it touches one bank only
        bool clears = false;
        bool anyBank = false; // it may set what any bank holds
    };

    struct ReachOf
    {
        Reach operator() (const AddPrograms& c) const { return { c.bank }; }
        Reach operator() (const RenameBank& c) const { return { c.bank }; }
        Reach operator() (const ClearBank& c) const { return { c.bank, true }; }
        Reach operator() (const SortBank& c) const { return { c.bank }; }
        Reach operator() (const RenameProgram& c) const { return { c.bank }; }
        Reach operator() (const SetProgramCategory& c) const { return { c.bank }; }

        Reach operator() (const DropSelection& c) const
        {
            return { c.source == c.target ? c.source : noBank };
        }

        Reach operator() (const StoreClipSlot&) const { return {}; }
        Reach operator() (const RenameClipSlot&) const { return {}; }
        Reach operator() (const ImportClipboards&) const { return {}; }
        Reach operator() (const ResetClipboards&) const { return {}; }
        Reach operator() (const SetStoredValues&) const { return { noBank, false, true }; }
    };
} // namespace

std::vector<LibraryChange> withoutReplaced (std::vector<LibraryChange> changes)
{
    // From the last change back: a bank is cleared later until a change that depends on what it holds comes first.
    std::array<bool, 3> clearedLater {};
    std::vector<bool> replaced (changes.size());

    for (auto i = changes.size(); i-- > 0;)
    {
        const auto reach = std::visit (ReachOf {}, changes[i]);
        const auto* drop = std::get_if<DropSelection> (&changes[i]);

        if (juce::isPositiveAndBelow (reach.alone, (int) clearedLater.size()))
        {
            auto& cleared = clearedLater[(size_t) reach.alone];
            replaced[i] = cleared;
            cleared = cleared || reach.clears;
        }
        else if (reach.anyBank)
        {
            clearedLater.fill (false);
        }
        else if (drop != nullptr)
        {
            for (auto bank : { drop->source, drop->target })
                if (juce::isPositiveAndBelow (bank, (int) clearedLater.size()))
                    clearedLater[(size_t) bank] = false;
        }
    }

    std::vector<LibraryChange> kept;

    for (size_t i = 0; i < changes.size(); ++i)
        if (! replaced[i])
            kept.push_back (std::move (changes[i]));

    return kept;
}
