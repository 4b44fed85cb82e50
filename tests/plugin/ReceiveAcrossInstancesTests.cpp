#include "LibraryEdit.h"
#include "MessagePump.h"
#include "ProcessorRig.h"
#include "StatusTexts.h"

// Instance 0 lights Receive in each test; the host routes the synth's output to whichever instances it likes.

namespace
{
    enum class Shows
    {
        closed, // no editor
        editorPage,
        librarianPage
    };

    /** One instance of the plug-in on a host's track. */
    struct Track : public ProcessorRig
    {
        explicit Track (Shows shows) { show (shows); }

        void show (Shows shows)
        {
            if (shows == Shows::closed)
            {
                editor.reset(); // the editor tells the processor it shows no librarian page, as it closes
                return;
            }

            if (editor == nullptr)
                editor.reset (processor.createEditorIfNeeded());

            processor.setLibrarianShown (shows == Shows::librarianPage);
        }

        /** The synth's programs reach this track's MIDI input in one block; waits until the message thread has
            handled them, dropped or not. */
        void receive (const std::vector<std::vector<juce::uint8>>& dumps)
        {
            juce::MidiBuffer in;

            for (auto& dump : dumps)
                in.addEvent (dump.data(), (int) dump.size(), 0);

            processor.setStatus ({});
            receiveBlock (in);
        }

        std::unique_ptr<juce::AudioProcessorEditor> editor;
    };

    /** Programs named as given (eight characters at most); each test gives names of its own, since the store keeps what it was handed for a
        while, and an equal program handed in by another instance in the test before would be taken for a copy. */
    std::vector<std::vector<juce::uint8>> programsNamed (const juce::StringArray& names)
    {
        std::vector<std::vector<juce::uint8>> result;

        for (auto& name : names)
        {
            Program program;
            program.name = name;
            const auto bytes = program.toSysEx (0);
            result.emplace_back (bytes.begin(), bytes.end());
        }

        return result;
    }

    struct ReceiveAcrossInstances : public ::testing::Test
    {
        ReceiveAcrossInstances() { library->setReceiveBank (-1, nullptr); }

        ~ReceiveAcrossInstances() override
        {
            tracks.clear();
            library->setReceiveBank (-1, nullptr);
            edit (*library, [this] (LibraryContent& l)
                  {
                      l.banks[1].entries.resize (before);
                  });
        }

        void openTracks (const std::vector<Shows>& pages)
        {
            for (auto shows : pages)
                tracks.push_back (std::make_unique<Track> (shows));
        }

        /** Lit in the first track's librarian, as its Receive button does. */
        void lightReceive() { library->setReceiveBank (1, &tracks[0]->processor); }

        juce::StringArray addedNames() const
        {
            juce::StringArray names;
            const auto& entries = library->banks[1].entries;

            for (auto i = before; i < entries.size(); ++i)
                names.add (programNameFromSysEx (entries[i].data.data(), (int) entries[i].data.size()));

            return names;
        }

        juce::String receivedInto() const { return StatusTexts::receivedInto (library->banks[1].name); }

        std::shared_ptr<Library> library = Library::getShared();
        const size_t before = library->banks[1].entries.size();
        std::vector<std::unique_ptr<Track>> tracks;
    };
} // namespace

TEST_F (ReceiveAcrossInstances, EachProgramLandsOnceWhicheverInstancesGetIt)
{
    enum Took
    {
        nothing,
        bank, // handed to the bank: its parts unchanged, the status says the bank took it
        part // its current part (A) took it
    };

    struct Case
    {
        const char* what;
        std::vector<Shows> pages; // per track; the first lit Receive
        std::vector<int> reached; // the tracks the synth's output reaches, in the order the host serves them
        juce::StringArray sent;
        juce::StringArray added;
        std::vector<Took> took; // per track
    };

    const auto lib = Shows::librarianPage, page = Shows::editorPage, closed = Shows::closed;
    const juce::StringArray fiveInits { "INIT", "INIT", "INIT", "INIT", "INIT" };

    const Case cases[] {
        { "only the other gets it, on its librarian page", { lib, lib }, { 1 }, { "B lib" }, { "B lib" }, { nothing, bank } },
        { "only the other gets it, on its editor page", { lib, page }, { 1 }, { "B page" }, { "B page" }, { nothing, bank } },
        { "only the other gets it, its editor closed", { lib, closed }, { 1 }, { "B shut" }, { "B shut" }, { nothing, bank } },
        { "both get it, the other first", { lib, page }, { 1, 0 }, { "Both" }, { "Both" }, { bank, bank } },
        { "three get it", { lib, page, closed }, { 2, 0, 1 }, { "Three", "Other" }, { "Three", "Other" }, { bank, bank, bank } },
        { "three get it, only the third shows the librarian", { page, closed, lib }, { 1, 2, 0 }, { "Third" }, { "Third" }, { bank, bank, bank } },
        { "five INIT programs reach both", { lib, lib }, { 0, 1 }, fiveInits, fiveInits, { bank, bank } },
        { "five INIT programs reach the two that didn't light it", { lib, page, closed }, { 2, 1 }, fiveInits, fiveInits, { nothing, bank, bank } },
        { "no librarian shown: each does what it does alone", { page, page, closed }, { 1, 2 }, { "Alone" }, {}, { nothing, part, nothing } },
    };

    for (size_t i = 0; i < std::size (cases); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE (c.what);

        // Programs of a case of their own: the INIT programs of the case before must not be taken for copies.
        juce::StringArray sentNames, expectedAdded;

        for (auto& name : c.sent)
            sentNames.add (name + juce::String (i));

        for (auto& name : c.added)
            expectedAdded.add (name + juce::String (i));

        openTracks (c.pages);

        lightReceive();
        const auto programs = programsNamed (sentNames);

        for (auto t : c.reached)
            tracks[(size_t) t]->receive (programs);

        EXPECT_EQ (addedNames().joinIntoString ("|"), expectedAdded.joinIntoString ("|"));

        for (size_t t = 0; t < tracks.size(); ++t)
        {
            SCOPED_TRACE ("track " + juce::String (t));
            auto& p = tracks[t]->processor;
            EXPECT_EQ (p.getPartName (0), c.took[t] == part ? sentNames[sentNames.size() - 1] : juce::String ("Init"));
            EXPECT_EQ (p.getPartName (1), "Init");

            if (c.took[t] == bank)
                EXPECT_EQ (p.getStatusText(), receivedInto());
            else if (c.took[t] == part)
                EXPECT_EQ (p.getStatusText(), StatusTexts::receivedInPart ("A"));
        }

        EXPECT_EQ (library->getReceiveBank(), 1);
        tracks.clear();
        EXPECT_EQ (library->getReceiveBank(), -1) << "the instance that lit it closed";
        edit (*library, [this] (LibraryContent& l)
              {
                  l.banks[1].entries.resize (before);
              });
    }
}

