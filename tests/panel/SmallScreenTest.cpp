#include "tests/panel/PanelFixture.h"

#include <QAccessible>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>

#include "platform/AccessibleWidget.h"
#include "platform/WindowSystem.h"
#include "tests/support/Patience.h"

// The program on whatever screen the test runs on: run again on a 7-inch
// touch screen (800 × 480) and on 640 × 480, where the plot window cannot
// stand as designed. The model keeps its 500 × 500 surface; the window shows
// the whole picture, smaller where it must, and the panel covers it only
// where the screen is too small for both.

namespace {

const QColor Red(255, 0, 0);
const QColor Lime(160, 200, 0);

class SmallScreen : public PanelTest {
protected:
    SmallScreen() {
        // Framed and placed as the start-up left them.
        EXPECT_TRUE(QTest::qWaitFor(
            [] { return Draw2D->windowHandle() && Draw2D->windowHandle()->isExposed(); },
            PatienceMs));
    }
    // Where the window system lets frames stand: the screen's free area,
    // less what a fractional ratio's rounding may add to a frame.
    QRect Area() const { return vcl::TheWindowSystem().FrameArea(*Draw2D->screen()); }
};

TEST_F(SmallScreen, ThePlotWindowIsWholeOnTheScreenAndTheModelUnchanged) {
    const QRect area = Area();
    const QRect frame = Draw2D->frameGeometry();
    EXPECT_TRUE(area.contains(frame)) << frame.width() << "x" << frame.height();
    const bool fits = 500 + frame.height() - Draw2D->height() <= area.height() &&
                      500 + frame.width() - Draw2D->width() <= area.width();
    EXPECT_EQ(Draw2D->Zoom() == 1, fits);
    if (!fits) {
        // Square, and as tall as the area leaves it.
        EXPECT_EQ(Draw2D->width(), Draw2D->height());
        EXPECT_EQ(frame.height(), area.height());
    }
    // The model knows nothing of it.
    EXPECT_EQ(Draw2D->ClientWidth(), 500);
    EXPECT_EQ(Draw2D->ClientHeight(), 500);
    EXPECT_EQ(Draw2D->Image1->Width(), 500);
    EXPECT_EQ(Draw2D->Image1->Height(), 500);
    EXPECT_EQ(Image().size(), QSize(500, 500));
    EXPECT_EQ(Draw2D->Image1->size(), Draw2D->size());

    // The default Draw: the same surface, pixel for pixel, as on a screen
    // with room, the triangle's corners where the model puts them.
    PressDraw();
    EXPECT_EQ(At(250, 10), Red);
    EXPECT_EQ(At(10, 250), Red);
    EXPECT_EQ(At(375, 146), Lime);
    EXPECT_EQ(At(167, 292), Lime);
    EXPECT_EQ(Draw2D->ScaleX, 500 / 120.0);

    // What the window shows: the whole picture, both axes from edge to edge.
    const QImage shown = Draw2D->Image1->grab().toImage().convertToFormat(QImage::Format_RGB888);
    const int w = shown.width();
    const int h = shown.height();
    EXPECT_EQ(w, std::lround(Draw2D->width() * Draw2D->devicePixelRatio()));
    const auto redAcross = [&](int x, int y, bool column) {
        for (int d = -2; d <= 2; ++d)
            if (shown.valid(column ? x + d : x, column ? y : y + d) &&
                shown.pixelColor(column ? x + d : x, column ? y : y + d) == Red)
                return true;
        return false;
    };
    EXPECT_TRUE(redAcross(w / 2, 0, true) && redAcross(w / 2, h - 1, true));
    EXPECT_TRUE(redAcross(0, h / 2, false) && redAcross(w - 1, h / 2, false));

    // A screen reader finds each part where it is shown: corner A, at pixel
    // (167, 292) of the surface, told in the screen's pixels.
    QAccessibleInterface* image = QAccessible::queryAccessibleInterface(Draw2D->Image1);
    ASSERT_EQ(image->childCount(), 10);
    const QRect cornerA = image->child(3)->rect();
    const QRect shownA = Draw2D->Image1->Shown(QRect(166, 291, 3, 3));
    const QRect pixelA(Draw2D->Image1->mapToGlobal(shownA.topLeft()), shownA.size());
    EXPECT_TRUE(vcl::AccessibleExtents(*Draw2D->Image1, pixelA).intersects(cornerA))
        << cornerA.x() << "," << cornerA.y();
    EXPECT_LE(cornerA.width(), 8);
}

TEST_F(SmallScreen, ThePanelCoversThePlotOnlyWhereTheScreenIsTooSmallForBoth) {
    const QRect area = Area();
    const QRect plot = Draw2D->frameGeometry();
    const QRect shown = panel->frameGeometry();
    EXPECT_TRUE(area.contains(shown));
    const QRect both = plot & shown;
    const int across = std::max(0, plot.width() + shown.width() - area.width());
    const int down = std::max(0, plot.height() + shown.height() - area.height());
    EXPECT_LE(both.width() * both.height(), across * down)
        << "plot at " << plot.x() << "," << plot.y() << ", panel at " << shown.x() << ","
        << shown.y();
    // The panel is never shown smaller.
    EXPECT_EQ(panel->Zoom(), 1);
    EXPECT_EQ(panel->ClientWidth(), 315 - 8);
}

} // namespace
