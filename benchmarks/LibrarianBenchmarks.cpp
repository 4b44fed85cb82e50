#include "FakeMidiDevices.h"
#include "MouseEvents.h"
#include "ScopedHome.h"
#include "ScratchFolder.h"

#include "BankEditing.h"
#include "Dialogs.h"
#include "Look.h"
#include "SorvaneProcessor.h"
#include "librarian/BankColumn.h"
#include "librarian/LibrarianView.h"

#include <benchmark/benchmark.h>

// The librarian page with three banks of 10,000 programs, built headless: each measurement runs from the event to
// the page painted again (a snapshot of the whole page, which paints every visible row). What the settings store
// does is left out: the banks are set up in the library's banks directly, and a change is made on them as the store
// shows one at once, followed by its change message; what is timed is the page's part.
namespace
{
    constexpr int programsPerBank = 10000;
    constexpr int wheelStep = 44; // pixels: one notch of a mouse wheel over a viewport

    /** Answers every file dialog with one file. */
    struct ChosenFile final : Dialogs::Handler
    {
        ChosenFile() { Dialogs::setHandler (this); }
        ~ChosenFile() override { Dialogs::setHandler (nullptr); }

        void confirm (const juce::String&, const juce::String&, juce::MessageBoxIconType, std::function<void()>) override {}
        void notify (const juce::String&, const juce::String&, juce::MessageBoxIconType) override {}
        void openInBrowser (const juce::URL&) override {}

        void chooseFile (bool, const juce::String&, const juce::File&, const juce::String&, std::function<void (const juce::File&)> onChosen) override
        {
            onChosen (file);
        }

        juce::File file;
    };

    struct Page : juce::Component,
                  juce::DragAndDropContainer
    {
        explicit Page (SorvaneProcessor& processor) : view (processor)
        {
            setLookAndFeel (&getSharedLook());
            addAndMakeVisible (view);
            setSize (1256, 730);
            view.setBounds (getLocalBounds());
        }

        ~Page() override { setLookAndFeel (nullptr); }

        LibrarianView view;
    };

    /** A program named after its bank and place, in one of the 16 categories. */
    ProgramEntry entryFor (int bank, int index)
    {
        Bank one;
        Program program;
        program.name = "P" + juce::String (bank) + "-" + juce::String (index);
        program.values[(size_t) findParam ("cat")] = index % 16;
        appendProgram (one, program);
        return one.entries.front();
    }

    struct LibrarianPage
    {
        LibrarianPage()
        {
            for (int bank = 0; bank < 3; ++bank)
            {
                auto& filled = library().banks[(size_t) bank];
                clearBank (filled, bank);
                filled.entries.reserve (programsPerBank);

                for (int i = 0; i < programsPerBank; ++i)
                    filled.entries.push_back (entryFor (bank, i));
            }

            library().sendChangeMessage();
            library().dispatchPendingMessages();
            open();
        }

        ~LibrarianPage()
        {
            page.reset();

            for (int bank = 0; bank < 3; ++bank)
                clearBank (library().banks[(size_t) bank], bank);

            home.deleteRecursively();
        }

        void open() { page = std::make_unique<Page> (processor); }

        Library& library() { return *processor.library; }
        BankColumn& column (int bank) { return page->view.getColumn (bank); }

        /** The row that shows this program of the bank; the column must be scrolled to it. */
        BankColumn::Row& row (int bank, int index) { return *column (bank).findRow (index); }

        /** Scrolls a column so that the program at index is at the top of its list. */
        void scrollTo (int bank, int index) { column (bank).getViewport().setViewPosition (0, index * BankColumn::rowHeight); }

        /** The page's part of a change made on the banks: its change message delivered, then the page painted. */
        void showChange()
        {
            library().sendChangeMessage();
            deliverAndPaint();
        }

        /** The library's change message delivered, then the page painted. */
        void deliverAndPaint()
        {
            library().dispatchPendingMessages();
            paint();
        }

