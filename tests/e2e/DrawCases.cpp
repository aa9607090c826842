#include "tests/e2e/DrawCases.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

namespace draw_cases {

namespace {

// The fields' designed top-left corners on the panel.
const std::map<std::string, std::pair<int, int>> Places = {
    {"X1", {208, 33}},   {"X2", {260, 33}},   {"Y1", {208, 59}},   {"Y2", {260, 59}},
    {"A1", {46, 117}},   {"A2", {98, 117}},   {"B1", {46, 143}},   {"B2", {98, 143}},
    {"C1", {46, 169}},   {"C2", {98, 169}},   {"T11", {156, 117}}, {"T12", {208, 117}},
    {"T13", {260, 117}}, {"T21", {156, 143}}, {"T22", {208, 143}}, {"T23", {260, 143}},
    {"T31", {156, 169}}, {"T32", {208, 169}}, {"T33", {260, 169}}};

// The texts the fields start with.
const Fields Defaults = {{"X1", "-60"}, {"X2", "60"}, {"Y1", "-60"}, {"Y2", "60"}, {"A1", "-20"},
                         {"A2", "-10"}, {"B1", "10"}, {"B2", "50"},  {"C1", "30"}, {"C2", "25"},
                         {"T11", "1"},  {"T12", "0"}, {"T13", "0"},  {"T21", "0"}, {"T22", "1"},
                         {"T23", "0"},  {"T31", "0"}, {"T32", "0"},  {"T33", "1"}};

Fields With(Fields fields, const Fields& more) {
    for (const auto& [name, text] : more)
        fields[name] = text;
    return fields;
}

// A turn by 60° about the origin, then a move by (10, −15).
const Fields Turn = {{"T11", "0.5"}, {"T12", "0.866"}, {"T21", "-0.866"},
                     {"T22", "0.5"}, {"T31", "10"},    {"T32", "-15"}};
// Side A–B runs from pixel (100, −1000000) to (400, 1000000).
const Fields FarSide = {{"A1", "-36"}, {"A2", "240060"}, {"B1", "36"}, {"B2", "-239940"}};

} // namespace

const std::vector<Case> Cases = {
    {"the default picture", {}, nullptr, {{167, 292}, {292, 42}, {375, 146}}},
    {"turned by 60 degrees and moved", Turn, nullptr, {}},
    {"a side from far above to far below", FarSide, nullptr, {}},
    {"far sides both ways, turned",
     With(With(Turn, FarSide), {{"C1", "5e7"}, {"C2", "-3e7"}}),
     nullptr,
     {}},
    {"x from 0 to 1e35, ticks 1 to 99998", With(Turn, {{"X1", "0"}, {"X2", "1e35"}}), nullptr, {}},
    {"tiny ranges",
     With(Turn, {{"X1", "-0.001"}, {"X2", "0.002"}, {"Y1", "-0.001"}, {"Y2", "0.002"}}),
     nullptr,
     {}},
    // The scale fits a double; the triangle's pixels leave the 32-bit range.
    {"x range 1e-300 wide",
     {{"X1", "0"}, {"X2", "1e-300"}},
     "Invalid floating point operation.",
     {}},
    // The scale does not fit a double.
    {"x range 1e-307 wide", {{"X1", "0"}, {"X2", "1e-307"}}, "Floating point overflow.", {}},
    {"equal x ends", {{"X1", "10"}, {"X2", "10"}}, "Floating point division by zero.", {}},
    // The x axis is drawn before the y axis's step search fails.
    {"reversed y range", {{"Y1", "60"}, {"Y2", "-60"}}, "Floating point division by zero.", {}},
    {"a quarter turn and a shift",
     {{"T11", "0"}, {"T12", "1"}, {"T21", "-1"}, {"T22", "0"}, {"T31", "10"}, {"T32", "5"}},
     nullptr,
     {{333, 313}, {83, 188}, {188, 104}}},
};

namespace {

// Conditions on a capture, given the picture before.
bool Painted(const Image& now, const Image&) {
    for (const Pixel& p : now)
        if (!(p == now.front()))
            return true;
    return false;
}
bool WholePlot(const Image& now, const Image&) {
    return now.size() == std::size_t{500} * 500;
}
bool NewPlot(const Image& now, const Image& before) {
    return WholePlot(now, before) && now != before;
}
using Condition = bool (*)(const Image&, const Image&);

// A capture of the window that meets the condition, once two in a row agree
// with the program answering in between.
std::optional<Image> Settled(ProgramWindows& w, Window window, Condition wanted,
                             const Image& before) {
    Image last;
    Image now;
    const bool settled = w.Eventually([&] {
        now = w.x.Capture(window);
        const bool same = !now.empty() && now == last && wanted(now, before);
        last = now;
        return same;
    });
    return settled ? std::optional(now) : std::nullopt;
}

} // namespace

// Retypes these fields as the harness's Retype does, with one run of xdotool
// a field (type takes the rest of the command line, so it comes last), and
// waits once for the program to handle it all: the program receives the
// same, and typing is what most of the test's time goes to.
void Retype(ProgramWindows& w, const Fields& fields) {
    for (const auto& [name, text] : fields) {
        const auto [left, top] = Places.at(name);
        const auto [x, y] = w.OnPanel(left + 20, top + 10);
        std::vector<std::string> command{
            "xdotool", "mousemove", "--sync", std::to_string(x), std::to_string(y),
            "click",   "1",         "key",    "ctrl+a",          "BackSpace"};
        if (!text.empty())
            command.insert(command.end(), {"type", "--delay", "5", "--", text});
        Program xdotool;
        xdotool.Start(command, {"DISPLAY=" + w.x.DisplayName()});
        xdotool.WaitForExit(Patience);
    }
    w.x.Settle();
}

// Sets each case's fields, presses Draw and records what shows; Exit at the
// end. Stops at the first case that goes wrong.
std::string CaptureBox(ProgramWindows& w, Window box, Drawn& drawn) {
    const auto g = w.x.GeometryOf(box);
    const auto text = Settled(w, box, Painted, {});
    if (!text)
        return "the error box shows nothing";
    drawn.box = *text;
    drawn.boxWidth = g.width;
    drawn.boxHeight = g.height;
    return {};
}

Recording DrawCases(ProgramWindows& w, const BoxReader& readBox) {
    Recording run;
    Fields shown = Defaults;
    Image before = w.x.Capture(w.plot);
    for (const Case& c : Cases) {
        const auto fail = [&](const std::string& what) {
            run.failure = std::string(c.name) + ": " + what;
            return run;
        };
        Fields changed;
        for (const auto& [name, text] : With(Defaults, c.fields)) {
            if (shown[name] != text)
                changed[name] = shown[name] = text;
        }
        Retype(w, changed);
        w.PressDraw();
        Drawn drawn;
        if (c.error) {
            const auto box = w.x.FindWindow("linear-transform");
            if (!box)
                return fail("no error box");
            const std::string unread = readBox(w, *box, drawn);
            if (!unread.empty())
                return fail(unread);
            w.x.Key("Return");
            if (!w.x.WaitUntilGone("linear-transform"))
                return fail("Return left the error box up");
        } else if (w.x.Shows("linear-transform")) {
            return fail("an error box appeared");
        }
        // The plot is painted before a box is; without one, the picture changes.
        const auto plot = Settled(w, w.plot, c.error ? WholePlot : NewPlot, before);
        if (!plot)
            return fail("the plot did not settle on a new picture");
        drawn.plot = *plot;
        before = *plot;
        run.drawn.push_back(std::move(drawn));
    }
    w.PressExit();
    if (w.x.WaitForExit(Patience) != 0)
        run.failure = "Exit did not end the program with status 0";
    return run;
}

// Where two images differ, or nothing when they are the same.
std::string Difference(const Image& a, const Image& b, int width) {
    if (a.size() != b.size())
        return std::to_string(a.size()) + " pixels against " + std::to_string(b.size());
    int count = 0, left = width, top = 1 << 30, right = -1, bottom = -1;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i])
            continue;
        const int x = static_cast<int>(i) % width;
        const int y = static_cast<int>(i) / width;
        ++count;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    if (count == 0)
        return {};
    std::ostringstream text;
    text << count << " pixels differ, within columns " << left << "–" << right << ", rows " << top
         << "–" << bottom;
    return text.str();
}

// Kept for a look at what differed.
void WritePpm(const std::string& file, const Image& image, int width) {
    std::ofstream out(file, std::ios::binary);
    out << "P6\n" << width << " " << image.size() / width << "\n255\n";
    for (const Pixel& p : image)
        out << static_cast<char>(p.r) << static_cast<char>(p.g) << static_cast<char>(p.b);
}

} // namespace draw_cases
