/*
 * Shows one bank of the library as a column of buttons, a name field, a sort box and a scrolling
 * program list. refresh compares the library with what was last shown. It, scrolling and resizing
 * all lead to showRowsInView, which keeps row components for the programs in or near the view
 * instead of the whole bank. A drag over the column sets a gap between programs, and the drop
 * hands that gap to the library as a change.
 */
#include "librarian/BankColumn.h"
#include "librarian/LibrarianTexts.h"

#include "LibraryChanges.h"
#include "SorvaneProcessor.h"
#include "ui/Palette.h"

namespace
{
    // Column geometry, in design pixels.
    constexpr int viewportTop = 146;
    constexpr int headerInset = 12;
} // namespace

BankColumn::BankColumn (SorvaneProcessor& p, int index)
    : processor (p),
      bankIndex (index)
{
    for (auto* button : { &loadButton, &saveButton, &clearButton, &sendButton, &receiveButton })
        addAndMakeVisible (*button);

    // Which bank receives is the library's to say; refresh shows it.
    receiveButton.setClickingTogglesState (false);
    receiveButton.setTooltip (LibrarianTexts::receiveTooltip);

    loadButton.onClick = [this]
    {
        loadBankOrProgram();
    };
    saveButton.onClick = [this]
    {
        saveBank();
    };
    clearButton.onClick = [this]
    {
        clearBank();
    };
    sendButton.onClick = [this]
    {
        sendBank();
    };
    receiveButton.onClick = [this]
    {
        toggleReceive();
    };

    nameEditor.setFont (juce::Font (15.0f));
    nameEditor.onFocusLost = [this]
    {
        renameBank();
    };
    // Return and leaving the field share one handler, so a single edit can run renameBank twice.
    nameEditor.onReturnKey = nameEditor.onFocusLost;
    addAndMakeVisible (nameEditor);

    sortBox.addItem (LibrarianTexts::sortPrompt, sortPrompt);
    sortBox.addItem (LibrarianTexts::sortByName, sortByName);
    sortBox.addItem (LibrarianTexts::sortByCategory, sortByCategory);
    // Sent without a notification, since an asynchronous one would arrive after onChange is set
    // and count as a sort request.
    sortBox.setSelectedId (sortPrompt, juce::dontSendNotification);
    sortBox.onChange = [this]
    {
        sortBank();
    };
    addAndMakeVisible (sortBox);

    // False because the holder is a member, which the viewport must not delete.
    viewport.setViewedComponent (&rowsHolder, false);
    viewport.setScrollBarsShown (true, false);
    viewport.onVisibleAreaChanged = [this]
    {
        showRowsInView();
    };
    addAndMakeVisible (viewport);

    // The column has no size yet, so this fills in the header but makes no rows; resized brings
    // those.
    refresh();
}

BankColumn::~BankColumn()
{
    // The name editor would report its focus loss while the column is half destroyed.
    nameEditor.onFocusLost = nullptr;
    nameEditor.onReturnKey = nullptr;
}

Library& BankColumn::library() const
{
    return *processor.library;
}

// The index isn't checked here, so bankIndex must name an existing bank.
Bank& BankColumn::bank() const
{
    return library().banks[(size_t) bankIndex];
}

//==============================================================================
bool BankColumn::refresh()
{
    auto& shown = bank();

    // A name being typed stays until it is committed, whatever another page does meanwhile.
    if (nameEditor.getText() == shownName && shown.name != shownName)
    {
        // The field equal to shownName means nobody is typing, so both move together. If "Pads"
        // becomes "Keys" elsewhere, a field reading "Pads" follows, but one reading "Pad" is left
        // alone.
        shownName = shown.name;
        nameEditor.setText (shownName, false);
    }

    receiveButton.setToggleState (library().getReceiveBank() == bankIndex, juce::dontSendNotification);

    const auto count = shown.entries.size();

    // The count is painted in the header and sets the holder's height. Changes that keep the count
    // need only the row update below.
    if (shownCount != count)
    {
        shownCount = count;
        repaint (0, 0, getWidth(), viewportTop);
        layoutRows();
    }

    return showRowsInView();
}

