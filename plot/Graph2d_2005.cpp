#include "Graph2d_2005.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "AxisTicks.h"
#include "Conversion.h"
#include "Extended.h"

using vcl::Extended;
using vcl::RGBColor;
using vcl::StoreDouble;

TDraw2D* Draw2D = nullptr;

namespace {

QString Label(std::int32_t value) {
    return QString::fromStdString(vcl::IntToStr(value));
}

// The widths of the characters of a tick label. The canvas gives a text the
// sum of its characters' widths and keeps its ink inside its box, so a label
// drawn where a label at least as wide follows is painted over completely.
class LabelWidths {
public:
    explicit LabelWidths(const vcl::TCanvas& canvas) {
        m_minus = canvas.TextExtent(QStringLiteral("-")).width();
        for (int d = 0; d < 10; ++d)
            m_digit[d] = canvas.TextExtent(QString(QLatin1Char(char('0' + d)))).width();
        m_widest = *std::max_element(m_digit.begin(), m_digit.end());
    }

    int Of(std::int32_t k) const {
        std::int64_t magnitude = k;
        int width = 0;
        if (k < 0) {
            width = m_minus;
            magnitude = -magnitude;
        }
        do {
            width += m_digit[magnitude % 10];
            magnitude /= 10;
        } while (magnitude > 0);
        return width;
    }

    // The last label of first…last wider than width, or none; all labels of
    // the range have the same sign and number of digits.
    std::optional<std::int32_t> LastWider(std::int32_t first, std::int32_t last, int width) const {
        if (first > last)
            return std::nullopt;
        if (first >= 0)
            return search(0, 0, digitsOf(last), first, last, width, true);
        // Later negative labels have smaller magnitudes.
        const std::optional<std::int64_t> magnitude =
            search(0, 0, digitsOf(-std::int64_t{first}), -std::int64_t{last}, -std::int64_t{first},
                   width - m_minus, false);
        if (!magnitude)
            return std::nullopt;
        return static_cast<std::int32_t>(-*magnitude);
    }

private:
    static int digitsOf(std::int64_t magnitude) {
        int digits = 1;
        while (magnitude >= 10) {
            magnitude /= 10;
            ++digits;
        }
        return digits;
    }

    // Among the numbers prefix·10^free + (any free digits) inside low…high,
    // the largest (or smallest) whose digit widths add up to more than
    // width; wide is the width of the prefix's digits. Whole blocks are
    // judged by their widest member, so only the edges of the range recurse.
    std::optional<std::int64_t> search(std::int64_t prefix, int wide, int free, std::int64_t low,
                                       std::int64_t high, int width, bool largest) const {
        std::int64_t size = 1;
        for (int i = 0; i < free; ++i)
            size *= 10;
        const std::int64_t begin = prefix * size;
        if (begin + size - 1 < low || begin > high || wide + free * m_widest <= width)
            return std::nullopt;
        if (free == 0)
            return prefix;
        for (int i = 0; i < 10; ++i) {
            const int d = largest ? 9 - i : i;
            const std::optional<std::int64_t> found =
                search(prefix * 10 + d, wide + m_digit[d], free - 1, low, high, width, largest);
            if (found)
                return found;
        }
        return std::nullopt;
    }

    int m_minus = 0;
    std::array<int, 10> m_digit{};
    int m_widest = 0;
};

QString Decimal(double value) {
    return QString::fromStdString(vcl::ShortestDecimal(value));
}

// "x axis: ticks at multiples of 10 to the power 1, factor label *10 with exponent 1."
QString AxisWords(const char* axis, std::int32_t exponent) {
    const QString e = Label(exponent);
    return QStringLiteral("%1 axis: ticks at multiples of 10 to the power %2, factor label *10 "
                          "with exponent %2.")
        .arg(QLatin1String(axis), e);
}

// "Triangle: A (-20, -10), B (10, 50), C (30, 25)."
QString TriangleWords(const QString& what, const QString& prime,
                      const std::array<TPoint3, 3>& corners) {
    QStringList named;
    const char* const names[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
        named << QStringLiteral("%1%2 (%3, %4)")
                     .arg(QLatin1String(names[i]), prime, Decimal(corners[i].X),
                          Decimal(corners[i].Y));
    }
    return what + QStringLiteral(": ") + named.join(QStringLiteral(", ")) + QLatin1Char('.');
}

// value + by, kept inside the 32-bit range: a position that near the limit is
// far off the surface either way, and must not wrap round onto it.
int Moved(int value, int by) {
    const std::int64_t moved = static_cast<std::int64_t>(value) + by;
    return static_cast<int>(std::clamp<std::int64_t>(moved, INT32_MIN, INT32_MAX));
}

} // namespace

TDraw2D::TDraw2D() : vcl::TForm("Draw2D", QStringLiteral("2D - Curves")) {
    SetDesignBounds(263, 107, 508, 527);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    Panel1 = new vcl::TPanel(this, "Panel1", {{0, 0, 500, 500}});
    Image1 = new vcl::TImage(Panel1, "Image1", {{0, 0, 500, 500}});
    Image1->AutoSize = true;
    Image1->setAccessibleName(QStringLiteral("Plot"));
    // Coming to the window, a screen reader lands on the plot and reads its
    // description; the plot shows no sign of the focus.
    Image1->setFocusPolicy(Qt::TabFocus);
    describePicture();
}

