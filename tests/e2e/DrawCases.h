// The cases a build for another system draws beside the Linux build: fields typed, Draw, the box.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/ProgramWindows.h"

namespace draw_cases {

using Pixel = XSession::Pixel;
using Image = std::vector<Pixel>;
using Fields = std::map<std::string, std::string>;

inline const Pixel Lime{160, 200, 0};

struct Case {
    const char* name;
    // The fields that differ from their starting texts.
    Fields fields;
    // The error box's message, or none when Draw completes.
    const char* error;
    // Pixels the picture must have, which show that the fields were set.
    std::vector<std::pair<int, int>> limePixels;
};

// The cases, in the order they are drawn: every kind of picture, each
// error, a range far from zero. Consecutive cases without a box draw
// different pictures: a new picture is how a test knows Draw has finished.
extern const std::vector<Case> Cases;

struct Drawn {
    Image plot;
    // The error box's client area, empty when there was none or it was not captured.
    Image box;
    int boxWidth = 0;
    int boxHeight = 0;
    // The error box's text, where the box can be read.
    std::string boxText;
};

// What one program drew, case by case, and why it stopped early if it did.
struct Recording {
    std::vector<Drawn> drawn;
    std::string failure;
};

// Reads the error box that came up, the window found by its title, into
// drawn; an empty string when it could, otherwise what went wrong.
using BoxReader = std::function<std::string(ProgramWindows&, Window box, Drawn& drawn)>;
// Captures the box's pixels once two captures in a row agree.
std::string CaptureBox(ProgramWindows& w, Window box, Drawn& drawn);

// Retypes these fields (names as in Cases: "X1", "T21"...) and waits once
// for the program to handle it all.
void Retype(ProgramWindows& w, const Fields& fields);

// Sets each case's fields, presses Draw and records what shows, reading
// each error box with readBox and closing it with Return; Exit at the end.
// Stops at the first case that goes wrong.
Recording DrawCases(ProgramWindows& w, const BoxReader& readBox = CaptureBox);

// Where two images differ, or nothing when they are the same.
std::string Difference(const Image& a, const Image& b, int width);

// Kept for a look at what differed.
void WritePpm(const std::string& file, const Image& image, int width);

} // namespace draw_cases
