#include "librarian/LibrarianView.h"

#include "SorvaneProcessor.h"

LibrarianView::LibrarianView (SorvaneProcessor& p) : processor (p)
{
    juce::ignoreUnused (processor);
}

LibrarianView::~LibrarianView() = default;
