#include "PlotFixture.h"

#include "Application.h"
#include "ErrorBoxSpy.h"
#include "Errors.h"

namespace {

const TPoint3 A{-20, -10, 1};
const TPoint3 B{10, 50, 1};
const TPoint3 C{30, 25, 1};

const QString DefaultAxes = QStringLiteral(
    "Range: x from -60 to 60, y from -60 to 60. "
    "x axis: ticks at multiples of 10 to the power 1, factor label *10 with exponent 1. "
    "y axis: ticks at multiples of 10 to the power 1, factor label *10 with exponent 1.");

// The Draw command's steps up to the triangles, on the default ranges.
void DrawAxes(TDraw2D& plot) {
    plot.ClearPlot(255, 255, 255);
    plot.SetScale(-60, 60, -60, 60);
    plot.DrawXAxis(-60, 60, 0, 255, 0, 0);
    plot.DrawYAxis(-60, 60, 0, 255, 0, 0);
}

TEST_F(PlotTest, TheDescriptionSaysWhatHasBeenDrawnSinceTheLastClearing) {
    EXPECT_EQ(plot->PictureDescription(),
              QStringLiteral("Range: x from -60 to 60, y from -60 to 60."));
    plot->ClearPlot(255, 255, 255);
    EXPECT_EQ(plot->PictureDescription(), QStringLiteral("Empty plot."));

    DrawAxes(*plot);
    EXPECT_EQ(plot->PictureDescription(), DefaultAxes);
    plot->DrawTriangle(A, B, C, 0, 160, 160);
    // A quarter turn and a shift, then a turn by 60 degrees and a shift.
    plot->DrawTriangle({20, -15, 1}, {-40, 15, 1}, {-15, 35, 1}, 160, 200, 0);
    plot->DrawTriangle({8.66, -37.32, 1}, {-28.299999999999997, 18.659999999999997, 1},
                       {3.3500000000000005, 23.480000000000004, 1}, 160, 200, 0);
    EXPECT_EQ(
        plot->PictureDescription().toStdString(),
        (DefaultAxes + QString::fromUtf8(" Triangle: A (-20, -10), B (10, 50), C (30, 25)."
                                         " Image: A′ (20, -15), B′ (-40, 15), C′ (-15, 35)."
                                         " Image: A′ (8.66, -37.32), B′ (-28.299999999999997, "
                                         "18.659999999999997), C′ (3.3500000000000005, "
                                         "23.480000000000004)."))
            .toStdString());
}

TEST_F(PlotTest, EachAxisStepIsSaidAsItsFactorLabelShowsIt) {
    const struct {
        double min, max;
        const char* exponent;
    } cases[] = {{0, 1, "-1"}, {0, 0.3, "-2"}, {1000, 1003.5, "0"}, {0, 1e35, "30"}};
    for (const auto& c : cases) {
        plot->ClearPlot(255, 255, 255);
        plot->SetScale(-60, 60, c.min, c.max);
        plot->DrawYAxis(c.min, c.max, 0, 255, 0, 0);
        const QString e = QString::fromLatin1(c.exponent);
        EXPECT_TRUE(plot->PictureDescription().endsWith(
            QStringLiteral("y axis: ticks at multiples of 10 to the power %1, factor label *10 "
                           "with exponent %1.")
                .arg(e)))
            << plot->PictureDescription().toStdString();
    }
}

TEST_F(PlotTest, AnAxisThatFailsIsNotDescribed) {
    plot->ClearPlot(255, 255, 255);
    plot->SetScale(-60, 60, 60, -60);
    plot->DrawXAxis(-60, 60, 0, 255, 0, 0);
    EXPECT_THROW(plot->DrawYAxis(60, -60, 0, 255, 0, 0), vcl::EZeroDivide);
    EXPECT_FALSE(plot->PictureDescription().contains(QStringLiteral("y axis")));
    EXPECT_TRUE(plot->PictureDescription().contains(QStringLiteral("x axis")));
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
    EXPECT_EQ(heard(), QStringLiteral("Empty plot. Drawing ended with the error: "
                                      "Floating point division by zero."));

    // The error stays with the picture it ended, until the next clearing.
    vcl::Dispatch([](vcl::TObject*) {}, nullptr);
    EXPECT_TRUE(heard().endsWith(QStringLiteral("Floating point division by zero.")));
    vcl::Dispatch([&](vcl::TObject*) { DrawAxes(*plot); }, nullptr);
    EXPECT_EQ(heard(), DefaultAxes);
}

} // namespace
