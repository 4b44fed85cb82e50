#pragma once

#include "ParamDef.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The raw value a host text asks for: its leading integer plus the display offset, clamped to the range. */
int intParamFromText (const ParamDef& def, const juce::String& text);

/** "A" for part 0, "B" for any other part. */
juce::String partLetter (int part);

/**
    Makes the host parameter of one table entry of one part. Whenever its value is set, from any thread, it raises
    the part's change flag, so the NRPN pass can skip an untouched part without converting its 176 values.
*/
std::unique_ptr<juce::RangedAudioParameter> makePartParameter (int part, const ParamDef& def,
                                                               std::atomic<bool>& partChanged);
