// Where window frames go on a screen's available area, without a window.

#include <gtest/gtest.h>

#include <QPoint>
#include <QRect>
#include <QSize>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Placement.h"

namespace {

TEST(FitFrame, AFrameThatDoesNotFitMovesTheLeastOntoTheArea) {
    const struct {
        const char* name;
        QPoint asked;
        QSize frame;
        QRect area;
        QPoint placed;
    } cases[] = {
        {"fits", {400, 40}, {508, 527}, {0, 0, 1280, 1024}, {400, 40}},
        {"fits exactly", {292, 73}, {508, 527}, {0, 0, 800, 600}, {292, 73}},
        {"past the right edge", {400, 40}, {508, 527}, {0, 0, 800, 600}, {292, 40}},
        {"past the bottom edge", {78, 105}, {315, 225}, {0, 0, 800, 300}, {78, 75}},
        {"taller than the area", {400, 40}, {508, 527}, {0, 0, 683, 512}, {175, 0}},
        {"wider and taller than the area", {100, 40}, {900, 700}, {0, 0, 800, 600}, {0, 0}},
        {"left of and above the area", {-50, -20}, {100, 100}, {0, 0, 800, 600}, {0, 0}},
        {"under a panel at the top", {10, 10}, {100, 100}, {0, 30, 800, 570}, {10, 30}},
        {"on a second screen", {1500, 900}, {508, 527}, {1280, 0, 1024, 768}, {1500, 241}},
        {"no area", {400, 40}, {508, 527}, {}, {400, 40}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vcl::FitFrame(c.asked, c.frame, c.area), c.placed) << c.name;
}

TEST(ArrangeFrames, WindowsThatCannotStandAsAskedCoverEachOtherOnlyWhereTheAreaForcesThem) {
    // The plot's and the panel's frames, as a window manager like openbox
    // frames them, on small screens; the panel gives way to the larger plot.
    const QSize panel(309, 223);
    const QPoint panelAsked(78, 105);
    const struct {
        const char* name;
        QSize plot;
        QRect area;
        QPoint plotAt, panelAt;
    } cases[] = {
        {"room for both as asked", {502, 525}, {0, 0, 1280, 1024}, {400, 40}, panelAsked},
        // The plot, shown smaller to fit, at the right edge, and the panel
        // just beside it, the least move that clears it.
        {"7-inch touch screen", {457, 480}, {0, 0, 800, 480}, {343, 0}, {34, 105}},
        // Too narrow for both side by side: the panel at the left edge covers
        // the plot by what the widths exceed the screen's by.
        {"640 by 480", {457, 480}, {0, 0, 640, 480}, {183, 0}, {0, 105}},
        // Too narrow and too low: the plot in one corner, the panel in the
        // opposite one, of the two ways the one that moves them less.
        {"800 by 600", {502, 525}, {0, 0, 800, 600}, {298, 75}, {0, 0}},
        // A task bar at the top: the area starts below it.
        {"under a panel at the top", {457, 450}, {0, 30, 800, 450}, {343, 30}, {34, 105}},
    };
    for (const auto& c : cases) {
        const std::vector<QPoint> placed =
            vcl::ArrangeFrames({{{400, 40}, c.plot, c.area}, {panelAsked, panel, c.area}});
        ASSERT_EQ(placed.size(), 2u);
        EXPECT_EQ(placed[0], c.plotAt) << c.name;
        EXPECT_EQ(placed[1], c.panelAt) << c.name;
        // Never more than the area forces.
        const QRect both = QRect(placed[0], c.plot) & QRect(placed[1], panel);
        const int across = std::max(0, c.plot.width() + panel.width() - c.area.width());
        const int down = std::max(0, c.plot.height() + panel.height() - c.area.height());
        EXPECT_LE(both.width() * both.height(), across * down) << c.name;
    }
}

TEST(ArrangeFrames, AFrameThatFitsWhereItWasAskedStaysThereWhateverItCovers) {
    // Placements the program asked for that overlap are kept where every
    // frame fits: only a window the area moves makes others give way.
    const QRect area(0, 0, 1280, 1024);
    const std::vector<QPoint> placed =
        vcl::ArrangeFrames({{{100, 100}, {500, 500}, area}, {{300, 300}, {200, 200}, area}});
    EXPECT_EQ(placed, (std::vector<QPoint>{{100, 100}, {300, 300}}));
}

TEST(ZoomToFit, AClientAreaIsShownSmallerOnlyWhereItsFrameCannotFit) {
    const QSize extent(2, 25);
    const struct {
        const char* name;
        QSize client;
        QRect area;
        double zoom;
    } cases[] = {
        {"fits", {500, 500}, {0, 0, 1280, 1024}, 1},
        {"fits exactly", {500, 500}, {0, 0, 502, 525}, 1},
        {"one pixel too low", {500, 500}, {0, 0, 800, 524}, 499.0 / 500},
        {"7-inch touch screen", {500, 500}, {0, 0, 800, 480}, 455.0 / 500},
        {"too narrow", {500, 500}, {0, 0, 402, 1024}, 400.0 / 500},
        {"wide design on a low screen", {800, 400}, {0, 0, 1000, 325}, 300.0 / 400},
        // However small the area, a side is shown on a pixel at least.
        {"smaller than the frame", {500, 500}, {0, 0, 20, 20}, 1.0 / 500},
        {"no area", {500, 500}, {}, 1},
    };
    for (const auto& c : cases) {
        const double zoom = vcl::ZoomToFit(c.client, extent, c.area);
        EXPECT_DOUBLE_EQ(zoom, c.zoom) << c.name;
        if (zoom < 1 && c.area.width() > 100) {
            const QSize shown = vcl::ZoomedSize(c.client, zoom);
            EXPECT_LE(shown.width() + extent.width(), c.area.width()) << c.name;
            EXPECT_LE(shown.height() + extent.height(), c.area.height()) << c.name;
        }
    }
}

TEST(ExactSize, EverySizeCanBeGrantedExactlyAtEveryRatio) {
    // A window manager grants sizes base + k · step, in device pixels, where
    // step is the device size of the increment offered. Qt takes a device
    // size for the logical one nearest to it, and paints that: every size
    // granted must come back from it, or the rows beyond stay unpainted.
    const auto device = [](int logical, double ratio) { return std::lround(logical * ratio); };
    const auto comesBack = [](long d, double ratio) {
        return std::lround(std::lround(d / ratio) * ratio) == d;
    };
    for (const double ratio : {1.0, 1.25, 1.5, 1.75, 2.0, 2.25, 2.5, 3.0, 3.5}) {
        const int logicalStep = vcl::ResizeStep(ratio);
        const long step = std::max(1L, device(logicalStep, ratio));
        EXPECT_DOUBLE_EQ(step, logicalStep * ratio) << ratio;
        // Sizes smaller than a step have only one.
        for (int size = logicalStep; size <= 600; ++size) {
            const int base = vcl::ExactSizeBase(size, ratio);
            EXPECT_EQ((device(size, ratio) - device(base, ratio)) % step, 0)
                << "size " << size << " at " << ratio;
            EXPECT_LE(base, size);
            // Every size granted from that base, however large, comes back.
            for (long d = device(base, ratio); d <= device(base, ratio) + 60 * step; d += step)
                EXPECT_TRUE(d == 0 || comesBack(d, ratio))
                    << d << " from " << base << " at " << ratio;
            // From another base, the largest size that is a step from it.
            const int granted = vcl::GrantedSize(size, 0, ratio);
            EXPECT_LE(granted, size);
            EXPECT_EQ(device(granted, ratio) % step, 0) << "size " << size << " at " << ratio;
            if (granted < size) {
                EXPECT_NE(device(granted + 1, ratio) % step, 0);
            }
        }
    }
    // The cases that were seen: 500 at 1.75 is 875 device pixels, and a
    // maximised window 1581 rows, which no logical size gives.
    EXPECT_EQ(vcl::ResizeStep(1.75), 4);
    EXPECT_EQ((875 - std::lround(vcl::ExactSizeBase(500, 1.75) * 1.75)) % 7, 0);
    EXPECT_FALSE(comesBack(1581, 1.75));
}

} // namespace
