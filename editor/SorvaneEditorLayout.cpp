// The builders of the editor page: sections, tabbed sections, captions and bound controls. Every rectangle they
// take is in page coordinates, whatever component the child ends up in, so the layout table reads as one page.
#include "SorvaneEditor.h"

#include "ClipSection.h"
#include "EditorTexts.h"
#include "ModMatrix.h"
#include "SorvaneProcessor.h"
#include "mmod/RingOverlay.h"
#include "mmod/RoutesView.h"
#include "ui/Check.h"
#include "ui/Knob.h"
#include "ui/KnobGeometry.h"
#include "ui/Palette.h"
#include "ui/Radio.h"
#include "ui/Section.h"
#include "ui/Select.h"
#include "ui/StepGrid.h"
#include "ui/TabButton.h"

namespace
{
    // Tests run top to bottom and the first match wins. The prefix tests let titles such as
    // "Filter 2" share the colour of their kind, while the others need the exact title. Case
    // counts, and a title that matches nothing takes the default accent.
    juce::uint32 accentForTitle (const juce::String& title)
    {
        if (title.startsWith ("Oscillator"))
            return Palette::accentOscillator;
        if (title.startsWith ("Filter"))
            return Palette::accentFilter;
        if (title == "Effects" || title == "Delay" || title == "Reverb")
            return Palette::accentEffects;
        if (title.startsWith ("Envelope"))
            return Palette::accentEnvelope;
        if (title.startsWith ("LFO"))
            return Palette::accentLfo;
        if (title == "Operators")
            return Palette::accentOperators;
        if (title.startsWith ("Modulation"))
            return Palette::accentModulation;
        if (title == "Arpeggiator")
            return Palette::accentArpeggiator;

        return Palette::accentDefault;
    }

    // A key the clipboard doesn't know counts as 0 instances, so callers can compare the result
    // without a separate check.
    int instanceCount (const juce::String& key)
    {
        const auto* section = findClipSection (key);
        return section != nullptr ? (int) section->instances.size() : 0;
    }
} // namespace

// Converts the area from page to parent coordinates: under a panel at (0, 746) in the page, an
// area at (20, 760) lands at (20, 14). The parent must already have its own place, because the
// conversion reads it now and isn't repeated.
void SorvaneEditor::placeChild (juce::Component& parent, juce::Component& child, juce::Rectangle<int> area)
{
    parent.addAndMakeVisible (child);
    child.setBounds (parent.getLocalArea (&page, area));
}

// Callers get a plain pointer to configure the section; the editor keeps the object itself in
// owned. The callbacks capture this, which holds because the sections belong to the editor.
ui::Section* SorvaneEditor::addSection (juce::Component& parent, juce::Rectangle<int> area, const juce::String& title, bool largeHeader, const juce::String& key, bool draggable)
{
    auto section = std::make_unique<ui::Section> (title, largeHeader, key, 0, draggable);
    section->accent = accentForTitle (title);
    placeChild (parent, *section, area);

    section->onClick = [this] (const juce::String& sectionKey, int instance)
    {
        openClipDialog (sectionKey, instance);
    };
    section->onCopyDrop = [this] (const juce::String& sectionKey, int from, int to)
    {
        copyTab (sectionKey, from, to);
    };

    // Taken before the move below, which leaves the unique_ptr empty.
    auto* result = section.get();
    sections.push_back (result);
    owned.push_back (std::move (section));
    return result;
}

