#include "KeptFiles.h"

#include <gtest/gtest.h>

#include <unordered_set>

// The settings file's record of kept files made: what it still names after their files are gone, and how much.

namespace
{
    /** Entries alike, in a row of the record: made this many days before now (less than 0: ahead of this clock), or
        an earlier version's, whose identity has no time. */
    struct RecordRun
    {
        int count;
        std::optional<double> daysAgo;
        bool there = false; // its kept files are still beside the settings
    };

    juce::StringArray recordRunIds (const RecordRun& run, juce::Time now)
    {
        juce::StringArray ids;

        for (int i = 0; i < run.count; ++i)
            ids.add (run.daysAgo ? KeptChanges::newId (KeptChanges::orderOf (now - juce::RelativeTime::days (*run.daysAgo), 0)) : KeptChanges::newId());

        return ids;
    }
} // namespace

TEST (KeptFilesRecord, GoneKeptFilesAreRememberedForTheirTimeOrAmongTheLatestWithinABound)
{
    struct Case
    {
        const char* what;
        std::vector<RecordRun> record; // oldest first
        std::vector<int> remembered; // of each run
    };

    constexpr auto days = (double) KeptFiles::rememberedDays;
    constexpr auto latest = KeptFiles::rememberedLatest;
    constexpr auto bound = KeptFiles::maxRemembered;
    const auto earlier = std::optional<double>();

    const Case cases[] {
        { "made within the time, past the latest", { { 10, days - 1 }, { latest, 1 } }, { 10, latest } },
        { "made before the time, past the latest", { { 10, days + 1 }, { latest, 1 } }, { 0, latest } },
        { "made before the time (kept long before a start took it in), among the latest", { { 10, days + 1 }, { latest - 10, 1 } }, { 10, latest - 10 } },
        { "an earlier version's, past the latest", { { 10, earlier }, { latest, 1 } }, { 0, latest } },
        { "an earlier version's, among the latest", { { 10, earlier }, { latest - 10, earlier } }, { 10, latest - 10 } },
        { "hours ahead: another machine's clock", { { 10, -0.2 }, { latest, 1 } }, { 10, latest } },
        { "years ahead: no time, not remembered for years", { { 10, -3650 }, { latest, 1 } }, { 0, latest } },
        { "years ahead push out none made lately", { { 10, 1 }, { latest + 10, -3650 } }, { 10, latest } },
        { "past the bound, the oldest go", { { 10, 1 }, { bound, 2 } }, { 0, bound } },
        { "still there: kept whatever its age, beside the bound", { { 10, 1000, true }, { 10, earlier, true }, { bound, 1 } }, { 10, 10, bound } },
    };

    const auto now = juce::Time (2026, 5, 1, 12, 0);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::vector<juce::StringArray> runs;
        juce::StringArray record, there;

        for (const auto& run : c.record)
        {
            runs.push_back (recordRunIds (run, now));
            record.addArray (runs.back());

            if (run.there)
                there.addArray (runs.back());
        }

        const auto kept = KeptFiles::remembered (record, there, now);
        const std::unordered_set<juce::String> keptSet (kept.begin(), kept.end());

        for (size_t run = 0; run < runs.size(); ++run)
        {
            const auto count = std::count_if (runs[run].begin(), runs[run].end(), [&] (const juce::String& id)
                                              {
                                                  return keptSet.count (id) > 0;
                                              });
            EXPECT_EQ (count, c.remembered[run]) << "run " << run;
        }

        // In the record's order, which is how old each entry is when a later write bounds it again.
        juce::StringArray inOrder;

        for (const auto& id : record)
            if (keptSet.count (id) > 0)
                inOrder.add (id);

        EXPECT_EQ (kept, inOrder);
    }
}

TEST (KeptFilesRecord, WordsThatAreNoIdentityAndRepeatsGo)
{
    const auto id = KeptChanges::newId (KeptChanges::orderOf (juce::Time::getCurrentTime(), 0));
    const auto earlier = juce::String ("1f2e3d4c5b6a7980");
    const auto record = KeptFiles::recordOf (earlier + " " + id + "  x-1 " + earlier + " ABCD " + juce::String::repeatedString ("a", 65));

    EXPECT_EQ (KeptFiles::remembered (record, {}, juce::Time::getCurrentTime()), juce::StringArray (id, earlier));
}

TEST (KeptFilesRecord, OnlyTheLatestEntriesAreReadWhateverTheRecordsSize)
{
    // Damage or another program may grow the record to megabytes: what is read of it stays within the bound.
    juce::StringArray written;

    for (int i = 0; i < KeptFiles::maxRecordRead + 100; ++i)
        written.add (KeptChanges::newId());

    const auto hugeWord = juce::String::repeatedString ("a", 1 << 20);
    const auto read = KeptFiles::recordOf (hugeWord + " " + written.joinIntoString (" ") + "  " + hugeWord);

    ASSERT_EQ (read.size(), KeptFiles::maxRecordRead);
    EXPECT_EQ (read[0], written[100]);
    EXPECT_EQ (read.strings.getLast(), written.strings.getLast());
}
