#include "platform/Placement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vcl {

QPoint FitFrame(QPoint position, QSize frame, const QRect& area) {
    if (area.isEmpty())
        return position;
    // Against the far edge first, so that the near edge wins where the frame
    // is larger than the area.
    const auto fit = [](int at, int length, int low, int extent) {
        return std::max(low, std::min(at, low + extent - length));
    };
    return {fit(position.x(), frame.width(), area.left(), area.width()),
            fit(position.y(), frame.height(), area.top(), area.height())};
}

namespace {

std::int64_t Overlap(const QRect& a, const QRect& b) {
    const QRect both = a & b;
    return static_cast<std::int64_t>(both.width()) * both.height();
}

std::int64_t SquaredDistance(QPoint a, QPoint b) {
    const std::int64_t dx = a.x() - b.x();
    const std::int64_t dy = a.y() - b.y();
    return dx * dx + dy * dy;
}

} // namespace

QPoint GiveWay(const QRect& frame, const std::vector<QRect>& others, const QRect& area) {
    // The overlap with one other frame, as a function of one coordinate,
    // is least at the ends of the range the area leaves or where the frame
    // just clears the other: the candidates hold all of them.
    std::vector<int> xs{frame.x(), area.left(), area.left() + area.width() - frame.width()};
    std::vector<int> ys{frame.y(), area.top(), area.top() + area.height() - frame.height()};
    for (const QRect& other : others) {
        xs.insert(xs.end(), {other.left() - frame.width(), other.left() + other.width()});
        ys.insert(ys.end(), {other.top() - frame.height(), other.top() + other.height()});
    }
    const auto overlap = [&](QPoint at) {
        std::int64_t covered = 0;
        for (const QRect& other : others)
            covered += Overlap(QRect(at, frame.size()), other);
        return covered;
    };
    QPoint best = frame.topLeft();
    std::int64_t bestOverlap = overlap(best);
    std::int64_t bestDistance = 0;
    for (const int x : xs) {
        for (const int y : ys) {
            const QPoint at = FitFrame({x, y}, frame.size(), area);
            const std::int64_t covered = overlap(at);
            const std::int64_t moved = SquaredDistance(at, frame.topLeft());
            if (covered < bestOverlap || (covered == bestOverlap && moved < bestDistance)) {
                best = at;
                bestOverlap = covered;
                bestDistance = moved;
            }
        }
    }
    return best;
}

std::vector<QPoint> ArrangeFrames(const std::vector<FramePlacement>& frames) {
    std::vector<QPoint> fitted;
    bool asked = true;
    for (const FramePlacement& f : frames) {
        fitted.push_back(FitFrame(f.Asked, f.Frame, f.Area));
        asked = asked && fitted.back() == f.Asked;
    }
    if (asked || frames.empty())
        return fitted;
    // The larger frames first: they have the fewer places to go.
    std::vector<std::size_t> order(frames.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    const auto area = [&](std::size_t i) {
        return static_cast<std::int64_t>(frames[i].Frame.width()) * frames[i].Frame.height();
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return area(a) > area(b); });
    // The largest stays where it fits, or goes to an edge or a corner of its
    // area; each of the others then gives way to those placed before it.
    const FramePlacement& largest = frames[order[0]];
    const QRect& a = largest.Area;
    const QPoint own = fitted[order[0]];
    const int right = a.left() + a.width() - largest.Frame.width();
    const int bottom = a.top() + a.height() - largest.Frame.height();
    std::vector<QPoint> best;
    std::int64_t bestOverlap = 0;
    std::int64_t bestDistance = 0;
    for (const int x : {own.x(), a.left(), right}) {
        for (const int y : {own.y(), a.top(), bottom}) {
            std::vector<QPoint> positions = fitted;
            positions[order[0]] = FitFrame({x, y}, largest.Frame, a);
            std::vector<QRect> placed{QRect(positions[order[0]], largest.Frame)};
            for (std::size_t k = 1; k < order.size(); ++k) {
                const std::size_t i = order[k];
                positions[i] = GiveWay(QRect(fitted[i], frames[i].Frame), placed, frames[i].Area);
                placed.emplace_back(positions[i], frames[i].Frame);
            }
            std::int64_t overlap = 0;
            for (std::size_t i = 0; i < placed.size(); ++i)
                for (std::size_t j = i + 1; j < placed.size(); ++j)
                    overlap += Overlap(placed[i], placed[j]);
            std::int64_t distance = 0;
            for (std::size_t i = 0; i < frames.size(); ++i)
                distance += SquaredDistance(positions[i], fitted[i]);
            if (best.empty() || overlap < bestOverlap ||
                (overlap == bestOverlap && distance < bestDistance)) {
                best = positions;
                bestOverlap = overlap;
                bestDistance = distance;
            }
        }
    }
    return best;
}

double ZoomToFit(QSize client, QSize extent, const QRect& area) {
    if (area.isEmpty() || client.isEmpty())
        return 1;
    const int width = area.width() - extent.width();
    const int height = area.height() - extent.height();
    if (client.width() <= width && client.height() <= height)
        return 1;
    // A whole number of pixels over the designed size: the limiting side is
    // shown on exactly what the area leaves it.
    const double zoom = std::min(static_cast<double>(width) / client.width(),
                                 static_cast<double>(height) / client.height());
    return std::max(zoom, 1.0 / std::min(client.width(), client.height()));
}

QSize ZoomedSize(QSize client, double zoom) {
    return {static_cast<int>(std::lround(client.width() * zoom)),
            static_cast<int>(std::lround(client.height() * zoom))};
}

int ResizeStep(double ratio) {
    if (ratio <= 1 || ratio == std::floor(ratio))
        return 1;
    for (int step = 2; step <= 8; ++step) {
        const double device = step * ratio;
        if (std::fabs(device - std::round(device)) < 1e-9)
            return step;
    }
    return 1;
}

namespace {

// The device size of a resize step at this ratio.
long DeviceStep(double ratio) {
    return std::lround(ResizeStep(ratio) * ratio);
}

} // namespace

int ExactSizeBase(int size, double ratio) {
    const long step = DeviceStep(ratio);
    if (step <= 1)
        return 0;
    const long wanted = std::lround(size * ratio);
    for (int base = 0; base <= size; ++base) {
        const long device = std::lround(base * ratio);
        if (device <= wanted && (wanted - device) % step == 0)
            return base;
    }
    return 0;
}

int GrantedSize(int size, int base, double ratio) {
    const long step = DeviceStep(ratio);
    if (step <= 1)
        return size;
    const long from = std::lround(base * ratio);
    for (int granted = size; granted >= 1; --granted) {
        if ((std::lround(granted * ratio) - from) % step == 0)
            return granted;
    }
    return size;
}

} // namespace vcl
