// What the screen tests check of both windows: frames on the screen, the overlap, the whole
// picture.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "tests/e2e/XSession.h"

namespace screen_checks {

using Pixel = XSession::Pixel;
inline const Pixel Red{255, 0, 0};
inline const Pixel White{255, 255, 255};

// Whether the window's frame lies wholly on the screen, so that its title
// bar and close button can be reached.
inline bool OnTheScreen(XSession& x, Window window) {
    const auto frame = x.FrameOf(window);
    const auto screen = x.Screen();
    return frame.x >= 0 && frame.y >= 0 && frame.x + frame.width <= screen.width &&
           frame.y + frame.height <= screen.height;
}

// The frame and client area, for failure messages.
inline std::string Where(XSession& x, Window window) {
    const auto f = x.FrameOf(window);
    const auto c = x.GeometryOf(window);
    return "frame " + std::to_string(f.width) + "x" + std::to_string(f.height) + "+" +
           std::to_string(f.x) + "+" + std::to_string(f.y) + ", client " + std::to_string(c.width) +
           "x" + std::to_string(c.height);
}

// The area two frames cover both.
inline long Overlap(const XSession::Geometry& a, const XSession::Geometry& b) {
    const long across = std::max(0, std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x));
    const long down = std::max(0, std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y));
    return across * down;
}

// The overlap two frames cannot escape on a screen of this size: put in
// opposite corners, they overlap by what their widths and heights exceed
// the screen's by; kept is what the program keeps free at the far edges.
inline long ForcedOverlap(const XSession::Geometry& a, const XSession::Geometry& b,
                          const XSession::Geometry& screen, int kept) {
    return std::max(0, a.width + b.width - (screen.width - kept)) *
           static_cast<long>(std::max(0, a.height + b.height - (screen.height - kept)));
}

// The colour of a short run across a line at this place: red where the
// run meets red, something else drawn where it meets anything else.
inline Pixel Across(const std::vector<Pixel>& image, int width, int x, int y, bool column) {
    Pixel found = White;
    for (int d = -3; d <= 3; ++d) {
        const int cx = column ? x + d : x;
        const int cy = column ? y : y + d;
        if (cx < 0 || cx >= width || cy < 0)
            continue;
        const Pixel p = image[static_cast<std::size_t>(cy) * width + cx];
        if (p == Red)
            return Red;
        if (!(p == White))
            found = p;
    }
    return found;
}

// Whether an axis runs from edge to edge: red at both ends, and nothing
// white across it on the way, where only the triangles cross it.
inline bool EdgeToEdge(const std::vector<Pixel>& image, int w, int h, bool vertical) {
    const int length = vertical ? h : w;
    for (int i = 0; i < length; ++i) {
        const Pixel p =
            vertical ? Across(image, w, w / 2, i, true) : Across(image, w, i, h / 2, false);
        if ((i == 0 || i == length - 1) ? !(p == Red) : p == White)
            return false;
    }
    return true;
}

// The length of the run of red through (x, y) of an image w pixels wide,
// down a column or along a row: an axis's width where it crosses there.
inline int RedRun(const std::vector<Pixel>& image, int w, int x, int y, bool down) {
    const int h = static_cast<int>(image.size()) / w;
    const auto red = [&](int cx, int cy) {
        return cx >= 0 && cy >= 0 && cx < w && cy < h &&
               image[static_cast<std::size_t>(cy) * w + cx] == Red;
    };
    // From the first red pixel of the short stretch across, to its last.
    const int dx = down ? 0 : 1;
    const int dy = down ? 1 : 0;
    int at = -3;
    while (at <= 3 && !red(x + at * dx, y + at * dy))
        ++at;
    int length = 0;
    while (red(x + (at + length) * dx, y + (at + length) * dy))
        ++length;
    return length;
}

// Whether the image of a w × h client area shows the default Draw whole:
// both axes from edge to edge.
inline bool AxesWhole(const std::vector<Pixel>& image, int w, int h) {
    return image.size() == static_cast<std::size_t>(w) * h && EdgeToEdge(image, w, h, true) &&
           EdgeToEdge(image, w, h, false);
}

} // namespace screen_checks
