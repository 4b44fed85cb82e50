/*
 * Carries out what the bank's buttons, name box and sort box ask for. Loading, clearing, renaming
 * and sorting each hand library().change a change built by LibraryChanges for this bank's index;
 * none of them touches the rows, which follow from the library's change message. Saving a bank and
 * sending a program to a part go through refreshFromFile first, so their real work runs in a
 * callback that must look the bank up again.
 */
#include "librarian/BankColumn.h"
#include "librarian/LibrarianFiles.h"
#include "librarian/LibrarianTexts.h"

#include "Dialogs.h"
#include "FileNameStem.h"
#include "LibraryChanges.h"
#include "SorvaneProcessor.h"
#include "StoreTexts.h"

// Boxes and dialogs answer after they close, when the editor, and this column with it, may be gone: their
// callbacks hold a SafePointer, or only the bytes they write.

void BankColumn::loadBankOrProgram()
{
    Dialogs::chooseFileToOpen (chooser, LibrarianTexts::loadTitle, LibrarianTexts::filePattern, [safe = SafePointer<BankColumn> (this)] (const juce::File& file)
                               {
                                   if (safe != nullptr)
                                       safe->loadFile (file);
                               });
}

void BankColumn::loadFile (const juce::File& file)
{
    // A folder or a name with no file behind it ends here without a word. A file that can't be
    // read and one without programs both fall through to the status text below.
    if (! file.existsAsFile())
        return;

    juce::MemoryBlock bytes;

    if (file.loadFileAsData (bytes))
    {
        if (auto found = programsInFile (bytes.getData(), bytes.getSize()); ! found.empty())
        {
            // The programs are moved into the change, so found is spent after this call; the
            // return keeps a good file from reaching the error status.
            library().change (LibraryChanges::appendFromFile (bankIndex, std::move (found), file.getFileName()));
            return;
        }
    }

    // The header's status line shows it at once: the processor's change message makes the editor read it.
    processor.setStatus (LibrarianTexts::notSysExFile);
    processor.changes.sendChangeMessage();
}

void BankColumn::saveBank()
{
    // The bank is written as the settings file holds it, with what other processes saved: once the store has
    // looked.
    library().refreshFromFile ([safe = SafePointer<BankColumn> (this)]
                               {
                                   if (safe == nullptr)
                                       return;

                                   // Fetched only now, inside the callback, because the look at
                                   // the settings file may have changed the bank; the test for an
                                   // empty bank counts for this state, not for the one at the
                                   // click.
                                   const auto& shown = safe->bank();

                                   if (shown.entries.empty())
                                       return;

                                   // The bytes are taken now: the dialog may be answered after the bank changed.
                                   const auto bytes = safe->library().bankToSysEx (safe->bankIndex, safe->processor.firmwareVersion.load());
                                   const auto proposed = proposedFile (juce::File::getSpecialLocation (juce::File::userDocumentsDirectory),
                                                                       shown.name,
                                                                       LibrarianTexts::unnamedBankFile (safe->bankIndex),
                                                                       LibrarianTexts::bankFileSuffix);

                                   Dialogs::chooseFileToSave (safe->chooser, LibrarianTexts::saveBankTitle, proposed, LibrarianTexts::filePattern, [bytes] (const juce::File& file)
                                                              {
                                                                  writeLibrarianFile (file, bytes.getData(), bytes.getSize(), LibrarianTexts::saveBankTitle);
                                                              });
                               });
}

void BankColumn::clearBank()
{
    // With nothing to delete no question is put. The answer later clears the bank by its index, so
    // it applies to what the bank holds when OK is chosen.
    if (bank().entries.empty())
        return;

    Dialogs::confirm (LibrarianTexts::clearTitle, LibrarianTexts::clearQuestion, [safe = SafePointer<BankColumn> (this)]
                      {
                          if (safe == nullptr)
                              return;

                          safe->library().change (LibraryChanges::clearBank (safe->bankIndex));
                      });
}

void BankColumn::sendBank()
{
    const auto count = (int) bank().entries.size();

    // Tested before the USB output, so an empty bank is reported as empty even when no output is
    // there.
    if (count == 0)
    {
        Dialogs::notify (LibrarianTexts::sendTitle, LibrarianTexts::sendEmpty);
        return;
    }

    if (! processor.hasUsbOutput())
    {
        Dialogs::notify (LibrarianTexts::sendTitle, LibrarianTexts::sendNeedsUsb, juce::MessageBoxIconType::WarningIcon);
        return;
    }

    // The bank is read when OK is chosen, so what is sent is what the page shows then.
    Dialogs::confirm (LibrarianTexts::sendTitle, LibrarianTexts::sendQuestion (count), [safe = SafePointer<BankColumn> (this)]
                      {
                          if (safe != nullptr)
                              safe->processor.sendBank (safe->bankIndex);
                      });
}

void BankColumn::toggleReceive()
{
    auto& lib = library();
    // The library keeps a single receive bank, with -1 for none. On the column of bank 1, a stored
    // 1 becomes -1, while 0, 2 or -1 becomes 1, which takes the role from the other bank.
    lib.setReceiveBank (lib.getReceiveBank() == bankIndex ? -1 : bankIndex, &processor);
}

void BankColumn::renameBank()
{
    // Taken over before the change goes out: an editor that differs from shownName counts as being
    // typed in, and the typing is over here.
    shownName = nameEditor.getText();
    library().change (LibraryChanges::renameBank (bankIndex, shownName));
}

void BankColumn::sortBank()
{
    // Read before the box is reset, or the choice would be lost. The reset sends no notification,
    // so it doesn't set off another sort.
    const auto chosen = sortBox.getSelectedId();

    // The box goes back to its prompt, so the same order can be chosen again.
    sortBox.setSelectedId (sortPrompt, juce::dontSendNotification);

    // The prompt's own id, and 0 for no selection, sort nothing.
    if (chosen != sortByName && chosen != sortByCategory)
        return;

    library().change (LibraryChanges::sortBank (bankIndex, chosen == sortByName ? BankOrder::byName : BankOrder::byCategory));
}

void BankColumn::sendToPart (int programIndex, int part)
{
    withFreshEntry (programIndex, [part] (BankColumn& column, const ProgramEntry& entry)
                    {
                        Program program;

                        // An entry whose bytes don't parse leaves the part as it is.
                        if (program.fromSysEx (entry.data.data(), (int) entry.data.size()))
                            column.processor.loadProgram (part, program, false);
                    });
}

void BankColumn::withFreshEntry (int index, std::function<void (BankColumn&, const ProgramEntry&)> then)
{
    const auto& entries = bank().entries;

    // A held row may outlive its entry, so its index can lie past the end; then is not called in
    // that case.
    if (! juce::isPositiveAndBelow (index, (int) entries.size()))
        return;

    // The program's bytes are copied into the callback, as the entry itself may have moved or gone
    // once the store has looked. They, not the index alone, say which program was meant.
    library().refreshFromFile ([safe = SafePointer<BankColumn> (this), index, shown = entries[(size_t) index].data, then = std::move (then)]
                               {
                                   if (safe == nullptr)
                                       return;

                                   const auto at = findShownProgram (safe->bank(), index, shown);

                                   if (at < 0)
                                   {
                                       safe->library().tell (StoreTexts::programChangedElsewhere);
                                       return;
                                   }

                                   // The place found may differ from index. The entry is a
                                   // reference into the bank, so a callback that opens a dialog
                                   // must first copy what it needs.
                                   then (*safe, safe->bank().entries[(size_t) at]);
                               });
}
