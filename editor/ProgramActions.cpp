// The "Program" section's actions: load, save, init, send, fetch, random and the name. Each works on the
// current part; the asynchronous ones read it when their dialog or menu answers, except Save, which takes the
// program when pressed.
#include "SorvaneEditor.h"

#include "Dialogs.h"
#include "EditorTexts.h"
#include "ProgramFile.h"
#include "SorvaneProcessor.h"

// The dialog only hands over a file; reading it and replacing the program happen in onLoadChosen.
void SorvaneEditor::onLoadClicked()
{
    Dialogs::chooseFileToOpen (fileChooser,
                               EditorTexts::loadTitle,
                               EditorTexts::programPattern,
                               [self = SafePointer<SorvaneEditor> (this)] (const juce::File& file)
                               {
                                   // The answer comes after this method has returned, perhaps with
                                   // the editor already closed: the SafePointer is null by then,
                                   // where a captured this would dangle.
                                   if (self != nullptr)
                                       self->onLoadChosen (file);
                               });
}

void SorvaneEditor::onLoadChosen (const juce::File& file)
{
    // A cancelled dialog, or a path that names nothing, asks nothing of the user.
    if (! file.exists())
        return;

    // The file is parsed in full before the part is touched, so one that holds no program, or a
    // folder, brings the warning and leaves the part as it was.
    if (const auto program = readProgramFile (file))
        processor.loadProgram (processor.currentPart.load(), *program, false);
    else
        Dialogs::notify (EditorTexts::loadBoxTitle, EditorTexts::notAProgram, juce::MessageBoxIconType::WarningIcon);
}

void SorvaneEditor::onSaveClicked()
{
    const auto part = processor.currentPart.load();
    const auto program = processor.getProgram (part);
    // The bytes are made before the dialog opens and move into its callback, so edits made while
    // it is open don't reach the file, and the proposed name belongs to the same program.
    auto bytes = program.toSysExFor (processor.firmwareVersion.load(), -1);

    Dialogs::chooseFileToSave (fileChooser,
                               EditorTexts::saveTitle,
                               proposedProgramFile (program.name),
                               EditorTexts::programPattern,
                               [self = SafePointer<SorvaneEditor> (this), bytes = std::move (bytes)] (const juce::File& file)
                               {
                                   if (self != nullptr)
                                       self->onSaveChosen (file, bytes);
                               });
}

void SorvaneEditor::onSaveChosen (const juce::File& file, const std::vector<juce::uint8>& bytes)
{
    // A cancelled dialog gives an empty File. Existence is no test here, as it is for loading: a
    // new file doesn't exist yet.
    if (file == juce::File())
        return;

    // JUCE writes a temporary file and then puts it in the target's place, so a write that fails
    // midway leaves an older file whole.
    if (! file.replaceWithData (bytes.data(), bytes.size()))
        Dialogs::notify (EditorTexts::saveBoxTitle, EditorTexts::saveFailed, juce::MessageBoxIconType::WarningIcon);
}

void SorvaneEditor::onInitClicked()
{
    Dialogs::confirm (EditorTexts::initBoxTitle,
                      EditorTexts::initQuestion,
                      [self = SafePointer<SorvaneEditor> (this)]
                      {
                          if (self != nullptr)
                              self->onInitConfirmed();
                      });
}

void SorvaneEditor::onInitConfirmed()
{
    // A built-in program message goes through the same parser as a loaded file, then replaces the
    // program of the part that is current once the user has confirmed.
    Program init;
    init.fromSysEx (initProgramSysEx.data(), (int) initProgramSysEx.size());
    processor.loadProgram (processor.currentPart.load(), init, false);
}

void SorvaneEditor::onSendClicked()
{
    processor.sendProgram (processor.currentPart.load());
    // Shows the processor's status text at once, without waiting for its change message.
    updateStatus();
}

void SorvaneEditor::onFetchClicked()
{
    processor.requestProgram (processor.currentPart.load());
    updateStatus();
}

void SorvaneEditor::onRandClicked()
{
    juce::PopupMenu menu;
    menu.addSectionHeader (EditorTexts::randomHeader);
    // Item ids start at 1 because a menu dismissed without a choice answers 0, which
    // onRandomChosen ignores.
    menu.addItem (1, EditorTexts::randomSmall);
    menu.addItem (2, EditorTexts::randomBigger);
    menu.addItem (3, EditorTexts::randomNew);

    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&randButton),
                        [self = SafePointer<SorvaneEditor> (this)] (int itemId)
                        {
                            if (self != nullptr)
                                self->onRandomChosen (itemId);
                        });
}

void SorvaneEditor::onRandomChosen (int itemId)
{
    if (itemId <= 0)
        return;

    // Id 1 gives 0.25, id 2 gives 0.5 and id 3 the full 1.0.
    const auto amount = itemId == 1 ? 0.25f : itemId == 2 ? 0.5f
                                                          : 1.0f;
    processor.randomizePart (processor.currentPart.load(), amount);
    updateStatus();
}

void SorvaneEditor::onNameChanged()
{
    // Only what the user typed is a new name: a program that arrived while the field had the focus left stale
    // text there, which must not rename it.
    const auto part = processor.currentPart.load();
    const auto text = nameEditor.getText();

    if (nameEdited && text != processor.getPartName (part))
        processor.setPartName (part, text);

    // Cleared here too, since refreshName leaves the flag alone while the field keeps the focus:
    // the same typing must not count twice.
    nameEdited = false;

    if (! nameIsBeingEdited())
        refreshName();
}
