#include "BankEditing.h"
#include "EditorRig.h"
#include "LibraryEdit.h"
#include "ModMatrix.h"
#include "RandomPatch.h"
#include "librarian/BankColumn.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

namespace
{
    void expectColourNear (juce::Colour actual, juce::uint32 expected, int tolerance = 3)
    {
        const auto e = juce::Colour (expected);
        EXPECT_NEAR (actual.getRed(), e.getRed(), tolerance) << actual.toDisplayString (true);
        EXPECT_NEAR (actual.getGreen(), e.getGreen(), tolerance) << actual.toDisplayString (true);
        EXPECT_NEAR (actual.getBlue(), e.getBlue(), tolerance) << actual.toDisplayString (true);
    }
} // namespace

// At 1280 pixels wide one design pixel is one window pixel.
TEST (EditorRender, BackgroundSelectedPartAndSectionAccentsAreWhereTheDesignPutsThem)
{
    EditorRig rig;
    rig.editor->selectPart (1);
    rig.editor->setAdvancedVisible (false, 1280);
    ASSERT_EQ (rig.editor->getHeight(), 794);

    const auto image = rig.editor->createComponentSnapshot (rig.editor->getLocalBounds(), true, 1.0f);

    // The gradient runs from the window's top colour to the dark ink at its bottom edge.
    expectColourNear (image.getPixelAt (4, 1), Palette::windowTop);
    expectColourNear (image.getPixelAt (4, 792), Palette::inkDark);

    // Part B's button is filled with B's colour, A's is not.
    expectColourNear (image.getPixelAt (800, 32), Palette::partB);
    expectColourNear (image.getPixelAt (764, 32), Palette::controlBackground);

    // Accent bars of the oscillator, filter and LFO sections (page y + 52).
    expectColourNear (image.getPixelAt (630, 67), Palette::accentOscillator);
    expectColourNear (image.getPixelAt (30, 313), Palette::accentFilter);
    expectColourNear (image.getPixelAt (450, 569), Palette::accentLfo);
}

namespace
{
    /** The folder the pictures written on demand go to (SORVANE_SCREENSHOTS), made when missing; none when unnamed. */
    juce::File screenshotFolder()
    {
        const auto path = juce::SystemStats::getEnvironmentVariable ("SORVANE_SCREENSHOTS", {});

        if (path.isEmpty())
            return {};

        const juce::File folder (path);
        folder.createDirectory();
        return folder;
    }
} // namespace

// The README's pictures of the editor page and the librarian page, written into the folder that the environment
// variable SORVANE_SCREENSHOTS names. Run on demand, never in CI:
//   SORVANE_SCREENSHOTS=$PWD/docs xvfb-run -a -s "-screen 0 1280x1024x24" build/tests/editor_tests \
//       --gtest_also_run_disabled_tests --gtest_filter='EditorRender.DISABLED_WritesTheReadmePictures'
TEST (EditorRender, DISABLED_WritesTheReadmePictures)
{
    const auto folder = screenshotFolder();

    if (folder == juce::File())
        GTEST_SKIP() << "SORVANE_SCREENSHOTS names no folder";

    EditorRig rig;
    auto& library = *rig.processor.library;

    // A sound with a few modulation routes, so the routes list and the rings show.
    juce::Random random (20);
    auto program = randomizeProgram (Program(), 1.0f, random);
    program.name = "BASS#1";
    rig.processor.loadProgram (0, program, false);

    const struct
    {
        int source, destination, amount;
    } routes[] { { 12, 13, 40 }, { 1, 13, -20 }, { 3, 37, 10 } };

    for (size_t slot = 0; slot < std::size (routes); ++slot)
    {
        const auto& params = modSlotParams()[slot];
        rig.processor.setParam (0, params.destination, routes[slot].destination);
        rig.processor.setParam (0, params.amount, routes[slot].amount + 128);
        rig.processor.setParam (0, params.source, routes[slot].source);
    }

    const juce::StringArray names[] {
        { "BASS#1", "DEEP SUB", "ACID 303", "WOBBLER", "PLUCKY", "SAW LEAD", "BRASSY", "GLASS", "PAD ONE", "STRINGS" },
        { "KICK", "SNARE", "HAT", "TOM", "ZAP" },
        {},
    };

    edit (library, [&] (LibraryContent& l)
          {
              for (int bank = 0; bank < 3; ++bank)
              {
                  clearBank (l.banks[(size_t) bank], bank);

                  for (int i = 0; i < names[bank].size(); ++i)
                  {
                      auto entry = randomizeProgram (Program(), 1.0f, random);
                      entry.name = names[bank][i];
                      entry.values[(size_t) findParam ("cat")] = (3 * i + bank) % categoryChoices().size();
                      appendProgram (l.banks[(size_t) bank], entry);
                  }
              }

              l.banks[0].name = "Basses & leads";
              l.banks[1].name = "Drums";
          });

    const auto write = [&] (const juce::String& fileName)
    {
        rig.editor->setAdvancedVisible (false, EditorSizeRule::designWidth);
        rig.poll (150);
        const auto image = rig.editor->createComponentSnapshot (rig.editor->getLocalBounds(), true, 1.0f)
                               .rescaled (960, juce::roundToInt (rig.editor->getHeight() * 0.75f), juce::Graphics::highResamplingQuality);
        juce::FileOutputStream stream (folder.getChildFile (fileName));
        stream.setPosition (0);
        stream.truncate();
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream));
    };

    write ("editor-page.png");
    rig.editor->showLibrarian (true);
    write ("librarian-page.png");

    edit (library, [] (LibraryContent& l)
          {
              for (int bank = 0; bank < 3; ++bank)
                  clearBank (l.banks[(size_t) bank], bank);
          });
}

