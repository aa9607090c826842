// How long a voice takes to say a text: espeak-ng's time at Orca's default rate, estimated.
#pragma once

#include <string_view>

namespace plot {

// How long Debian's default voice, espeak-ng at Orca's default rate (175
// words a minute), takes to say a text written as SpokenNumbers writes
// numbers, in seconds: estimated from the letters it says, runs of digits
// read as English number words ("60" as "sixty"), and its pauses at full
// stops and commas. For the summaries' and parts' words espeak-ng 1.51
// takes within 1.5 seconds of it, and within a tenth.
double SpeakingSeconds(std::string_view text);

} // namespace plot
