#pragma once

#include "LibraryBank.h"
#include "SettingsFile.h"
#include "StoredClipboards.h"

#include <array>

/** The most programs a bank takes. Three full banks and the clipboards come to about 13 MB of settings, well inside
    what the settings reader accepts (maxSettingsBytes), and every action of the librarian stays quick at that
    size. */
constexpr size_t maxBankPrograms = 10000;

/** What the shared store holds: three banks and the clipboards. The store's thread holds it as the settings file
    has it; the message thread as the views show it, with the selection, which is never stored. */
struct LibraryContent
{
    /** Three empty banks named "Bank 1" to "Bank 3", and the default clipboards. */
    LibraryContent();

    std::array<Bank, 3> banks;
    StoredClipboards clipboards;
};

/** The settings file's keys: "bank" + index + field ("name", "v3", or the older "data"), and the clipboards. */
juce::String bankKey (int bank, const char* field);
extern const juce::String clipboardsKey;

/** What the values of a settings file hold, over the defaults. A bank's programs come from "v3", or from the older
    "data" when "v3" is missing or empty; an empty or missing name keeps the default. */
LibraryContent contentOf (const SettingsValues& values);

/** Takes into the content what some values of a settings file hold (the keys it knows among them). */
void takeValues (LibraryContent& content, const SettingsValues& values);

/** The settings file's value for a bank's programs: their messages one after another, as JUCE's base-64 text. */
juce::String programsValue (const Bank& bank);