// Without a drag container among the parents, only the mouse buttons count.
bool BankColumn::isMouseBusy()
{
    if (juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
        return true;

    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);
    return container != nullptr && container->isDragAndDropActive();
}

void BankColumn::layoutRows()
{
    const auto height = std::max (viewport.getHeight(), rowHeight * (int) shownCount);

    // The holder's height decides whether the scroll bar shows, and that the width left for the rows: the second
    // size takes the width the first one left. A size that moves the visible area shows the rows in view too.
    rowsHolder.setSize (viewport.getMaximumVisibleWidth(), height);
    rowsHolder.setSize (viewport.getMaximumVisibleWidth(), height);
    showRowsInView();
}

juce::Range<int> BankColumn::indexesInView() const
{
    // Without this, the margin rows would be made even for a column with no height.
    if (viewport.getViewHeight() <= 0)
        return {};

    const auto top = viewport.getViewPositionY();
    // Rounds the start down and the exclusive end up, so partly visible rows count. With 20-pixel
    // rows, a margin of 2, a top of 50 and a height of 100, the range is 0 to 10, then cut to the
    // bank's size.
    const auto first = top / rowHeight - rowsBeyondView;
    const auto end = (top + viewport.getViewHeight() + rowHeight - 1) / rowHeight + rowsBeyondView;
    return juce::Range<int> (first, end).getIntersectionWith ({ 0, (int) bank().entries.size() });
}

// Works in three passes: sort out which rows stay, fill the uncovered indexes, then place and
// update them all. Returns false when a held row had to stay outside the wanted range.
bool BankColumn::showRowsInView()
{
    const auto& entries = bank().entries;
    const auto wanted = indexesInView();
    std::vector<bool> covered ((size_t) wanted.getLength(), false);
    std::vector<std::unique_ptr<Row>> unused;
    bool allInView = true;

    // Recycling the rows whose programs left the view makes a scroll step cost a few texts set, where making rows
    // would build their editors, boxes and buttons again.
    for (auto it = rows.begin(); it != rows.end();)
    {
        const auto index = (*it)->getIndex();

        if (wanted.contains (index))
        {
            // Slots count from the start of the range: for 10 to 18, the row of program 12 marks
            // slot 2.
            covered[(size_t) (index - wanted.getStart())] = true;
            ++it;
        }
        else if ((*it)->isHeld())
        {
            allInView = false;
            ++it;
        }
        else
        {
            unused.push_back (std::move (*it));
            it = rows.erase (it);
        }
    }

    for (auto index = wanted.getStart(); index < wanted.getEnd(); ++index)
    {
        if (covered[(size_t) (index - wanted.getStart())])
            continue;

        if (unused.empty())
        {
            rows.push_back (std::make_unique<Row> (*this, index));
            rowsHolder.addAndMakeVisible (*rows.back());
        }
        else
        {
            // A recycled row is still a child of rowsHolder, so it only needs its new index.
            rows.push_back (std::move (unused.back()));
            unused.pop_back();
            rows.back()->showIndex (index);
        }
    }

    // What is left over is not held: the view got shorter or the bank smaller.
    unused.clear();

    const auto width = rowsHolder.getWidth();

    for (auto& row : rows)
    {
        const auto index = row->getIndex();
        row->setBounds (0, rowHeight * index, width, rowHeight);

        // A held row may point past the end after the bank has shrunk; it then has no entry to
        // show.
        if (juce::isPositiveAndBelow (index, (int) entries.size()))
            row->update (entries[(size_t) index]);
    }

    return allInView;
}

// Searches them all, because recycling leaves rows in no index order. Null also means a valid
// program that has no row at the moment.
BankColumn::Row* BankColumn::findRow (int index) const
{
    for (auto& row : rows)
        if (row->getIndex() == index)
            return row.get();

    return nullptr;
}