// Builds one page and one button per label and returns the empty pages, in tab order, for the
// caller to fill. modSources and watchedIds are indexed without a check, so each needs at least as
// many entries as labels.
std::vector<juce::Component*> SorvaneEditor::addTabbedSection (const TabbedSection& tabbed)
{
    auto* section = addSection (page, tabbed.area, tabbed.title, true, tabbed.key, true);
    const auto area = tabbed.area;
    const auto header = section->headerHeight();
    const auto numTabs = tabbed.labels.size();

    std::vector<juce::Component*> pages;

    for (int i = 0; i < numTabs; ++i)
    {
        auto tabPage = std::make_unique<juce::Component>();
        // The page covers the section below its header; the jmax keeps the height from going
        // negative when the area is shorter than the header.
        placeChild (*section, *tabPage, { area.getX(), area.getY() + header, area.getWidth(), juce::jmax (0, area.getHeight() - header) });
        tabPage->setVisible (i == 0);
        pages.push_back (tabPage.get());
        owned.push_back (std::move (tabPage));
    }

    // The first label decides for the whole row: one letter gives 30 pixels, otherwise more than
    // three tabs give 54 and fewer give 62.
    const auto tabWidth = tabbed.labels[0].length() == 1 ? 30 : numTabs > 3 ? 54
                                                                            : 62;
    // Tabs get the section's key only when there are two or more instances to copy between;
    // otherwise they get an empty one.
    const auto groupKey = instanceCount (tabbed.key) >= 2 ? tabbed.key : juce::String();
    std::vector<ui::TabButton*> tabs;

    for (int i = 0; i < numTabs; ++i)
    {
        const auto source = tabbed.modSources[(size_t) i];
        juce::StringArray watched;

        for (auto& id : tabbed.watchedIds[(size_t) i])
            watched.add (id);

        auto tab = std::make_unique<ui::TabButton> (tabbed.labels[i], section->accent, i, source, watched, processor, i == 0, groupKey);
        // A negative source means that the tab stands for no modulation source, so its tip is the
        // drop hint instead of a source name.
        tab->setTooltip (source >= 0 ? EditorTexts::modulateWith + modSourceName (source) : EditorTexts::tabDropHint);
        tab->onCopyDrop = [this] (const juce::String& key, int from, int to)
        {
            copyTab (key, from, to);
        };

        // The row is aligned to the right. With a right edge of 640 and three 62-pixel tabs, x is
        // 434, 500 and 566; the last tab ends at 628, its 4-pixel gap and the 8-pixel margin
        // making up the rest.
        const auto x = area.getRight() - 8 - numTabs * (tabWidth + 4) + i * (tabWidth + 4);
        placeChild (*section, *tab, { x, area.getY() + 6, tabWidth, 20 });

        tabs.push_back (tab.get());
        tabButtons.push_back (tab.get());
        owned.push_back (std::move (tab));
    }

    // A second pass, because each handler copies the tabs vector and needs it complete. Copies are
    // needed as both vectors are gone after the return; the components they point to live on in
    // owned.
    for (auto* tab : tabs)
        tab->onClick = [this, section, tabs, pages] (int index)
        {
            selectTab (*section, tabs, pages, index);
        };

    return pages;
}

// Switches visibility only, so the hidden pages keep their controls. With two instances, tab 1
// sets the section's instance to 1, while tab 2 would leave it as it was.
void SorvaneEditor::selectTab (ui::Section& section, const std::vector<ui::TabButton*>& tabs, const std::vector<juce::Component*>& pages, int tab)
{
    for (size_t i = 0; i < pages.size(); ++i)
        pages[i]->setVisible ((int) i == tab);

    for (auto* button : tabs)
    {
        button->selected = button->tabIndex == tab;
        button->repaint();
    }

    // The clipboard and the section's drag act on the shown instance, where the section has one per tab.
    if (instanceCount (section.key) > tab)
        section.instance = tab;

    section.repaint();
}

juce::Label* SorvaneEditor::addCaption (juce::Component& parent, juce::Rectangle<int> area, const juce::String& text)
{
    auto caption = std::make_unique<juce::Label> (juce::String(), text.toUpperCase());
    caption->setFont (juce::Font (13.0f, juce::Font::bold));
    caption->setColour (juce::Label::textColourId, juce::Colour (Palette::textSecondary));
    caption->setJustificationType (juce::Justification::centredLeft);
    // The caption ignores the mouse, so a click on it reaches the component beneath.
    caption->setInterceptsMouseClicks (false, false);
    placeChild (parent, *caption, area);

    auto* result = caption.get();
    owned.push_back (std::move (caption));
    return result;
}

