#include "plot/Graph2d_2005.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "numeric/Conversion.h"
#include "numeric/Extended.h"
#include "numeric/Saturated.h"
#include "platform/Canvas.h"
#include "platform/Controls.h"
#include "plot/Accessibility.h"
#include "plot/AxisTicks.h"
#include "plot/PixelMapping.h"
#include "plot/TickLabels.h"

using plot::Axis;
using vcl::Extended;
using vcl::RGBColor;
using vcl::Saturated;
using vcl::StoreDouble;

TDraw2D* Draw2D = nullptr;

namespace {

QString Label(std::int32_t value) {
    return QString::fromStdString(vcl::IntToStr(value));
}

// The widths the canvas gives a tick label's characters.
plot::LabelWidths LabelWidthsOf(const vcl::TCanvas& canvas) {
    std::array<int, 10> digits{};
    for (int d = 0; d < 10; ++d)
        digits[d] = canvas.TextExtent(QString(QLatin1Char(char('0' + d)))).width();
    return plot::LabelWidths(canvas.TextExtent(QStringLiteral("-")).width(), digits);
}

// value + by; a position that near the 32-bit limit is far off the surface
// either way, and must not wrap round onto it.
int Moved(int value, int by) {
    return Saturated(static_cast<std::int64_t>(value) + by);
}

} // namespace

TDraw2D::TDraw2D() : vcl::TForm("Draw2D", QStringLiteral("2D - Curves")) {
    SetDesignBounds(263, 107, 508, 527);
    // On a screen too small for the window, the whole picture is seen smaller.
    ShrinkToFit = true;
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    Panel1 = new vcl::TPanel(this, "Panel1", {{0, 0, 500, 500}});
    Image1 = new vcl::TImage(Panel1, "Image1", {{0, 0, 500, 500}});
    m_accessibility = std::make_unique<plot::Accessibility>(Image1, this);
    Image1->AutoSize = true;
}

TDraw2D::~TDraw2D() = default;

void TDraw2D::SetPlotSize(int Width, int Height) {
    Panel1->SetAlign(vcl::TAlign::alNone);
    Panel1->SetWidth(Width);
    Panel1->SetHeight(Height);
    Image1->SetAlign(vcl::TAlign::alNone);
    Image1->Bitmap().SetPixelFormat(vcl::TPixelFormat::pf24bit);
    Image1->Bitmap().SetWidth(Width);
    Image1->Bitmap().SetHeight(Height);
    Image1->SetWidth(Width);
    Image1->SetHeight(Height);
    SetVisible(true);
}

void TDraw2D::ClearPlot(std::uint8_t R, std::uint8_t G, std::uint8_t B) {
    vcl::TCanvas& canvas = Image1->Canvas();
    const vcl::TColor c = RGBColor(R, G, B);
    canvas.Pen.Color = c;
    canvas.Brush.Color = c;
    canvas.Rectangle(0, 0, Image1->Width(), Image1->Height());
    m_accessibility->Completed(plot::Cleared{});
}

void TDraw2D::SetScale(double XMin, double XMax, double YMin, double YMax) {
    // One value after another, so that an error leaves those before it set.
    ScaleX = plot::PixelScale(Image1->Width(), XMin, XMax);
    ScaleY = plot::PixelScale(Image1->Height(), YMin, YMax);
    OffsetX = plot::ColumnOffset(XMin, ScaleX);
    OffsetY = plot::RowOffset(YMax, ScaleY);
    m_accessibility->Completed(plot::Scaled{XMin, XMax, YMin, YMax, mapping()});
}

plot::PixelMapping TDraw2D::mapping() const {
    return {ScaleX, ScaleY, OffsetX, OffsetY};
}

Extended TDraw2D::pixelExact(Axis axis, double v) const {
    return axis == Axis::X ? mapping().ExactColumn(v) : mapping().ExactRow(v);
}

int TDraw2D::PixelX(double X) {
    return mapping().Column(X);
}

int TDraw2D::PixelY(double Y) {
    return mapping().Row(Y);
}

void TDraw2D::DrawSegment(TPoint3 P, TPoint3 Q, std::uint8_t R, std::uint8_t G, std::uint8_t B) {
    vcl::TCanvas& canvas = Image1->Canvas();
    canvas.Pen.Color = RGBColor(R, G, B);
    // Column before row, as designed, rather than in whichever order the
    // compiler evaluates a call's arguments: for an infinite or NaN
    // coordinate the two raise different errors. (Finite ones, all the Draw
    // command passes, can only leave the 32-bit range: a product of two
    // doubles is far inside the extended range.)
    const int px = PixelX(P.X);
    const int py = PixelY(P.Y);
    canvas.MoveTo(px, py);
    const int qx = PixelX(Q.X);
    const int qy = PixelY(Q.Y);
    canvas.LineTo(qx, qy);
}

void TDraw2D::DrawXAxisLine(double XMin, double XMax, double Y, std::uint8_t R, std::uint8_t G,
                            std::uint8_t B) {
    DrawSegment({XMin, Y}, {XMax, Y}, R, G, B);
}

void TDraw2D::DrawYAxisLine(double YMin, double YMax, double X, std::uint8_t R, std::uint8_t G,
                            std::uint8_t B) {
    DrawSegment({X, YMin}, {X, YMax}, R, G, B);
}

void TDraw2D::DrawXAxis(double XMin, double XMax, double Y, std::uint8_t R, std::uint8_t G,
                        std::uint8_t B) {
    m_accessibility->Completed(plot::AxisDrawn{Axis::X, drawAxis(Axis::X, XMin, XMax, Y, R, G, B)});
}

