#pragma once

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

    Message thread only. The column keeps no copy of the bank: it reads the library at each event, and every
    action ends in the library's save, whose change message brings all pages in step (refresh).
*/
class BankColumn : public juce::Component,
                   public juce::DragAndDropTarget
{
public:
    class Row;

    static constexpr int rowHeight = 30;

    BankColumn (SorvaneProcessor&, int bankIndex);
    ~BankColumn() override;

    /** Brings the column in step with its bank. Rows are updated in place, so a change never destroys the row
        under the mouse or a name being typed; rows are added or removed only while no mouse button is down and
        no drag runs. False when that is still waiting: call again later. */
    bool refresh();

    /** Places the rows and sizes the rows holder to them. */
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
    const std::vector<std::unique_ptr<Row>>& getRows() const noexcept { return rows; }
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

    /** The entry at index once what other processes saved is read, when it (or another entry) still holds the
        program the page showed there; else nullptr, and the status line says why. */
    const ProgramEntry* freshEntry (int index);
    bool mustWaitToRebuild();
    void resizeRows (size_t count);

    SorvaneProcessor& processor;
    const int bankIndex;

    juce::TextButton loadButton { "Load" }, saveButton { "Save" }, clearButton { "Clear" }, sendButton { "Send" },
        receiveButton { "Receive" };
    ui::TextField nameEditor;
    juce::String shownName; // the bank name as last shown; the editor differs from it while the user types
    juce::ComboBox sortBox;
    juce::Viewport viewport;
    juce::Component rowsHolder; // the viewport's content; not owned by the viewport
    std::vector<std::unique_ptr<Row>> rows;
    size_t shownCount = 0; // the program count the header shows
    std::unique_ptr<juce::FileChooser> chooser; // the running file dialog of the column and its rows
    int dropIndex = -1; // the gap a drag over the column points at, -1 = no drag over it

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BankColumn)
};

/** One program of the bank: its number, name, category and the SYX, A and B buttons. Its index stays the same
    for its life; what it shows is updated in place as the bank changes. */
class BankColumn::Row : public juce::Component
{
public:
    Row (BankColumn& owner, int index);
    ~Row() override;

    /** Shows the entry. Only what differs is touched, and a name the user is typing is kept. */
    void update (const ProgramEntry& entry);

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
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    /** The row's entry, or nullptr when the bank no longer reaches this index. */
    const ProgramEntry* entry() const;

    BankColumn& owner;
    const int index;
    bool dragging = false; // a drag started from the current press
    bool selected = false; // as last shown
    juce::String shownName; // as last shown; the editor differs from it while the user types
    int shownCategory = -1;

    ui::TextField nameEditor;
    juce::ComboBox categoryBox;
    juce::TextButton syxButton { "SYX" }, aButton { "A" }, bButton { "B" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Row)
};