// The librarian page with a few programs and with 10,000 a bank scrolled to the top, the middle and the end, written
// at the window's size into the folder SORVANE_SCREENSHOTS names, to compare the page's look before and after a
// change of how it builds its rows. Run on demand, as the README's pictures are.
TEST (EditorRender, DISABLED_WritesLibrarianPagePictures)
{
    const auto folder = screenshotFolder();

    if (folder == juce::File())
        GTEST_SKIP() << "SORVANE_SCREENSHOTS names no folder";

    EditorRig rig;
    auto& library = *rig.processor.library;
    auto& view = dynamic_cast<LibrarianView&> (rig.librarian());
    rig.editor->setAdvancedVisible (false, EditorSizeRule::designWidth);
    rig.editor->showLibrarian (true);

    const auto fill = [&] (int count)
    {
        edit (library, [count] (LibraryContent& l)
              {
                  for (int bank = 0; bank < 3; ++bank)
                  {
                      auto& filled = l.banks[(size_t) bank];
                      clearBank (filled, bank);
                      Program program;

                      for (int i = 0; i < count; ++i)
                      {
                          program.name = "B" + juce::String (bank + 1) + "-" + juce::String (i + 1);
                          program.values[(size_t) findParam ("cat")] = (i + bank) % categoryChoices().size();
                          appendProgram (filled, program);
                      }

                      // A selection around the middle and one at the end, so that both scrolled views show one.
                      for (auto index : { count / 2, count / 2 + 1, count - 2 })
                          if (index >= 0 && index < count)
                              filled.entries[(size_t) index].selected = true;
                  }
              });
        rig.poll (150);
    };

    const auto write = [&] (const juce::String& fileName)
    {
        rig.poll (150);
        const auto image = rig.editor->createComponentSnapshot (rig.editor->getLocalBounds(), true, 1.0f);
        juce::FileOutputStream stream (folder.getChildFile (fileName));
        stream.setPosition (0);
        stream.truncate();
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream));
    };

    // Every column scrolled the same fraction of the way down its list: 0 is the top, 1 the end.
    const auto scrollTo = [&] (double fraction)
    {
        for (int bank = 0; bank < 3; ++bank)
        {
            auto& viewport = view.getColumn (bank).getViewport();
            const auto range = viewport.getViewedComponent()->getHeight() - viewport.getViewHeight();
            viewport.setViewPosition (0, juce::roundToInt (range * fraction));
        }
    };

    fill (7);
    write ("librarian-few.png");

    fill (10000);
    write ("librarian-10000-top.png");
    scrollTo (0.5);
    write ("librarian-10000-middle.png");
    scrollTo (1.0);
    write ("librarian-10000-end.png");

    edit (library, [] (LibraryContent& l)
          {
              for (int bank = 0; bank < 3; ++bank)
                  clearBank (l.banks[(size_t) bank], bank);
          });
    rig.poll (150);
}