void TDraw2D::SetPlotSize(int Width, int Height) {
    Panel1->Align = vcl::TAlign::alNone;
    Panel1->SetWidth(Width);
    Panel1->SetHeight(Height);
    Image1->Align = vcl::TAlign::alNone;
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
    m_picture = {};
}

void TDraw2D::SetScale(double XMin, double XMax, double YMin, double YMax) {
    ScaleX = StoreDouble(Extended(Image1->Width()) / (Extended(XMax) - XMin));
    ScaleY = StoreDouble(Extended(Image1->Height()) / (Extended(YMax) - YMin));
    OffsetX = StoreDouble(-Extended(XMin) * ScaleX);
    OffsetY = StoreDouble(Extended(YMax) * ScaleY);
    m_picture.Range = {XMin, XMax, YMin, YMax};
}

Extended TDraw2D::pixelExact(Axis axis, double v) const {
    return axis == Axis::X ? Extended(ScaleX) * v + OffsetX
                           : Extended(OffsetY) - Extended(ScaleY) * v;
}

int TDraw2D::PixelX(double X) {
    return vcl::Round(pixelExact(Axis::X, X));
}

int TDraw2D::PixelY(double Y) {
    return vcl::Round(pixelExact(Axis::Y, Y));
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
    drawAxis(Axis::X, XMin, XMax, Y, R, G, B);
}

void TDraw2D::DrawYAxis(double YMin, double YMax, double X, std::uint8_t R, std::uint8_t G,
                        std::uint8_t B) {
    drawAxis(Axis::Y, YMin, YMax, X, R, G, B);
}

void TDraw2D::drawAxis(Axis axis, double Min, double Max, double Pos, std::uint8_t R,
                       std::uint8_t G, std::uint8_t B) {
    vcl::TCanvas& canvas = Image1->Canvas();
    if (axis == Axis::X)
        DrawXAxisLine(Min, Max, Pos, R, G, B);
    else
        DrawYAxisLine(Min, Max, Pos, R, G, B);
    const vcl::TColor c = RGBColor(R, G, B);
    canvas.Font.Color = c;
    canvas.Pen.Color = c;

    const axis::Step step = axis::FindStep(Min, Max);
    const axis::Ticks ticks = axis::FindTicks(Min, Max, step.Value);

    // Ticks landing on the same pixel draw their labels at the same place:
    // of such a run only the labels wider than every later one show, so only
    // those are drawn, and millions of ticks cost no more than their pixels.
    const LabelWidths widths(canvas);
    const auto pixel = [&](std::int32_t j) {
        // Unchecked: a run of ticks beyond the 32-bit range raises once one is drawn.
        return vcl::RoundToIntegral(pixelExact(axis, axis::TickValue(j, step.Value)));
    };
    std::vector<std::int32_t> shown;
    std::int32_t first = ticks.First;
    for (;;) {
        // The run: the ticks from first on at first's pixel with labels as long.
        const Extended here = pixel(first);
        std::int32_t last = first;
        std::int32_t high = std::min(ticks.Last, axis::LastOfSameLength(first));
        while (last < high) {
            const std::int32_t mid = last + (high - last + 1) / 2;
            if (pixel(mid) == here)
                last = mid;
            else
                high = mid - 1;
        }
        shown.assign(1, last);
        for (std::optional<std::int32_t> wider = widths.LastWider(first, last - 1, widths.Of(last));
             wider; wider = widths.LastWider(first, *wider - 1, widths.Of(*wider)))
            shown.push_back(*wider);

        for (auto k = shown.rbegin(); k != shown.rend(); ++k)
            drawTick(axis, *k, step.Value, Pos);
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
    (axis == Axis::X ? m_picture.XExponent : m_picture.YExponent) = step.Exponent;
}

void TDraw2D::drawTick(Axis axis, std::int32_t k, double step, double Pos) {
    vcl::TCanvas& canvas = Image1->Canvas();
    const double v = axis::TickValue(k, step);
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
    m_picture.Triangles.push_back({P1, P2, P3});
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
}

QString TDraw2D::PictureDescription() const {
    QStringList words;
    const Picture& p = m_picture;
    if (!p.Range && !p.XExponent && !p.YExponent && p.Triangles.empty())
        words << QStringLiteral("Empty plot.");
    if (p.Range) {
        const auto& [xMin, xMax, yMin, yMax] = *p.Range;
        words << QStringLiteral("Range: x from %1 to %2, y from %3 to %4.")
                     .arg(Decimal(xMin), Decimal(xMax), Decimal(yMin), Decimal(yMax));
    }
    if (p.XExponent)
        words << AxisWords("x", *p.XExponent);
    if (p.YExponent)
        words << AxisWords("y", *p.YExponent);
    for (std::size_t i = 0; i < p.Triangles.size(); ++i) {
        words << (i == 0 ? TriangleWords(QStringLiteral("Triangle"), QString(), p.Triangles[i])
                         : TriangleWords(QStringLiteral("Image"), QString(QChar(0x2032)),
                                         p.Triangles[i]));
    }
    if (p.Error)
        words << QStringLiteral("Drawing ended with the error: ") + *p.Error;
    return words.join(QLatin1Char(' '));
}

void TDraw2D::HandlerEnded(const std::optional<QString>& error) {
    if (error)
        m_picture.Error = error;
    describePicture();
}

void TDraw2D::describePicture() {
    const QString description = PictureDescription();
    if (Image1->accessibleDescription() != description)
        Image1->setAccessibleDescription(description);
}
