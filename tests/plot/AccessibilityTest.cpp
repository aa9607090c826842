// The plot as a screen reader hears it: its description, its parts and its announcements.

#include "tests/plot/PlotFixture.h"

#include <QAccessible>
#include <QTest>

#include "numeric/Errors.h"
#include "platform/Application.h"
#include "plot/Accessibility.h"
#include "plot/Summary.h"
#include "tests/support/ErrorBoxSpy.h"

namespace {

const TPoint3 A{-20, -10, 1};
const TPoint3 B{10, 50, 1};
const TPoint3 C{30, 25, 1};

const QString DefaultAxes =
    QStringLiteral("x and y from minus 60 to 60. Axes in view, factor 10 to the power 1.");

// The Draw command's steps up to the triangles, on the default ranges.
void DrawAxes(TDraw2D& plot) {
    plot.ClearPlot(255, 255, 255);
    plot.SetScale(-60, 60, -60, 60);
    plot.DrawXAxis(-60, 60, 0, 255, 0, 0);
    plot.DrawYAxis(-60, 60, 0, 255, 0, 0);
}

TEST_F(PlotTest, TheDescriptionSaysWhatHasBeenDrawnSinceTheLastClearing) {
    EXPECT_EQ(plot->Accessibility().Description(), QStringLiteral("x and y from minus 60 to 60."));
    plot->ClearPlot(255, 255, 255);
    EXPECT_EQ(plot->Accessibility().Description(), QStringLiteral("Empty plot."));

    DrawAxes(*plot);
    EXPECT_EQ(plot->Accessibility().Description(), DefaultAxes);
    plot->DrawTriangle(A, B, C, 0, 160, 160);
    EXPECT_EQ(plot->Accessibility().Description(),
              DefaultAxes + QStringLiteral(" Triangle in view."));
    // A turn by 60 degrees and a shift, computed and drawn by the plot.
    TMatrix3 M;
    M.M[0][0] = 0.5;
    M.M[0][1] = 0.866;
    M.M[1][0] = -0.866;
    M.M[1][1] = 0.5;
    M.M[2][0] = 10;
    M.M[2][1] = -15;
    M.M[2][2] = 1;
    TPoint3 P, Q, R;
    plot->TransformTriangle(A, B, C, M, P, Q, R);
    plot->DrawTriangle(P, Q, R, 160, 200, 0);
    // Within its time: the axes and the image's corners would take longer.
    EXPECT_EQ(plot->Accessibility().Description().toStdString(),
              "x and y from minus 60 to 60. Triangle in view. Image in view, not mirrored, area "
              "0 point 9 9 9 9 5 6 times the triangle's.");

    // The corners are in the parts, rounded and exact.
    const std::vector<plot::Part> parts = plot->Accessibility().Parts();
    ASSERT_EQ(parts.size(), 10u);
    EXPECT_EQ(parts[8].Name, "image of corner B, x minus 28 point 3, y 18 point 7");
    EXPECT_EQ(parts[8].Detail, "In view.");
    EXPECT_EQ(parts[8].Exact, "image of corner B, exactly x minus 28 point 2 9 9 9 9 9 9 9 9 9 9 9 "
                              "9 9 7, y 18 point 6 5 9 9 9 9 9 9 9 9 9 9 9 9 7.");
}

TEST_F(PlotTest, EachAxisIsSaidWithItsFactorLabelOrAsOffTheSurface) {
    const struct {
        double min, max;
        const char* axis;
    } cases[] = {{-0.5, 0.5, "y axis in view, factor 10 to the power minus 1"},
                 {-1, 0.3, "y axis in view, factor 10 to the power minus 1"},
                 {1000, 1003.5, "x axis off the surface, y axis in view, factor 10 to the power 0"},
                 {-1e35, 1e35, "y axis in view, factor 10 to the power 30"}};
    for (const auto& c : cases) {
        plot->ClearPlot(255, 255, 255);
        plot->SetScale(-60, 60, c.min, c.max);
        plot->DrawXAxis(-60, 60, 0, 255, 0, 0);
        plot->DrawYAxis(c.min, c.max, 0, 255, 0, 0);
        EXPECT_TRUE(plot->Accessibility().Description().contains(QString::fromLatin1(c.axis)))
            << plot->Accessibility().Description().toStdString();
    }
}

TEST_F(PlotTest, AnAxisThatFailsIsSaidAsFarAsItGot) {
    plot->ClearPlot(255, 255, 255);
    plot->SetScale(-60, 60, 60, -60);
    plot->DrawXAxis(-60, 60, 0, 255, 0, 0);
    EXPECT_THROW(plot->DrawYAxis(60, -60, 0, 255, 0, 0), vcl::EZeroDivide);
    EXPECT_TRUE(plot->Accessibility().Description().contains(
        QStringLiteral("x axis in view, factor 10 to the power 1, y axis in view, without ticks.")))
        << plot->Accessibility().Description().toStdString();
}

TEST_F(PlotTest, ThePlotCarriesTheDescriptionFromTheEndOfEachCommandWithItsError) {
    const auto heard = [&] { return plot->Image1->accessibleDescription(); };
    EXPECT_EQ(plot->Image1->accessibleName(), QStringLiteral("Plot"));
    // A command is described when it ends, not while it draws.
    vcl::Dispatch(
        [&](vcl::TObject*) {
            DrawAxes(*plot);
            EXPECT_NE(heard(), DefaultAxes);
        },
        nullptr);
    EXPECT_EQ(heard(), DefaultAxes);

    ErrorBoxSpy spy;
    vcl::Dispatch(
        [&](vcl::TObject*) {
            plot->ClearPlot(255, 255, 255);
            plot->SetScale(10, 10, -60, 60);
        },
        nullptr);
    ASSERT_EQ(spy.Boxes.size(), 1u);
    EXPECT_EQ(heard(), QStringLiteral("Empty plot. Stopped by the error "
                                      "Floating point division by zero."));
    // An error box speaks for itself; only a command that drew is announced.
    EXPECT_EQ(plot->Accessibility().Announced(), DefaultAxes);

    // The error stays with the picture it ended, until the next clearing.
    vcl::Dispatch([](vcl::TObject*) {}, nullptr);
    EXPECT_TRUE(heard().endsWith(QStringLiteral("Floating point division by zero.")));
    vcl::Dispatch([&](vcl::TObject*) { DrawAxes(*plot); }, nullptr);
    EXPECT_EQ(heard(), DefaultAxes);
}

QAccessibleInterface* PlotInterface(TDraw2D& plot) {
    return QAccessible::queryAccessibleInterface(plot.Image1);
}

TEST_F(PlotTest, ThePartsAreChildrenOfThePlotWalkedWithTheArrowKeys) {
    TMatrix3 identity;
    identity.M[0][0] = identity.M[1][1] = identity.M[2][2] = 1;
    vcl::Dispatch(
        [&](vcl::TObject*) {
            plot->DrawXAxis(-60, 60, 0, 255, 0, 0);
            plot->DrawYAxis(-60, 60, 0, 255, 0, 0);
            plot->DrawTriangle({-20, -10, 1}, {10, 50, 1}, {30, 25, 1}, 0, 160, 160);
            plot->TransformTriangle({-20, -10, 1}, {10, 50, 1}, {300, 25, 1}, identity,
                                    plot->TransA, plot->TransB, plot->TransC);
            plot->DrawTriangle(plot->TransA, plot->TransB, plot->TransC, 160, 200, 0);
        },
        nullptr);
    QAccessibleInterface* image = PlotInterface(*plot);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->role(), QAccessible::Graphic);
    EXPECT_EQ(image->text(QAccessible::Name), QStringLiteral("Plot"));
    ASSERT_EQ(image->childCount(), 10);
    QAccessibleInterface* far = image->child(9);
    EXPECT_EQ(far->role(), QAccessible::ListItem);
    EXPECT_EQ(far->text(QAccessible::Name),
              QStringLiteral("image of corner C, x 300, y 25, 10 of 10"));
    EXPECT_EQ(far->text(QAccessible::Description),
              QStringLiteral("Outside the view, to the right."));
    EXPECT_EQ(image->indexOfChild(far), 9);
    EXPECT_EQ(far->parent(), image);
    // A corner in view has its place on the screen; one outside has none.
    const QRect cornerA = image->child(3)->rect();
    EXPECT_TRUE(QRect(plot->Image1->mapToGlobal(QPoint(167, 292)), QSize(1, 1)).intersects(cornerA))
        << cornerA.x() << "," << cornerA.y();
    EXPECT_TRUE(far->state().offscreen);