TEST_F (ReceiveAcrossInstances, ReceiveWorksWhileAnyInstanceShowsItsLibrarian)
{
    openTracks ({ Shows::librarianPage, Shows::librarianPage });
    lightReceive();

    // The window of the instance that lit it closes; the other still shows Receive lit.
    tracks[0]->show (Shows::closed);
    tracks[1]->receive (programsNamed ({ "Closed 1" }));
    tracks[0]->receive (programsNamed ({ "Closed 1" }));
    tracks[0]->receive (programsNamed ({ "Closed 2" }));
    EXPECT_EQ (addedNames().joinIntoString ("|"), "Closed 1|Closed 2");
    EXPECT_EQ (tracks[1]->processor.getStatusText(), receivedInto());

    // Neither shows its librarian now: Receive stays lit, and the other's part takes what it gets.
    tracks[1]->show (Shows::editorPage);
    tracks[1]->receive (programsNamed ({ "Closed 3" }));
    EXPECT_EQ (addedNames().size(), 2);
    EXPECT_EQ (tracks[1]->processor.getPartName (0), "Closed 3");
    EXPECT_EQ (library->getReceiveBank(), 1);

    tracks[0]->show (Shows::librarianPage);
    tracks[1]->receive (programsNamed ({ "Closed 4" }));
    EXPECT_EQ (addedNames().size(), 3);
    EXPECT_EQ (tracks[1]->processor.getPartName (0), "Closed 3");

    tracks.erase (tracks.begin());
    EXPECT_EQ (library->getReceiveBank(), -1);
}

// A program an instance asked for goes where it went with that instance alone; the bank still takes each program
// the synth sends once.
TEST_F (ReceiveAcrossInstances, AFetchAnsweredWhileReceiveIsLitElsewhere)
{
    struct Case
    {
        const char* what;
        Shows fetcherShows;
        std::vector<int> reached;
        bool added;
        bool partBTakesIt;
    };

    const Case cases[] {
        { "from its librarian page, the answer reaching it alone", Shows::librarianPage, { 1 }, true, false },
        { "from its librarian page, the answer reaching both", Shows::librarianPage, { 1, 0 }, true, false },
        { "from its editor page, the answer reaching it alone", Shows::editorPage, { 1 }, false, true },
        { "from its editor page, the answer reaching both", Shows::editorPage, { 0, 1 }, true, true },
    };

    for (size_t i = 0; i < std::size (cases); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE (c.what);
        const auto name = "Fetched" + juce::String (i);

        openTracks ({ Shows::librarianPage, c.fetcherShows });
        lightReceive();
        auto& fetcher = tracks[1]->processor;
        fetcher.requestProgram (1);

        for (auto t : c.reached)
            tracks[(size_t) t]->receive (programsNamed ({ name }));

        EXPECT_EQ (addedNames().joinIntoString ("|"), c.added ? name : juce::String());
        EXPECT_EQ (fetcher.getPartName (0), "Init");
        EXPECT_EQ (fetcher.getPartName (1), c.partBTakesIt ? name : juce::String ("Init"));
        EXPECT_EQ (fetcher.getStatusText(), c.partBTakesIt ? StatusTexts::receivedInPart ("B") : receivedInto());
        EXPECT_EQ (fetcher.pendingFetchPart.load(), -1);

        tracks.clear();
        edit (*library, [this] (LibraryContent& l)
              {
                  l.banks[1].entries.resize (before);
              });
    }
}