        void paint()
        {
            auto image = page->createComponentSnapshot (page->getLocalBounds(), true, 1.0f);
            benchmark::DoNotOptimize (image.getPixelAt (10, 10));
        }

        juce::ScopedJuceInitialiser_GUI juce;
        juce::File home = makeScratchFolder ("sorvane-librarian-benchmark");
        ScopedHome scopedHome { home }; // the settings file the page saves at each change is not the user's
        SorvaneProcessor processor { std::make_unique<FakeMidiDevices> (std::make_shared<FakeMidiDevices::State>()) };
        std::unique_ptr<Page> page;
    };
} // namespace

// From the view's constructor to the end of its first paint.
static void LibrarianOpenPage (benchmark::State& state)
{
    LibrarianPage page;

    for (auto _ : state)
    {
        state.PauseTiming();
        page.page.reset();
        state.ResumeTiming();

        page.open();
        page.paint();
    }
}
BENCHMARK (LibrarianOpenPage)->Unit (benchmark::kMillisecond);

// Programs received into a bank scrolled to its middle: each iteration appends the argument's count, and they go
// again before the next.
static void LibrarianReceivePrograms (benchmark::State& state)
{
    LibrarianPage page;
    const auto count = (int) state.range (0);
    auto& bank = page.library().banks[0];
    page.library().setReceiveBank (0, &page.processor);
    page.scrollTo (0, programsPerBank / 2);

    for (auto _ : state)
    {
        for (int i = 0; i < count; ++i)
            bank.entries.push_back (entryFor (0, programsPerBank + i));

        page.showChange();

        state.PauseTiming();
        bank.entries.resize (programsPerBank);
        page.showChange();
        state.ResumeTiming();
    }
}
BENCHMARK (LibrarianReceivePrograms)->Arg (1)->Arg (100)->Unit (benchmark::kMillisecond);

// One notch of the mouse wheel down the middle bank, from its top to its end and again.
static void LibrarianScrollStep (benchmark::State& state)
{
    LibrarianPage page;
    auto& viewport = page.column (1).getViewport();
    const auto end = programsPerBank * BankColumn::rowHeight - viewport.getViewHeight();
    int y = 0;

    for (auto _ : state)
    {
        y = y + wheelStep > end ? 0 : y + wheelStep;
        viewport.setViewPosition (0, y);
        page.paint();
    }
}
BENCHMARK (LibrarianScrollStep)->Unit (benchmark::kMillisecond);

// The scroll bar's thumb dragged far: every step shows other programs.
static void LibrarianScrollJump (benchmark::State& state)
{
    LibrarianPage page;
    int jump = 0;

    for (auto _ : state)
    {
        page.scrollTo (1, (++jump * 3571) % (programsPerBank - 20));
        page.paint();
    }
}
BENCHMARK (LibrarianScrollJump)->Unit (benchmark::kMillisecond);

static void LibrarianSelectionClick (benchmark::State& state)
{
    LibrarianPage page;
    page.scrollTo (1, programsPerBank / 2);
    int click = 0;

    for (auto _ : state)
    {
        auto& row = page.row (1, programsPerBank / 2 + click++ % 15);
        row.mouseDown (mouseEvent (row, { 10.0f, 15.0f }));
        page.deliverAndPaint();
    }
}
BENCHMARK (LibrarianSelectionClick)->Unit (benchmark::kMillisecond);

static void LibrarianRename (benchmark::State& state)
{
    LibrarianPage page;
    page.scrollTo (2, programsPerBank / 2);
    const auto index = programsPerBank / 2 + 3;
    int rename = 0;

    for (auto _ : state)
    {
        renameProgram (page.library().banks[2], index, "N" + juce::String (rename++ % 1000));
        page.showChange();
    }
}
BENCHMARK (LibrarianRename)->Unit (benchmark::kMillisecond);

