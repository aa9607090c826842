// Debian's default voice, espeak-ng, on a text: how long it speaks and the phonemes it reads.
#pragma once

#include <string>

// How long espeak-ng takes to say this text at Orca's default rate (175
// words a minute), in seconds, from the length of the sound it makes.
double SpeakingTime(const std::string& text);

// The phonemes espeak-ng reads this text as (espeak-ng -x): "'eI" is the
// letter A, "a#" the article, "d'0t" the word "dot".
std::string Phonemes(const std::string& text);