// The widget must be both a juce::Component and a ui::Bound, since it goes into both lists. The
// reference stays valid after the move, which hands over ownership but leaves the object where it
// is.
template <typename Widget>
Widget& SorvaneEditor::addBound (juce::Component& parent, juce::Rectangle<int> area, std::unique_ptr<Widget> widget)
{
    auto& result = *widget;
    placeChild (parent, result, area);
    boundWidgets.push_back (&result);
    owned.push_back (std::move (widget));
    return result;
}

juce::Component* SorvaneEditor::addSelect (juce::Component& parent, juce::Rectangle<int> area, const char* id, int captionPercent)
{
    return &addBound (parent, area, std::make_unique<ui::Select> (processor, id, captionPercent));
}

juce::Component* SorvaneEditor::addKnob (juce::Component& parent, juce::Rectangle<int> area, const char* id)
{
    auto& knob = addBound (parent, area, std::make_unique<ui::Knob> (processor, id));
    const auto destination = modDestinationForParam (id);

    // A negative destination means the parameter can't be modulated. The other knobs are noted
    // here for buildRingOverlay to pick up.
    if (destination >= 0)
        modKnobs.emplace_back (&knob, destination);

    return &knob;
}

juce::Component* SorvaneEditor::addRadio (juce::Component& parent, juce::Rectangle<int> area, const char* id)
{
    return &addBound (parent, area, std::make_unique<ui::Radio> (processor, id));
}

juce::Component* SorvaneEditor::addCheck (juce::Component& parent, juce::Rectangle<int> area, const char* id)
{
    return &addBound (parent, area, std::make_unique<ui::Check> (processor, id));
}

juce::Component* SorvaneEditor::addStepGrid (juce::Component& parent, juce::Rectangle<int> area, const char* prefix, juce::StringArray rows)
{
    return &addBound (parent, area, std::make_unique<ui::StepGrid> (processor, prefix, std::move (rows), Palette::accentArpeggiator));
}

// Runs after the knobs, the tabs and routesView have been made: it walks modKnobs and tabButtons
// once and dereferences routesView, so a knob added later would get no target.
void SorvaneEditor::buildRingOverlay()
{
    ringOverlay = std::make_unique<mmod::RingOverlay> (processor);

    for (auto& [knob, destination] : modKnobs)
    {
        mmod::RingOverlay::Target target;
        target.knob = knob;
        target.destination = destination;
        // Functions rather than values, so the overlay can ask for the knob's present angle,
        // radius and centre. Each copies the pointer, because the loop's own names end with the
        // iteration.
        target.valueAngle = [knob = knob]
        {
            return ui::knobValueAngle (*knob);
        };
        target.radius = [knob = knob]
        {
            return ui::knobRingRadius (*knob);
        };
        target.centre = [knob = knob]
        {
            return ui::knobRingCentre (*knob);
        };
        target.startAngle = ui::knobStartAngle;
        target.endAngle = ui::knobStartAngle + ui::knobSweep;
        ringOverlay->addTarget (std::move (target));
    }

    for (auto* tab : tabButtons)
        tab->ringOverlay = ringOverlay.get();

    routesView->setHandlesOverlay (ringOverlay.get());

    // Added after the page's other children, so it lies in front of them. It fills the page from
    // its origin, which makes its coordinates the same as the page's.
    page.addAndMakeVisible (*ringOverlay);
    ringOverlay->setBounds (page.getLocalBounds());
}

// Pairs the two instances' parameters by position, so both lists must name them in the same order;
// if one is longer, its extra entries are left alone. An unknown key or an instance out of range,
// such as 3 of 3, changes nothing.
void SorvaneEditor::copyTab (const juce::String& sectionKey, int fromInstance, int toInstance)
{
    const auto* section = findClipSection (sectionKey);

    if (section == nullptr || fromInstance < 0 || toInstance < 0)
        return;

    const auto count = (int) section->instances.size();

    if (fromInstance >= count || toInstance >= count)
        return;

    const auto& from = section->instances[(size_t) fromInstance];
    const auto& to = section->instances[(size_t) toInstance];
    // Read once, so that the whole copy reads from and writes to the same part.
    const auto part = processor.currentPart.load();

    for (size_t i = 0; i < from.size() && i < to.size(); ++i)
        processor.setParam (part, findParam (to[i]), processor.getParam (part, findParam (from[i])));
}
