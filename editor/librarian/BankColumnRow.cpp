#include "librarian/BankColumn.h"
#include "librarian/LibrarianFiles.h"
#include "librarian/LibrarianTexts.h"

#include "ChoiceList.h"
#include "Dialogs.h"
#include "FileNameStem.h"
#include "LibraryChanges.h"
#include "Look.h"
#include "SorvaneProcessor.h"
#include "ui/DragDescriptions.h"
#include "ui/Palette.h"

namespace
{
    constexpr int numberWidth = 34;
    constexpr int dragThreshold = 5; // pixels, rounded: a move of 4 is still a click
} // namespace

BankColumn::Row::Row (BankColumn& column, int entryIndex)
    : owner (column),
      index (entryIndex)
{
    nameEditor.setFont (juce::Font (14.5f));
    nameEditor.setInputRestrictions (programNameLength);
    nameEditor.onFocusLost = [this]
    {
        renameProgram();
    };
    nameEditor.onReturnKey = nameEditor.onFocusLost;

    auto& categories = categoryChoices();

    for (int i = 0; i < categories.size(); ++i)
        categoryBox.addItem (categories.text (i), i + 1);

    categoryBox.onChange = [this]
    {
        setCategory();
    };

    syxButton.setTooltip (LibrarianTexts::syxTooltip);
    syxButton.getProperties().set (Look::wideLabel, true);
    aButton.setTooltip (LibrarianTexts::partATooltip);
    bButton.setTooltip (LibrarianTexts::partBTooltip);
    syxButton.onClick = [this]
    {
        saveProgramFile();
    };
    aButton.onClick = [this]
    {
        owner.sendToPart (index, 0);
    };
    bButton.onClick = [this]
    {
        owner.sendToPart (index, 1);
    };

    for (auto* child : std::initializer_list<juce::Component*> { &nameEditor, &categoryBox, &syxButton, &aButton, &bButton })
        addAndMakeVisible (child);

    if (auto* shown = entry())
        update (*shown);
}

BankColumn::Row::~Row()
{
    // A focused name editor reports its focus loss while it is destroyed, when the row is half gone.
    nameEditor.onFocusLost = nullptr;
    nameEditor.onReturnKey = nullptr;
}

const ProgramEntry* BankColumn::Row::entry() const
{
    auto& entries = owner.bank().entries;
    return juce::isPositiveAndBelow (index, (int) entries.size()) ? &entries[(size_t) index] : nullptr;
}

void BankColumn::Row::showIndex (int newIndex)
{
    if (newIndex == index)
        return;

    index = newIndex;
    repaint();
}

bool BankColumn::Row::isHeld()
{
    const auto typing = nameEditor.getCurrentTextEditor() != nullptr || nameEditor.getText() != shownName;

    // A press on one of the row's controls ends in a click on this program, as one on the row may end in a drag.
    const auto pressing = (pressed || isMouseButtonDown (true)) && owner.isMouseBusy();

    return typing || pressing || categoryBox.isPopupActive();
}

void BankColumn::Row::update (const ProgramEntry& shown)
{
    const auto name = programName (shown);

    // A name being typed stays until it is committed, whatever another page does meanwhile.
    if (nameEditor.getText() == shownName && name != shownName)
    {
        shownName = name;
        nameEditor.setText (name, false);
    }

    const auto category = programCategory (shown);

    if (category != shownCategory)
    {
        shownCategory = category;
        // A category the list doesn't have shows no text rather than a wrong one.
        categoryBox.setSelectedId (category < categoryChoices().size() ? category + 1 : 0, juce::dontSendNotification);
    }

    if (shown.selected != selected)
    {
        selected = shown.selected;
        repaint();
    }
}

juce::String BankColumn::Row::numberText (int entryIndex)
{
    return juce::String (entryIndex + 1).paddedLeft ('0', 3);
}

//==============================================================================
void BankColumn::Row::mouseDown (const juce::MouseEvent& event)
{
    owner.library().selectProgram (owner.bankIndex, index, event.mods.isCtrlDown(), event.mods.isShiftDown());
    pressed = true;
    dragging = false;
}

void BankColumn::Row::mouseUp (const juce::MouseEvent&)
{
    pressed = false;
}

