// The real program's two windows on a display of the test's own, found and driven.
#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/XSession.h"

// A field of the control panel as a test types into it: a point inside it,
// in the panel's client coordinates, its name to the ear, and the text.
struct FieldEntry {
    int X;
    int Y;
    const char* Name;
    const char* Text;
};

// A turn by 60 degrees about the origin and a move by (10, -15), typed into
// the matrix, and the summary of its Draw on the default fields.
inline const FieldEntry TurnAndMove[] = {
    {156 + 20, 117 + 10, "M1,1", "0.5"},    {208 + 20, 117 + 10, "M1,2", "0.866"},
    {156 + 20, 143 + 10, "M2,1", "-0.866"}, {208 + 20, 143 + 10, "M2,2", "0.5"},
    {156 + 20, 169 + 10, "M3,1", "10"},     {208 + 20, 169 + 10, "M3,2", "-15"},
};
inline const std::string TurnAndMoveSummary =
    "x and y from minus 60 to 60. Triangle in view. Image in view, not mirrored, area 0 point 9 "
    "9 9 9 5 6 times the triangle's.";

// The program's two windows on a session of its own, driven at the control
// panel's designed positions, and what the plot window shows.
class ProgramWindows {
public:
    using Pixel = XSession::Pixel;

    // The arguments make the session (see XSession's constructors).
    template <class... Args>
    explicit ProgramWindows(Args&&... args) : x(std::forward<Args>(args)...) {}

    // Starts the program with these arguments and environment changes; false
    // when its windows did not appear.
    bool Start(const std::vector<std::string>& arguments = {},
               const EnvironmentChanges& environment = {}) {
        if (!x.Launch(arguments, environment))
            return false;
        plot = *x.FindWindow("Linear Transform");
        panel = *x.FindWindow("Control panel");
        return true;
    }

    // Starts this command as the program (see XSession::LaunchCommand).
    bool StartCommand(const std::vector<std::string>& command) {
        if (!x.LaunchCommand(command, {}))
            return false;
        plot = *x.FindWindow("Linear Transform");
        panel = *x.FindWindow("Control panel");
        return true;
    }

    // A point given in the panel's client coordinates, on the screen.
    std::pair<int, int> OnPanel(int px, int py) {
        const auto g = x.GeometryOf(panel);
        return {g.x + px, g.y + py};
    }
    void ClickPanel(int px, int py) {
        const auto [sx, sy] = OnPanel(px, py);
        x.Click(sx, sy);
    }
    void RetypeField(int px, int py, const std::string& text) {
        const auto [sx, sy] = OnPanel(px, py);
        x.Retype(sx, sy, text);
    }
    void PressDraw() { ClickPanel(13 + 29, 7 + 13); }
    void PressExit() { ClickPanel(78 + 29, 7 + 13); }

    // Painting lags behind the events that cause it: wait for what should show.
    template <class Predicate> bool Eventually(Predicate shows) {
        return Poll(
            [&] {
                x.Settle();
                return shows();
            },
            Patience);
    }
    bool PlotIsWhite() {
        return Eventually([&] { return AllWhite(x.Capture(plot)); });
    }
    bool PlotShows(int px, int py, Pixel colour) {
        return Eventually([&] {
            const auto image = x.Capture(plot);
            return image.size() == 500u * 500u && At(image, px, py) == colour;
        });
    }

    static Pixel At(const std::vector<Pixel>& image, int px, int py) {
        return image[py * 500 + px];
    }
    static bool AllWhite(const std::vector<Pixel>& image) {
        for (const Pixel& p : image)
            if (!(p == Pixel{255, 255, 255}))
                return false;
        return !image.empty();
    }

    XSession x;
    Window plot = 0;
    Window panel = 0;
};
