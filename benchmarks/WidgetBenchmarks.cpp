/*
 * Times one poll over a page of parameter-bound widgets whose values stay the same. The page picks
 * its widgets from the parameter table and binds them to a processor of its own. A first refresh
 * before the loop settles the widgets, and the repaint count is zeroed after it, so repaints
 * reported at the end come from the timed polls alone.
 */
#include "ProcessorRig.h"
#include "RepaintCounter.h"
#include "ui/Check.h"
#include "ui/Knob.h"
#include "ui/Palette.h"
#include "ui/Radio.h"
#include "ui/Select.h"
#include "ui/StepGrid.h"

#include <benchmark/benchmark.h>

namespace
{
    /** As many bound widgets as the editor page polls (110), of each kind in about its share. */
    struct EditorPage
    {
        static constexpr size_t numWidgets = 110;

        EditorPage()
        {
            int radios = 0, checks = 0;

            for (const auto& def : paramDefs())
            {
                const juce::String id (def.id);
                const auto isStep = id.length() == 3 && (id[0] == 'a' || id[0] == 's') && juce::CharacterFunctions::isDigit (id[1]);

                // Stops at 108 widgets to leave room for the two step grids, which stand for the
                // step parameters skipped here.
                if (isStep || modSlotParam (id) || bound.size() == numWidgets - 2)
                    continue;

                // The first four two-choice parameters become checks. A fifth falls through to the
                // radios, which also take up to four, and after that to a select.
                if (def.choices == nullptr)
                    add (std::make_unique<ui::Knob> (rig.processor, id));
                else if (def.choices->size() == 2 && checks++ < 4)
                    add (std::make_unique<ui::Check> (rig.processor, id));
                else if (def.choices->size() <= 4 && radios++ < 4)
                    add (std::make_unique<ui::Radio> (rig.processor, id));
                else
                    add (std::make_unique<ui::Select> (rig.processor, id));
            }

            add (std::make_unique<ui::StepGrid> (rig.processor, "a", juce::StringArray { "1", "2", "3" }, Palette::accentArpeggiator));
            add (std::make_unique<ui::StepGrid> (rig.processor, "s", juce::StringArray { "1", "2", "3", "4" }, Palette::accentArpeggiator));
        }

        static bool modSlotParam (const juce::String& id)
        {
            return id.length() == 3 && id[0] == 'm' && (id[2] == 's' || id[2] == 'd' || id[2] == 'a');
        }

        template <typename Widget>
        void add (std::unique_ptr<Widget> widget)
        {
            // JUCE drops repaints of a hidden or empty component, so without a size and visibility
            // none would be counted.
            widget->setBounds (0, 0, 80, 100);
            widget->setVisible (true);
            widget->setCachedComponentImage (new RepaintCounter (repaints));
            // Taken before the move below empties the unique_ptr; the widget itself stays put.
            bound.push_back (widget.get());
            owned.push_back (std::move (widget));
        }

        void refreshAll()
        {
            for (auto* widget : bound)
                widget->refresh();
        }

        // Declared before the widgets, so that it is destroyed after them.
        ProcessorRig rig;
        std::vector<std::unique_ptr<juce::Component>> owned;
        std::vector<ui::Bound*> bound;
        int repaints = 0;
    };
} // namespace

// The editor's 40 ms poll when nothing changed: every widget reads its value and finds it the same.
static void WidgetRefreshIdle110 (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    EditorPage page;
    page.refreshAll();
    page.repaints = 0;

    for (auto _ : state)
        page.refreshAll();

    state.counters["widgets"] = (double) page.bound.size();
    state.counters["repaints"] = (double) page.repaints;
}
BENCHMARK (WidgetRefreshIdle110)->Unit (benchmark::kMicrosecond);