//==============================================================================
void BankColumn::paint (juce::Graphics& g)
{
    const auto w = getWidth();

    g.setColour (juce::Colour (Palette::panelBackground));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 5.0f);

    g.setColour (juce::Colour (Palette::textPrimary));
    g.setFont (juce::Font (15.0f, juce::Font::bold));
    g.drawText ("BANK " + juce::String (bankIndex + 1), headerInset, 0, 200, 26, juce::Justification::centredLeft, true);

    g.setColour (juce::Colour (Palette::textSecondary));
    g.setFont (juce::Font (14.0f));
    g.drawText ("Name", headerInset, 64, 50, 24, juce::Justification::centredLeft, true);
    g.drawText ("Sort", headerInset, 94, 50, 24, juce::Justification::centredLeft, true);

    g.setFont (juce::Font (13.5f, juce::Font::bold));
    g.drawText ("PRESETS  (" + juce::String ((int) shownCount) + ")", headerInset, 124, 200, 20, juce::Justification::centredLeft, true);

    if (dropIndex >= 0)
    {
        const auto top = viewport.getY();
        // The gap's position less the scroll offset, kept within the viewport. With 20-pixel rows
        // scrolled by 30, gap 3 lies at 146 + 60 - 30 = 176, while gap 0 would be at 116 and is
        // held at 146.
        const auto y = juce::jlimit (top, viewport.getBottom(), top + rowHeight * dropIndex - viewport.getViewPositionY());
        g.setColour (juce::Colour (Palette::partA));
        g.fillRect (8, y - 1, w - 16, 2);
    }
}

void BankColumn::resized()
{
    const auto w = getWidth();
    auto strip = juce::Rectangle<int> (headerInset, 30, std::max (0, w - 24), 26);
    // The 40 is both insets plus four 4-pixel gaps: a width of 300 gives 52 per button, and 5 * 52
    // + 16 fills the 276-pixel strip.
    const auto buttonWidth = std::max (0, (w - 40) / 5);

    for (auto* button : { &loadButton, &saveButton, &clearButton, &sendButton, &receiveButton })
    {
        button->setBounds (strip.removeFromLeft (buttonWidth));
        strip.removeFromLeft (4);
    }

    nameEditor.setBounds (62, 64, std::max (0, w - 74), 24);
    sortBox.setBounds (62, 94, std::max (0, w - 74), 24);
    // The 154 is viewportTop plus an 8-pixel bottom margin. layoutRows reads the viewport's size,
    // so it has to come after this.
    viewport.setBounds (8, viewportTop, std::max (0, w - 16), std::max (0, getHeight() - 154));
    layoutRows();
}

//==============================================================================
bool BankColumn::isInterestedInDragSource (const SourceDetails& details)
{
    return details.description.toString().startsWith (programDragPrefix);
}

void BankColumn::itemDragMove (const SourceDetails& details)
{
    // Each gap catches the half row on either side of it.
    const auto d = (details.localPosition.y + rowHeight / 2 + viewport.getViewPositionY() - viewport.getY()) / rowHeight;
    // The bank's size is a valid gap, the one after the last program. With unscrolled 20-pixel
    // rows, 29 pixels below the viewport's top gives gap 1 and 30 gives gap 2.
    const auto index = juce::jlimit (0, (int) bank().entries.size(), d);

    if (index != dropIndex)
    {
        dropIndex = index;
        repaint();
    }
}

void BankColumn::itemDragExit (const SourceDetails&)
{
    dropIndex = -1;
    repaint();
}

void BankColumn::itemDropped (const SourceDetails& details)
{
    // Asks for the keys as they are at the drop, so Ctrl or Alt can still be pressed or released
    // during the drag.
    const auto modifiers = juce::ModifierKeys::getCurrentModifiersRealtime();
    dropPrograms (details.description.toString(), modifiers.isCtrlDown() || modifiers.isAltDown());
}

void BankColumn::dropPrograms (const juce::String& description, bool copy)
{
    // Takes the gap and resets it in one step, before the early return, since a drop need not be
    // followed by itemDragExit.
    const auto gap = std::exchange (dropIndex, -1);
    repaint();

    const auto source = draggedBankIndex (description);

    if (source < 0)
        return;

    library().change (LibraryChanges::dropSelection (library(), source, bankIndex, gap, copy));
}
