/*
 * Shows sixteen step parameters as columns, with one lit cell per step, and sets a step from the
 * position of the mouse. The constructor resolves the parameter indices once; painting, polling
 * and editing then use them with the processor's current part. refresh() compares the length and
 * all steps with what it last saw and repaints only on a difference. An edit writes to the
 * processor first and then calls refresh(), so the grid shows what the processor holds.
 */
#include "ui/StepGrid.h"

#include "SorvaneProcessor.h"
#include "ui/Palette.h"

namespace ui
{
    namespace
    {
        constexpr float captionWidth = 64.0f;
        constexpr float numberHeight = 14.0f;
    } // namespace

    StepGrid::StepGrid (SorvaneProcessor& p, const juce::String& idPrefix, juce::StringArray captions, juce::uint32 cellColour)
        : Bound (p, findParam ("ale")),
          rows (std::move (captions)),
          colour (cellColour)
    {
        // Only the number is padded, not the prefix: j = 0 asks for idPrefix + "01", j = 15 for
        // idPrefix + "16".
        for (size_t j = 0; j < stepParams.size(); ++j)
            stepParams[j] = findParam ((idPrefix + juce::String ((int) j + 1).paddedLeft ('0', 2)).toRawUTF8());

        shownValues.fill (-1);
        setTooltip ("Click or drag to set the steps");
    }

    StepGrid::~StepGrid() = default;

    void StepGrid::refresh()
    {
        const int part = processor.currentPart;
        std::array<int, 17> now;
        // Slot 0 holds the length, so step j sits at j + 1.
        now[0] = currentValue();

        for (size_t j = 0; j < stepParams.size(); ++j)
            now[j + 1] = processor.getParam (part, stepParams[j]);

        if (now != shownValues)
        {
            shownValues = now;
            repaint();
        }
    }

    void StepGrid::mouseDown (const juce::MouseEvent& e)
    {
        setStepAt (e.position);
    }

    void StepGrid::mouseDrag (const juce::MouseEvent& e)
    {
        setStepAt (e.position);
    }

    void StepGrid::setStepAt (juce::Point<float> position)
    {
        const auto n = rows.size();
        const auto cw = ((float) getWidth() - captionWidth) * 0.0625f;
        const auto rh = ((float) getHeight() - numberHeight) / (float) n;

        // A drag over the captions or the numbers changes nothing, whereas one past the right or
        // bottom edge is clamped to the last column or row. With no rows, rh comes from a division
        // by zero, and the test of n returns before it is used.
        if (position.x < captionWidth || position.y < numberHeight || n == 0 || cw <= 0.0f || rh <= 0.0f)
            return;

        const auto step = juce::jlimit (0, 15, (int) ((position.x - captionWidth) / cw));
        // The limit is applied before the cast, so a drag far below the grid still converts to a
        // valid int. Rows count down but values count up: with 4 rows of height 20, y = 60 gives
        // 46 / 20, so 2 rows down and value 4 - 1 - 2 = 1.
        const auto rowsDown = (int) juce::jmin ((position.y - numberHeight) / rh, (float) n);
        const auto value = juce::jmax (0, n - 1 - rowsDown);
        const int part = processor.currentPart;

        // A drag sends many events within one cell; only the first that changes the value is
        // written.
        if (value != processor.getParam (part, stepParams[(size_t) step]))
        {
            processor.setParam (part, stepParams[(size_t) step], value);
            refresh();
        }
    }

    void StepGrid::paint (juce::Graphics& g)
    {
        const int part = processor.currentPart;
        const auto n = rows.size();
        const auto cw = ((float) getWidth() - captionWidth) * 0.0625f;
        const auto rh = ((float) getHeight() - numberHeight) / (float) n;
        const auto rowY = [&] (int row)
        {
            return numberHeight + (float) (n - 1 - row) * rh;
        };
        // The length parameter counts from 0: a value of 7 means that 8 steps, s = 0 to 7, are
        // active.
        const auto active = currentValue() + 1;

        g.setFont (juce::Font (11.0f, juce::Font::plain));

        for (int i = 0; i < 16; ++i)
        {
            g.setColour (juce::Colour (i < active ? Palette::textSecondary : Palette::outline));
            g.drawText (juce::String (i + 1), juce::Rectangle<float> (captionWidth + (float) i * cw, 0.0f, cw, numberHeight), juce::Justification::centred);
        }

        if (n == 0)
            return;

        g.setColour (juce::Colour (Palette::textSecondary));

        for (int j = 0; j < n; ++j)
            g.drawText (rows[j], juce::Rectangle<float> (0.0f, rowY (j), 58.0f, rh), juce::Justification::centredRight);

        const auto cellColour = juce::Colour (colour);

        for (int s = 0; s < 16; ++s)
        {
            const auto v = processor.getParam (part, stepParams[(size_t) s]);

            for (int j = 0; j < n; ++j)
            {
                if (j == v)
                    g.setColour (s < active ? cellColour : cellColour.withAlpha ((juce::uint8) 89));
                else
                    g.setColour (juce::Colour (s % 4 == 0 ? Palette::panelAlt : Palette::controlBackground));

                g.fillRoundedRectangle (captionWidth + (float) s * cw + 1.5f, rowY (j) + 1.0f, juce::jmax (cw - 3.0f, 0.0f), juce::jmax (rh - 2.0f, 0.0f), 2.0f);
            }
        }
    }
} // namespace ui
