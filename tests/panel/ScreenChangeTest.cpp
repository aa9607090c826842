#include "tests/panel/PanelFixture.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <cmath>

#include "tests/support/Patience.h"

// The plot window moved by hand from a desktop's screen (1280 × 1024 at
// ratio 1) to a HiDPI laptop's beside it (1600 × 900 device pixels at 2,
// 800 × 450 logical), and back: on each it is shown as start-up would show
// it there, smaller where it must be, and its picture is rendered at that
// screen's ratio at once.

namespace {

const QColor Red(255, 0, 0);

class ScreenChange : public PanelTest {
protected:
    ScreenChange() {
        EXPECT_TRUE(QTest::qWaitFor(
            [] { return Draw2D->windowHandle() && Draw2D->windowHandle()->isExposed(); },
            PatienceMs));
        PressDraw();
    }

    // Moves the plot's frame by hand onto this point, and waits until the
    // window is on that screen and the program has followed.
    bool MoveTo(QPoint at, QScreen* screen) {
        Draw2D->move(at);
        return QTest::qWaitFor(
            [&] {
                return Draw2D->screen() == screen &&
                       screen->availableGeometry().contains(Draw2D->frameGeometry());
            },
            PatienceMs);
    }

    // The picture as the window shows it: device pixels at the screen's ratio.
    static QImage Shown() {
        return Draw2D->Image1->grab().toImage().convertToFormat(QImage::Format_RGB888);
    }
};

TEST_F(ScreenChange, ThePlotFollowsItsWindowToAnotherScreenAndBack) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    // ctest runs it on the two screens of desktop-and-laptop.json.
    if (screens.size() != 2)
        GTEST_SKIP() << "needs the desktop's screen and the laptop's";
    QScreen* desktop = screens[0];
    QScreen* laptop = screens[1];
    ASSERT_EQ(Draw2D->screen(), desktop);
    EXPECT_EQ(Draw2D->Zoom(), 1);

    // On the laptop: too low for the design, so shown smaller, as tall as
    // the screen leaves it, and drawn at ratio 2 with 2-pixel axes.
    ASSERT_TRUE(MoveTo(laptop->geometry().topLeft() + QPoint(100, 0), laptop))
        << Draw2D->frameGeometry().x() << "," << Draw2D->frameGeometry().y();
    EXPECT_TRUE(QTest::qWaitFor([] { return Draw2D->Zoom() < 1; }, PatienceMs));
    EXPECT_EQ(Draw2D->frameGeometry().height(), laptop->availableGeometry().height());
    EXPECT_EQ(Draw2D->devicePixelRatio(), 2);
    QImage shown = Shown();
    EXPECT_EQ(shown.width(), std::lround(Draw2D->Image1->width() * 2.0));
    const int middle = shown.width() / 2;
    int axis = 0;
    for (int y = 0; y < shown.height(); ++y)
        axis += shown.pixelColor(10, y) == Red;
    EXPECT_EQ(axis, 2) << "x axis, down column 10";
    EXPECT_EQ(shown.pixelColor(middle, 10), Red);
    // The model knows nothing of it.
    EXPECT_EQ(Draw2D->ClientWidth(), 500);
    EXPECT_EQ(Image().size(), QSize(500, 500));

    // Back on the desktop, where it fits: at its designed size again.
    ASSERT_TRUE(MoveTo(QPoint(300, 40), desktop));
    EXPECT_TRUE(QTest::qWaitFor([] { return Draw2D->Zoom() == 1; }, PatienceMs));
    EXPECT_EQ(Draw2D->size(), QSize(500, 500));
    EXPECT_EQ(Draw2D->devicePixelRatio(), 1);
    EXPECT_TRUE(Shown() == Image());
}

} // namespace