void BankColumn::Row::mouseDrag (const juce::MouseEvent& event)
{
    if (dragging || event.getDistanceFromDragStart() < dragThreshold)
        return;

    dragging = true;

    // What is dragged is the bank's selection; a row that isn't part of it becomes all of it.
    auto* shown = entry();

    if (shown == nullptr)
        return;

    if (! shown->selected)
        owner.library().selectProgram (owner.bankIndex, index, false, false);

    if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this))
        ui::dragStarter() ({ *container, programDragPrefix + juce::String (owner.bankIndex), this, juce::ScaledImage(), false });
}

void BankColumn::Row::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();

    if (selected)
    {
        g.setColour (juce::Colour (Palette::outline));
        g.fillRoundedRectangle (0.0f, 1.0f, (float) w, (float) std::max (0, h - 2), 3.0f);
    }

    const auto number = numberText (index);
    const juce::Font font (13.5f);
    const auto area = juce::Rectangle<int> (4, 0, numberWidth - 4, h);
    g.setColour (juce::Colour (Palette::textSecondary));
    g.setFont (font);

    // Five digits are wider than their place: they are narrowed to fit rather than cut to "10...".
    if (font.getStringWidthFloat (number) <= (float) area.getWidth())
        g.drawText (number, area, juce::Justification::centredLeft, true);
    else
        g.drawFittedText (number, area, juce::Justification::centredLeft, 1, 0.5f);
}

void BankColumn::Row::resized()
{
    const auto h = std::max (0, getHeight() - 4);
    auto area = juce::Rectangle<int> (0, 2, getWidth(), h);

    area.removeFromLeft (numberWidth);
    bButton.setBounds (area.removeFromRight (24));
    area.removeFromRight (3);
    aButton.setBounds (area.removeFromRight (24));
    area.removeFromRight (3);
    syxButton.setBounds (area.removeFromRight (34));
    area.removeFromRight (4);

    categoryBox.setBounds (area.removeFromRight (area.getWidth() * 45 / 100));
    area.removeFromRight (4);
    nameEditor.setBounds (area);
}

//==============================================================================
// Every action reads the bank as it is now: a row held by the user's work may outlive its entry.
void BankColumn::Row::renameProgram()
{
    // The change names the program by what the row showed: should another process have moved or changed it
    // meanwhile, the typed name gives way to what the page then shows.
    if (auto* shown = entry(); shown != nullptr && nameEditor.getText() != shownName)
        owner.library().change (LibraryChanges::renameProgram (owner.bankIndex, index, shown->data, nameEditor.getText()));

    // What is stored may differ from what was typed (the synth's characters only). A name for a program that has
    // gone gives way too, or it would hold the row for good.
    if (auto* shown = entry())
        shownName = programName (*shown);

    nameEditor.setText (shownName, false);
}

void BankColumn::Row::setCategory()
{
    // As with a name; and when nothing changed, the box goes back to what is stored.
    if (auto* shown = entry())
        owner.library().change (LibraryChanges::setProgramCategory (owner.bankIndex, index, shown->data, categoryBox.getSelectedId() - 1));

    shownCategory = -1;
}

void BankColumn::Row::saveProgramFile()
{
    owner.withFreshEntry (index, [] (BankColumn& column, const ProgramEntry& shown)
                          {
                              // The bytes are taken now: the dialog may be answered after the bank changed.
                              Program program;
                              program.fromSysEx (shown.data.data(), (int) shown.data.size());
                              const auto bytes = program.toSysExFor (column.processor.firmwareVersion.load(), -1);

                              const auto proposed = proposedFile (juce::File::getSpecialLocation (juce::File::userDocumentsDirectory),
                                                                  programName (shown),
                                                                  LibrarianTexts::unnamedProgramFile,
                                                                  LibrarianTexts::programFileSuffix);

                              Dialogs::chooseFileToSave (column.chooser, LibrarianTexts::saveProgramTitle, proposed, LibrarianTexts::filePattern, [bytes] (const juce::File& file)
                                                         {
                                                             writeLibrarianFile (file, bytes.data(), bytes.size(), LibrarianTexts::saveProgramTitle);
                                                         });
                          });
}