static void LibrarianCategoryChange (benchmark::State& state)
{
    LibrarianPage page;
    page.scrollTo (2, programsPerBank / 2);
    const auto index = programsPerBank / 2 + 3;
    int category = 0;

    for (auto _ : state)
    {
        setProgramCategory (page.library().banks[2], index, ++category % 16);
        page.showChange();
    }
}
BENCHMARK (LibrarianCategoryChange)->Unit (benchmark::kMillisecond);

// A program dragged from the middle of one bank onto the middle of the next and back, both scrolled there: both
// columns lose or gain a row each time. The drag's move over the target marks the gap the drop takes.
static void LibrarianDropBetweenBanks (benchmark::State& state)
{
    LibrarianPage page;
    page.scrollTo (0, programsPerBank / 2);
    page.scrollTo (1, programsPerBank / 2);
    int drop = 0;

    for (auto _ : state)
    {
        const auto source = drop % 2, target = 1 - source;
        ++drop;

        state.PauseTiming();
        page.library().selectProgram (source, programsPerBank / 2 + 2, false, false);
        page.deliverAndPaint();
        state.ResumeTiming();

        auto& column = page.column (target);
        const juce::Point<int> over { 100, column.getViewport().getY() + 5 * BankColumn::rowHeight };
        column.itemDragMove ({ programDragPrefix + juce::String (source), nullptr, over });
        auto& banks = page.library().banks;
        dropSelection (banks[(size_t) source], banks[(size_t) target], column.getDropIndex(), false);
        column.itemDragExit ({ programDragPrefix + juce::String (source), nullptr, over });
        page.showChange();
    }
}
BENCHMARK (LibrarianDropBetweenBanks)->Unit (benchmark::kMillisecond);

// The page's part of a sort of a bank scrolled to its middle, by name and by category in turn: the sort itself is
// the library's (BankSortOnly).
static void LibrarianSort (benchmark::State& state)
{
    LibrarianPage page;
    page.scrollTo (2, programsPerBank / 2);
    int sort = 0;

    for (auto _ : state)
    {
        state.PauseTiming();
        sortBank (page.library().banks[2], sort++ % 2 == 0 ? BankOrder::byName : BankOrder::byCategory);
        state.ResumeTiming();

        page.showChange();
    }
}
BENCHMARK (LibrarianSort)->Unit (benchmark::kMillisecond);

// The library's sort of a bank of 10,000 programs, by name and by category in turn, with no page.
static void BankSortOnly (benchmark::State& state)
{
    Bank bank;

    for (int i = 0; i < programsPerBank; ++i)
        bank.entries.push_back (entryFor (0, (i * 7919) % programsPerBank));

    int sort = 0;

    for (auto _ : state)
        sortBank (bank, sort++ % 2 == 0 ? BankOrder::byName : BankOrder::byCategory);
}
BENCHMARK (BankSortOnly)->Unit (benchmark::kMillisecond);

// A bank file of 10,000 programs loaded into an empty bank, through the library's change: this one includes the
// settings store's work.
static void LibrarianLoadBankFile (benchmark::State& state)
{
    LibrarianPage page;
    ChosenFile dialogs;
    dialogs.file = page.home.getChildFile ("Big.MM2-BANK.syx");
    const auto bytes = page.library().bankToSysEx (0, 3);
    dialogs.file.replaceWithData (bytes.getData(), bytes.getSize());

    for (auto _ : state)
    {
        state.PauseTiming();
        clearBank (page.library().banks[2], 2);
        page.showChange();
        state.ResumeTiming();

        page.column (2).loadBankOrProgram();
        page.deliverAndPaint();

        if (page.library().banks[2].entries.size() != (size_t) programsPerBank)
            state.SkipWithError ("the bank did not load");
    }
}
BENCHMARK (LibrarianLoadBankFile)->Unit (benchmark::kMillisecond);
