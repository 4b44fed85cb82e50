#include "LibraryChanges.h"
#include "StoreTexts.h"

#include <algorithm>
#include <utility>

namespace LibraryChanges
{
    namespace
    {
        struct ShownBank
        {
            std::vector<ProgramEntry> entries; // with their selection as it was shown

            bool isStill (const Bank& bank) const
            {
                return std::equal (entries.begin(), entries.end(), bank.entries.begin(), bank.entries.end(), [] (auto& a, auto& b)
                                   {
                                       return a.data == b.data;
                                   });
            }
        };

        bool programChangedElsewhere (Library& library)
        {
            library.tell (StoreTexts::programChangedElsewhere);
            return false;
        }

        ClipSlot* findSlot (Library& library, const juce::String& sectionKey, int slot)
        {
            auto& slots = library.clipboardsFor (sectionKey);
            return juce::isPositiveAndBelow (slot, (int) slots.size()) ? &slots[(size_t) slot] : nullptr;
        }
    } // namespace

    Library::Change appendFromFile (int bank, std::vector<ProgramEntry> found, juce::String fileName)
    {
        return [=] (Library& library)
        {
            appendProgramsFromFile (library.banks[(size_t) bank], found, fileName);
            return ! found.empty();
        };
    }

    Library::Change appendReceived (int bank, Program program)
    {
        return [=] (Library& library)
        {
            appendProgram (library.banks[(size_t) bank], program);
            return true;
        };
    }

    Library::Change renameBank (int bank, juce::String name)
    {
        return [=] (Library& library)
        {
            return std::exchange (library.banks[(size_t) bank].name, name) != name;
        };
    }

    Library::Change clearBank (int bank)
    {
        return [=] (Library& library)
        {
            ::clearBank (library.banks[(size_t) bank], bank);
            return true;
        };
    }

    Library::Change sortBank (int bank, BankOrder order)
    {
        return [=] (Library& library)
        {
            ::sortBank (library.banks[(size_t) bank], order);
            return true;
        };
    }

    Library::Change renameProgram (int bank, int index, ProgramBytes shown, juce::String name)
    {
        return [=] (Library& library)
        {
            auto& b = library.banks[(size_t) bank];
            const auto at = findShownProgram (b, index, shown);
            return at >= 0 ? ::renameProgram (b, at, name) : programChangedElsewhere (library);
        };
    }

    Library::Change setProgramCategory (int bank, int index, ProgramBytes shown, int category)
    {
        return [=] (Library& library)
        {
            auto& b = library.banks[(size_t) bank];
            const auto at = findShownProgram (b, index, shown);
            return at >= 0 ? ::setProgramCategory (b, at, category) : programChangedElsewhere (library);
        };
    }

    Library::Change dropSelection (const Library& shown, int source, int target, int dropIndex, bool copy)
    {
        const ShownBank from { shown.banks[(size_t) source].entries }, to { shown.banks[(size_t) target].entries };

        return [=] (Library& library)
        {
            auto& sourceBank = library.banks[(size_t) source];
            auto& targetBank = library.banks[(size_t) target];

            if (! from.isStill (sourceBank) || ! to.isStill (targetBank))
                return programChangedElsewhere (library);

            // The selection lives in this process only, and a bank read again from the file has none: the one
            // the user dropped is what moves.
            for (size_t i = 0; i < from.entries.size(); ++i)
                sourceBank.entries[i].selected = from.entries[i].selected;

            return ::dropSelection (sourceBank, targetBank, dropIndex, copy);
        };
    }

    Library::Change storeClipSlot (juce::String sectionKey, int slot, std::vector<int> values)
    {
        return [=] (Library& library)
        {
            auto* found = findSlot (library, sectionKey, slot);
            return found != nullptr && std::exchange (found->values, values) != values;
        };
    }

    Library::Change renameClipSlot (juce::String sectionKey, int slot, juce::String name)
    {
        return [=] (Library& library)
        {
            auto* found = findSlot (library, sectionKey, slot);
            return found != nullptr && std::exchange (found->name, name) != name;
        };
    }

    Library::Change importClipboards (juce::String json)
    {
        return [=] (Library& library)
        {
            return library.clipboardsFromJson (json);
        };
    }

    Library::Change resetClipboards()
    {
        return [] (Library& library)
        {
            library.resetClipboards();
            return true;
        };
    }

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
} // namespace LibraryChanges