    // Down steps to the first part, End to the last, Up back; only the
    // focused plot answers, and nothing is drawn.
    plot->show();
    plot->activateWindow();
    plot->Image1->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return plot->Image1->hasFocus(); }));
    const QImage before = Image().copy();
    QTest::keyClick(plot->Image1, Qt::Key_Down);
    EXPECT_TRUE(image->child(0)->state().focused);
    EXPECT_EQ(image->focusChild(), image->child(0));
    QTest::keyClick(plot->Image1, Qt::Key_End);
    QTest::keyClick(plot->Image1, Qt::Key_Up);
    EXPECT_TRUE(image->child(8)->state().focused);
    EXPECT_FALSE(image->child(0)->state().focused);
    EXPECT_EQ(Image(), before);

    // A new drawing replaces them.
    vcl::Dispatch([&](vcl::TObject*) { plot->ClearPlot(255, 255, 255); }, nullptr);
    EXPECT_EQ(image->childCount(), 0);
}

TEST_F(PlotTest, ACommandThatDrewIsAnnouncedWithTheErrorThatStoppedIt) {
    vcl::Dispatch([&](vcl::TObject*) { plot->ClearPlot(255, 255, 255); }, nullptr);
    EXPECT_EQ(plot->Accessibility().Announced(), QString());
    vcl::Dispatch(
        [&](vcl::TObject*) {
            plot->ClearPlot(255, 255, 255);
            plot->SetScale(-60, 60, -60, 60);
        },
        nullptr);
    EXPECT_EQ(plot->Accessibility().Announced(), QStringLiteral("x and y from minus 60 to 60."));

    ErrorBoxSpy spy;
    vcl::Dispatch(
        [&](vcl::TObject*) {
            plot->ClearPlot(255, 255, 255);
            plot->SetScale(60, -60, -60, 60);
            plot->DrawXAxis(60, -60, 0, 255, 0, 0);
        },
        nullptr);
    EXPECT_EQ(plot->Accessibility().Announced(),
              QStringLiteral("x from 60 to minus 60, y from minus 60 to 60. x axis in view, "
                             "without ticks. Stopped by the error Floating point division by "
                             "zero."));
    // Before anything is drawn, the box alone speaks.
    vcl::Dispatch(
        [&](vcl::TObject*) {
            plot->ClearPlot(255, 255, 255);
            plot->SetScale(10, 10, -60, 60);
        },
        nullptr);
    EXPECT_EQ(spy.Boxes.size(), 2u);
    EXPECT_TRUE(plot->Accessibility().Announced().startsWith(QStringLiteral("x from 60")));
}

} // namespace
