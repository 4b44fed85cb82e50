/*
 * Lays three bank columns side by side and refreshes them all on each library change message. A
 * column that reports unfinished work starts a timer that repeats the refresh until all are in
 * step.
 */
#include "librarian/LibrarianView.h"
#include "librarian/BankColumn.h"

#include "SorvaneProcessor.h"

namespace
{
    constexpr int columnGap = 8;
    constexpr int retryMs = 50;
} // namespace

LibrarianView::LibrarianView (SorvaneProcessor& p) : processor (p)
{
    for (size_t i = 0; i < columns.size(); ++i)
    {
        columns[i] = std::make_unique<BankColumn> (processor, (int) i);
        addAndMakeVisible (*columns[i]);
    }

    processor.library->addChangeListener (this);
}

LibrarianView::~LibrarianView()
{
    processor.library->removeChangeListener (this);
}

void LibrarianView::refreshColumns()
{
    bool inStep = true;

    // The call stands before &&, so a column is refreshed even when an earlier one returned false.
    for (auto& column : columns)
        inStep = column->refresh() && inStep;

    if (inStep)
        stopTimer();
    else if (! isTimerRunning())
        startTimer (retryMs);
}

void LibrarianView::resized()
{
    // A width of 916 gives columns of 300 at 0, 308 and 616.
    const auto width = (getWidth() - 2 * columnGap) / 3;

    for (size_t i = 0; i < columns.size(); ++i)
        columns[i]->setBounds ((int) i * (width + columnGap), 0, width, getHeight());
}

void LibrarianView::changeListenerCallback (juce::ChangeBroadcaster*)
{
    refreshColumns();
}

void LibrarianView::timerCallback()
{
    refreshColumns();
}
