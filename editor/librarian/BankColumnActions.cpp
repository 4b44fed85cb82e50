#include "librarian/BankColumn.h"
#include "librarian/LibrarianFiles.h"
#include "librarian/LibrarianTexts.h"

#include "BankEditing.h"
#include "Dialogs.h"
#include "FileNameStem.h"
#include "SorvaneProcessor.h"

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
    if (! file.existsAsFile())
        return;

    juce::MemoryBlock bytes;
    library().refreshFromFile();

    if (file.loadFileAsData (bytes) && appendProgramsFromFile (bank(), bytes.getData(), bytes.getSize(), file.getFileName()) > 0)
    {
        library().saveBanks();
        return;
    }

    // The header's status line shows it at once: the processor's change message makes the editor read it.
    processor.setStatus (LibrarianTexts::notSysExFile);
    processor.changes.sendChangeMessage();
}

void BankColumn::saveBank()
{
    const auto& shown = bank();

    if (shown.entries.empty())
        return;

    // The bytes are taken now: the dialog may be answered after the bank changed.
    const auto bytes = library().bankToSysEx (bankIndex, processor.firmwareVersion.load());
    const auto proposed = proposedFile (juce::File::getSpecialLocation (juce::File::userDocumentsDirectory),
                                        shown.name,
                                        LibrarianTexts::unnamedBankFile (bankIndex),
                                        LibrarianTexts::bankFileSuffix);

    Dialogs::chooseFileToSave (chooser, LibrarianTexts::saveBankTitle, proposed, LibrarianTexts::filePattern, [bytes] (const juce::File& file)
                               {
                                   writeLibrarianFile (file, bytes.getData(), bytes.getSize(), LibrarianTexts::saveBankTitle);
                               });
}

void BankColumn::clearBank()
{
    if (bank().entries.empty())
        return;

    Dialogs::confirm (LibrarianTexts::clearTitle, LibrarianTexts::clearQuestion, [safe = SafePointer<BankColumn> (this)]
                      {
                          if (safe == nullptr)
                              return;

                          safe->library().refreshFromFile();
                          ::clearBank (safe->bank(), safe->bankIndex);
                          safe->library().saveBanks();
                      });
}

void BankColumn::sendBank()
{
    const auto count = (int) bank().entries.size();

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
    lib.receiveBank = lib.receiveBank == bankIndex ? -1 : bankIndex;
    lib.sendChangeMessage();
}

void BankColumn::renameBank()
{
    library().refreshFromFile();
    shownName = nameEditor.getText();
    bank().name = shownName;
    library().saveBanks();
}

void BankColumn::sortBank()
{
    const auto chosen = sortBox.getSelectedId();

    // The box goes back to its prompt, so the same order can be chosen again.
    sortBox.setSelectedId (sortPrompt, juce::dontSendNotification);

    if (chosen != sortByName && chosen != sortByCategory)
        return;

    library().refreshFromFile();
    ::sortBank (bank(), chosen == sortByName ? BankOrder::byName : BankOrder::byCategory);
    library().saveBanks();
}

void BankColumn::sendToPart (int programIndex, int part)
{
    const auto& entries = bank().entries;

    if (! juce::isPositiveAndBelow (programIndex, (int) entries.size()))
        return;

    const auto& data = entries[(size_t) programIndex].data;
    Program program;

    if (program.fromSysEx (data.data(), (int) data.size()))
        processor.loadProgram (part, program, false);
}
