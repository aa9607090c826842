// Numbers in words a speech engine reads right: rounded to what the plot shows, or exact.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Written for a speech engine such as espeak-ng behind Debian's
// speech-dispatcher: no e-notation, powers of ten in words, "minus" spelt
// out, and the decimal point as the word "point" with each digit after it
// a word of its own, which braille shows as digits still. Never raises.
namespace plot {

class Exact;

// A number rounded to at most 6 significant digits and, when place is given,
// to a whole multiple of 10^place, ties to even: "minus 37 point 3",
// "0 point 0 0 1", "123457", "1 point 5 times 10 to the power minus 300". A value that rounds to
// zero, -0 included, is "0". Plain digits for magnitudes from 0.001 to below
// a million, a power of ten in words beyond.
std::string Number(double value, std::optional<int> place = std::nullopt);
// The same for a value held exactly, which may lie beyond the double range.
std::string Number(const Exact& value, std::optional<int> place = std::nullopt);

// "10 to the power 1", "10 to the power minus 300".
std::string PowerOfTen(std::int32_t exponent);

// The power of ten at or below the width of one of pixels columns (or rows)
// of min…max: the last digit place worth saying of a position there. Nothing
// for equal ends.
std::optional<int> PixelPlace(double min, double max, int pixels);

// "from minus 60 to 60", "from 1 to 2 times 10 to the power minus 300": both
// ends rounded to what the 500 pixels of the surface can show and to the
// place of the larger end's digits'th digit, a power of ten said once.
std::string FromTo(double first, double second, int digits = 6);

// A value exactly: the shortest decimal that reads back as the same double,
// every digit of it and a power of ten in words: "minus 28 point 2 9 9 9 9 9
// 9 9 9 9 9 9 9 9 7", "1 times 10 to the power minus 300".
std::string ExactNumber(double value);

} // namespace plot
