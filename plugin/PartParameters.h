#pragma once

#include "ChangedIndexes.h"
#include "ParamDef.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The raw value a host text asks for: its leading integer plus the display offset, clamped to the range. */
int intParamFromText (const ParamDef& def, const juce::String& text);

/** "A" for part 0, "B" for any other part. */
juce::String partLetter (int part);

/** The indexes of one part's host parameters that were set since the NRPN pass last looked. */
using PartChanges = ChangedIndexes<numParams>;

/**
    Makes the host parameter of one part for def, the table entry at index. Whenever its value is set, from any
    thread, it marks its index in the part's changes, so the NRPN pass visits only what was set, not the whole table.
*/
std::unique_ptr<juce::RangedAudioParameter> makePartParameter (int part, int index, const ParamDef& def,
                                                               PartChanges& changes);
