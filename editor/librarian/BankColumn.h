#pragma once

#include "librarian/RowsViewport.h"
#include "ui/TextField.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class SorvaneProcessor;
class Library;
struct Bank;
struct ProgramEntry;

/**
    One bank of the shared library on the librarian page: its name, the bank buttons, the sort box and a
    scrolling list of its programs, which takes program drops from any column of the page.

    A bank may hold thousands of programs, so the list makes rows only for the programs its viewport shows and a
    few beyond: as the view scrolls, rows whose program went out of view are given the programs that came into
    it. A row the user works in (a name typed, its category box open, a press or a drag that started on it) keeps
    its program until that ends, wherever the view goes meanwhile. The rows holder is as high as the whole bank, so
    the scroll bar shows all of it.

    Message thread only. The column keeps no copy of the bank: it reads the library at each event, and every
    action ends in a change of the library, whose change message brings all pages in step (refresh).
*/
class BankColumn : public juce::Component,
                   public juce::DragAndDropTarget
{
public:
    class Row;

    static constexpr int rowHeight = 30;
    static constexpr int rowsBeyondView = 2; // made above and below the view, so a short scroll finds them made

    BankColumn (SorvaneProcessor&, int bankIndex);
    ~BankColumn() override;

    /** Brings the column in step with its bank: the rows in view show what their programs are now, in place. False
        while a row held by the user's work is out of view or past the bank's end and waits to go: call again
        later. */
    bool refresh();

    /** Sizes the rows holder to the bank and shows the rows in view. */
    void layoutRows();

    //==============================================================================
    // The bank's actions, as the buttons, the name editor and the sort box call them.
    void loadBankOrProgram();
    void saveBank();
    void clearBank();
    void sendBank();
    void toggleReceive();
    void renameBank();
    void sortBank();
    void sendToPart (int programIndex, int part);

    /** Drops the selection of the bank a program drag description names at the drop index (the gap the last
        drag move marked); copy leaves the programs in their bank. A description naming no bank does nothing. */
    void dropPrograms (const juce::String& description, bool copy);

    //==============================================================================
    int getBankIndex() const noexcept { return bankIndex; }
    int getDropIndex() const noexcept { return dropIndex; }
    /** The rows there are: those in view and a few beyond, and any that the user's work holds; in no order. */
    const std::vector<std::unique_ptr<Row>>& getRows() const noexcept { return rows; }
    /** The row that shows the program at this index of the bank, or nullptr when none is made for it. */
    Row* findRow (int index) const;
    ui::TextField& getNameEditor() noexcept { return nameEditor; }
    juce::ComboBox& getSortBox() noexcept { return sortBox; }
    juce::Button& getReceiveButton() noexcept { return receiveButton; }
    juce::Viewport& getViewport() noexcept { return viewport; }
    juce::Component& getRowsHolder() noexcept { return rowsHolder; }

    /** The bank as it is now; rows and actions check their indexes against it. */
    Bank& bank() const;
    Library& library() const;
    SorvaneProcessor& getProcessor() const noexcept { return processor; }

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragMove (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

private:
    friend class Row;

    enum SortId
    {
        sortPrompt = 1,
        sortByName,
        sortByCategory
    };

    void loadFile (const juce::File&);

    /** Calls then with the entry at index once the store has looked at the settings file for what other processes
        saved, when it (or another entry) still holds the program the page showed there; else the status line says
        why. Never after the column is gone. */
    void withFreshEntry (int index, std::function<void (BankColumn&, const ProgramEntry&)> then);

    /** The indexes of the programs that get rows: those in view and rowsBeyondView on either side. */
    juce::Range<int> indexesInView() const;

    /** A mouse button is down, or a drag runs: what the user pressed must stay where it is. */
    bool isMouseBusy();

    /** Gives the indexes in view a row each, taking the rows whose programs left the view, and updates every row
        in place. Rows held by the user's work keep their program. False while one of them is out of view. */
    bool showRowsInView();

    SorvaneProcessor& processor;
    const int bankIndex;

    juce::TextButton loadButton { "Load" }, saveButton { "Save" }, clearButton { "Clear" }, sendButton { "Send" },
        receiveButton { "Receive" };
    ui::TextField nameEditor;
    juce::String shownName; // the bank name as last shown; the editor differs from it while the user types
    juce::ComboBox sortBox;
    RowsViewport viewport;
    juce::Component rowsHolder; // the viewport's content; not owned by the viewport
    std::vector<std::unique_ptr<Row>> rows; // message thread: the rows made, in no order
    size_t shownCount = 0; // the program count the header shows and the rows holder's height follows
    std::unique_ptr<juce::FileChooser> chooser; // the running file dialog of the column and its rows
    int dropIndex = -1; // the gap a drag over the column points at, -1 = no drag over it

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BankColumn)
};

/** One program of the bank: its number, name, category and the SYX, A and B buttons. The column moves it to
    another program as the view scrolls, unless the user's work holds it; what it shows is updated in place as the
    bank changes. It reads its entry by index at each event and keeps nothing of it but what it shows. */
class BankColumn::Row : public juce::Component
{
public:
    Row (BankColumn& owner, int index);
    ~Row() override;

    /** Moves the row to the program at this index; update shows what it is. */
    void showIndex (int newIndex);

    /** Shows the entry. Only what differs is touched, and a name the user is typing is kept. */
    void update (const ProgramEntry& entry);

    /** The user works in the row: a name is typed, its category box is open, or a press or drag that started on
        it goes on. It must then keep its program and stay alive. */
    bool isHeld();

    void saveProgramFile();
    void renameProgram();
    void setCategory();

    /** The number shown for an index: one-based, at least three digits ("001", "010", "1000"). */
    static juce::String numberText (int index);

    int getIndex() const noexcept { return index; }
    bool isShownSelected() const noexcept { return selected; }
    ui::TextField& getNameEditor() noexcept { return nameEditor; }
    juce::ComboBox& getCategoryBox() noexcept { return categoryBox; }
    juce::TextButton& getSyxButton() noexcept { return syxButton; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    /** The row's entry, or nullptr when the bank no longer reaches this index. */
    const ProgramEntry* entry() const;

    BankColumn& owner;
    int index; // message thread: the program's place in the bank
    bool pressed = false; // message thread: the mouse went down on the row and has not come up
    bool dragging = false; // a drag started from the current press
    bool selected = false; // as last shown
    juce::String shownName; // as last shown; the editor differs from it while the user types
    int shownCategory = -1;

    ui::TextField nameEditor;
    juce::ComboBox categoryBox;
    juce::TextButton syxButton { "SYX" }, aButton { "A" }, bButton { "B" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Row)
};
