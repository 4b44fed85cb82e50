#include "FakeMidiDevices.h"
#include "LibraryEdit.h"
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

// The librarian page with three banks of 500 programs, built headless: each measurement runs from the event
// to the page painted again (a snapshot of the whole page, which paints every visible row).
namespace
{
    constexpr int programsPerBank = 500;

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

    struct LibrarianPage
    {
        LibrarianPage()
        {
            edit (library(), [] (Library& l)
                  {
                      for (int bank = 0; bank < 3; ++bank)
                      {
                          auto& entries = l.banks[(size_t) bank];
                          clearBank (entries, bank);

                          for (int i = 0; i < programsPerBank; ++i)
                          {
                              Program program;
                              program.name = "P" + juce::String (bank) + "-" + juce::String (i);
                              appendProgram (entries, program);
                          }
                      }
                  });
            library().dispatchPendingMessages();
            page = std::make_unique<Page> (processor);
        }

        ~LibrarianPage()
        {
            page.reset();

            edit (library(), [] (Library& l)
                  {
                      for (int bank = 0; bank < 3; ++bank)
                          clearBank (l.banks[(size_t) bank], bank);
                  });
            home.deleteRecursively();
        }

        Library& library() { return *processor.library; }
        BankColumn& column (int bank) { return page->view.getColumn (bank); }

        /** The library's change message delivered, then the page painted. */
        void deliverAndPaint()
        {
            library().dispatchPendingMessages();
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

static void LibrarianSelectionClick (benchmark::State& state)
{
    LibrarianPage page;
    int click = 0;

    for (auto _ : state)
    {
        auto& row = *page.column (1).getRows()[(size_t) (click++ % 15)];
        row.mouseDown (mouseEvent (row, { 10.0f, 15.0f }));
        page.deliverAndPaint();
    }
}
BENCHMARK (LibrarianSelectionClick)->Unit (benchmark::kMillisecond);

static void LibrarianRename (benchmark::State& state)
{
    LibrarianPage page;
    int rename = 0;

    for (auto _ : state)
    {
        auto& row = *page.column (2).getRows()[3];
        row.getNameEditor().setText ("N" + juce::String (rename++ % 1000), false);
        row.renameProgram();
        page.deliverAndPaint();
    }
}
BENCHMARK (LibrarianRename)->Unit (benchmark::kMillisecond);

// A program moved to the top of the next bank and back: both columns lose or gain a row each time.
static void LibrarianDropBetweenBanks (benchmark::State& state)
{
    LibrarianPage page;
    int drop = 0;

    for (auto _ : state)
    {
        const auto source = drop++ % 2;
        page.library().selectProgram (source, 0, false, false);
        page.column (1 - source).dropPrograms (programDragPrefix + juce::String (source), false);
        page.deliverAndPaint();
    }
}
BENCHMARK (LibrarianDropBetweenBanks)->Unit (benchmark::kMillisecond);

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
        edit (page.library(), [] (Library& l) { clearBank (l.banks[2], 2); });
        page.deliverAndPaint();
        state.ResumeTiming();

        page.column (2).loadBankOrProgram();
        page.deliverAndPaint();

        if (page.column (2).getRows().size() != (size_t) programsPerBank)
            state.SkipWithError ("the bank did not load");
    }
}
BENCHMARK (LibrarianLoadBankFile)->Unit (benchmark::kMillisecond);