void TDraw2D::DrawYAxis(double YMin, double YMax, double X, std::uint8_t R, std::uint8_t G,
                        std::uint8_t B) {
    m_accessibility->Completed(plot::AxisDrawn{Axis::Y, drawAxis(Axis::Y, YMin, YMax, X, R, G, B)});
}

std::int32_t TDraw2D::drawAxis(Axis axis, double Min, double Max, double Pos, std::uint8_t R,
                               std::uint8_t G, std::uint8_t B) {
    vcl::TCanvas& canvas = Image1->Canvas();
    if (axis == Axis::X)
        DrawXAxisLine(Min, Max, Pos, R, G, B);
    else
        DrawYAxisLine(Min, Max, Pos, R, G, B);
    m_accessibility->Completed(plot::AxisLineDrawn{axis});
    const vcl::TColor c = RGBColor(R, G, B);
    canvas.Font.Color = c;
    canvas.Pen.Color = c;

    const plot::TickStep step = plot::FindStep(Min, Max);
    const plot::Ticks ticks = plot::FindTicks(Min, Max, step.Value);

    // Ticks landing on the same pixel draw their labels at the same place:
    // of such a run only the labels wider than every later one show, so only
    // those are drawn, and millions of ticks cost no more than their pixels.
    const plot::LabelWidths widths = LabelWidthsOf(canvas);
    const auto pixel = [&](std::int32_t j) {
        // Unchecked: a run of ticks beyond the 32-bit range raises once one is drawn.
        return vcl::RoundToIntegral(pixelExact(axis, plot::TickValue(j, step.Value)));
    };
    std::int32_t first = ticks.First;
    for (;;) {
        // The run: the ticks from first on at first's pixel with labels as long.
        const Extended here = pixel(first);
        std::int32_t last = first;
        std::int32_t high = std::min(ticks.Last, plot::LastOfSameLength(first));
        while (last < high) {
            const std::int32_t mid = last + (high - last + 1) / 2;
            if (pixel(mid) == here)
                last = mid;
            else
                high = mid - 1;
        }
        for (const std::int32_t k : widths.Seen(first, last))
            drawTick(axis, k, step.Value, Pos);
        if (last >= ticks.Last)
            break;
        first = last + 1;
    }

    // The far end of the axis line: mapped already when the line was drawn,
    // so neither coordinate can raise here. Column first all the same.
    const QString exponent = Label(step.Exponent);
    if (axis == Axis::X) {
        const int px = PixelX(Max);
        const int py = PixelY(Pos);
        canvas.TextOut(Moved(px, -40), Moved(py, 5), QStringLiteral("*10"));
        canvas.TextOut(Moved(px, -20), Moved(py, 1), exponent);
    } else {
        const int px = PixelX(Pos);
        const int py = PixelY(Max);
        canvas.TextOut(Moved(px, 5), Moved(py, 10), QStringLiteral("    "));
        canvas.TextOut(Moved(px, 5), Moved(py, 10), QStringLiteral("*10"));
        canvas.TextOut(Moved(px, 25), Moved(py, 3), exponent);
    }
    return step.Exponent;
}

void TDraw2D::drawTick(Axis axis, std::int32_t k, double step, double Pos) {
    vcl::TCanvas& canvas = Image1->Canvas();
    const double v = plot::TickValue(k, step);
    if (axis == Axis::X) {
        const int px = PixelX(v);
        const int py = PixelY(Pos);
        canvas.MoveTo(px, Moved(py, -3));
        canvas.LineTo(px, Moved(py, 3));
        canvas.TextOut(Moved(px, 3), Moved(py, 5), Label(k));
    } else {
        const int py = PixelY(v);
        const int px = PixelX(Pos);
        canvas.MoveTo(Moved(px, -3), py);
        canvas.LineTo(Moved(px, 3), py);
        canvas.TextOut(Moved(px, -25), Moved(py, -15), Label(k));
    }
}

void TDraw2D::DrawTriangle(TPoint3 P1, TPoint3 P2, TPoint3 P3, std::uint8_t R, std::uint8_t G,
                           std::uint8_t B) {
    DrawSegment(P1, P2, R, G, B);
    DrawSegment(P2, P3, R, G, B);
    DrawSegment(P3, P1, R, G, B);
    m_accessibility->Completed(plot::TriangleDrawn{{{{P1.X, P1.Y}, {P2.X, P2.Y}, {P3.X, P3.Y}}}});
}

void TDraw2D::TransformPoint(TPoint3 P, TMatrix3 M, TPoint3& Q) {
    // Q is written as it is summed, so an error leaves it as far as it got.
    const double p[3] = {P.X, P.Y, P.W};
    double* const q[3] = {&Q.X, &Q.Y, &Q.W};
    Q = TPoint3{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            *q[i] = StoreDouble(Extended(*q[i]) + Extended(p[j]) * M.M[j][i]);
    }
}

void TDraw2D::TransformTriangle(TPoint3 P1, TPoint3 P2, TPoint3 P3, TMatrix3 M, TPoint3& Q1,
                                TPoint3& Q2, TPoint3& Q3) {
    TransformPoint(P1, M, Q1);
    TransformPoint(P2, M, Q2);
    TransformPoint(P3, M, Q3);
    m_accessibility->Completed(plot::ImageComputed{{{{Q1.X, Q1.Y}, {Q2.X, Q2.Y}, {Q3.X, Q3.Y}}},
                                                   {M.M[0][0], M.M[0][1], M.M[1][0], M.M[1][1]}});
}

void TDraw2D::HandlerEnded(const std::optional<QString>& error) {
    m_accessibility->CommandEnded(error, mapping());
}
