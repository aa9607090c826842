// The shapes of glyphs in a picture: their counters (the holes of 0, 4, 6, 8 and 9) and ink
// heights.
#pragma once

#include <QImage>
#include <QRect>

#include <utility>
#include <vector>

// The counters of the ink inside a box of the image: the regions of the
// background, side by side, that the ink encloses without reaching the
// box's edge. Ink is every pixel not of the background's colour.
inline int Counters(const QImage& image, const QRect& box, QRgb background) {
    const QRect inside = box & image.rect();
    std::vector<bool> seen(static_cast<std::size_t>(inside.width()) * inside.height());
    const auto index = [&](int x, int y) {
        return static_cast<std::size_t>(y - inside.top()) * inside.width() + (x - inside.left());
    };
    int counters = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (seen[index(x, y)] || image.pixel(x, y) != background)
                continue;
            bool open = false;
            std::vector<std::pair<int, int>> todo{{x, y}};
            seen[index(x, y)] = true;
            while (!todo.empty()) {
                const auto [cx, cy] = todo.back();
                todo.pop_back();
                open = open || cx == inside.left() || cx == inside.right() || cy == inside.top() ||
                       cy == inside.bottom();
                for (const auto& [nx, ny] :
                     {std::pair{cx + 1, cy}, {cx - 1, cy}, {cx, cy + 1}, {cx, cy - 1}}) {
                    if (!inside.contains(nx, ny) || seen[index(nx, ny)] ||
                        image.pixel(nx, ny) != background)
                        continue;
                    seen[index(nx, ny)] = true;
                    todo.push_back({nx, ny});
                }
            }
            counters += !open;
        }
    }
    return counters;
}

// The rows from the first to the last that hold ink inside the box; 0 for none.
inline int InkHeight(const QImage& image, const QRect& box, QRgb background) {
    int top = box.bottom() + 1;
    int bottom = box.top() - 1;
    const QRect inside = box & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (image.pixel(x, y) != background) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return bottom >= top ? bottom - top + 1 : 0;
}
