#include <benchmark/benchmark.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QLineF>
#include <QMessageBox>
#include <QPainter>
#include <QPen>
#include <QRawFont>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "numeric/Conversion.h"
#include "panel/ControlPanel.h"
#include "platform/Application.h"
#include "platform/Canvas.h"
#include "platform/Colors.h"
#include "platform/Controls.h"
#include "platform/PlainText.h"
#include "platform/Recording.h"
#include "platform/Session.h"
#include "plot/AxisTicks.h"
#include "plot/Graph2d_2005.h"

namespace {

// Every text the error box would have shown while the benchmarks ran.
std::vector<QString> errorBoxes;

struct Ranges {
    const char* Name;
    const char* X1;
    const char* X2;
    const char* Y1;
    const char* Y2;
};

const Ranges DefaultRanges{"Default", "-60", "60", "-60", "60"};
// Nearly as far from zero as a width of 20 allows: the axes at 0 must land
// within 32-bit pixels (8e7 · 500 / 20 < 2^31). From 1e9 on, 0 lies
// 2.5e10 pixels away and the command stops with EInvalidOp.
const Ranges FarRanges{"FarFromZero", "80000000", "80000020", "80000000", "80000020"};
// About 10^5 ticks per axis.
const Ranges DenseRanges{"DenseTicks", "0", "1e35", "0", "1e35"};
// About 10^9 ticks per axis, two million on every pixel.
const Ranges DensestRanges{"DensestTicks", "0", "1e39", "0", "1e39"};

void SetRanges(const Ranges& ranges) {
    Control_Panel->EditX1->SetText(QString::fromLatin1(ranges.X1));
    Control_Panel->EditX2->SetText(QString::fromLatin1(ranges.X2));
    Control_Panel->EditY1->SetText(QString::fromLatin1(ranges.Y1));
    Control_Panel->EditY2->SetText(QString::fromLatin1(ranges.Y2));
}

void PressDraw() {
    vcl::Dispatch(Control_Panel->Start_Button->OnClick, Control_Panel->Start_Button);
}

// An error box means the command stopped part way: its time would lie.
bool SkipIfErrorBox(benchmark::State& state, std::size_t boxesBefore) {
    if (errorBoxes.size() == boxesBefore)
        return false;
    const std::string text =
        "the Draw command raised an error box: " + errorBoxes[boxesBefore].toStdString();
    state.SkipWithError(text.c_str());
    return true;
}

void BM_Draw(benchmark::State& state, const Ranges& ranges) {
    SetRanges(ranges);
    const std::size_t boxesBefore = errorBoxes.size();
    PressDraw();
    if (SkipIfErrorBox(state, boxesBefore))
        return;
    for (auto _ : state)
        PressDraw();
    SkipIfErrorBox(state, boxesBefore);
}

// Sets the ranges and runs the Draw command once; false, with the case
// skipped, when it stopped at an error box.
bool DrawFirst(benchmark::State& state, const Ranges& ranges) {
    SetRanges(ranges);
    const std::size_t boxesBefore = errorBoxes.size();
    PressDraw();
    return !SkipIfErrorBox(state, boxesBefore);
}

// The Draw command followed by what a scaled screen shows of it: the
// drawing rendered again at the screen's device pixel ratio (at 1 the
// surface itself, so the Draw alone; below 1 a plot shown smaller on an
// unscaled screen).
void BM_DrawRendered(benchmark::State& state, const Ranges& ranges, double ratio) {
    if (!DrawFirst(state, ranges))
        return;
    const std::size_t boxesBefore = errorBoxes.size();
    vcl::TBitmap& bitmap = Draw2D->Image1->Bitmap();
    for (auto _ : state) {
        PressDraw();
        benchmark::DoNotOptimize(bitmap.DeviceImage(ratio, std::max(ratio, 1.0)).constBits());
    }
    SkipIfErrorBox(state, boxesBefore);
    state.counters["operations"] = static_cast<double>(Draw2D->Image1->Canvas().Record().Count());
}

// The rendering alone, of the picture a Draw left.
void BM_Render(benchmark::State& state, const Ranges& ranges, double ratio) {
    if (!DrawFirst(state, ranges))
        return;
    const vcl::TBitmap& bitmap = Draw2D->Image1->Bitmap();
    for (auto _ : state)
        benchmark::DoNotOptimize(bitmap.Render(ratio, std::max(ratio, 1.0)).constBits());
}

// The Draw command with labels in a face whose digits differ in width, so
// that no run of ticks on one pixel comes down to its last label alone.
void BM_DrawProportionalDigits(benchmark::State& state, const Ranges& ranges) {
    QFont font(QStringLiteral("Cantarell"));
    font.setPixelSize(11);
    font.setStyleStrategy(QFont::NoAntialias);
    if (!QFontInfo(font).family().startsWith(font.family())) {
        state.SkipWithError("the Cantarell face is not installed");
        return;
    }
    vcl::TCanvas& canvas = Draw2D->Image1->Canvas();
    const QFont design = canvas.Font.Font;
    canvas.Font.Font = font;
    BM_Draw(state, ranges);
    canvas.Font.Font = design;
}

// A Draw that stops at a field holding a 100 kB paste of markup, tabs and
// line breaks, until its box is laid out as the real one would be: what a
// user waits for between pressing Draw and seeing the box.
void BM_DrawStoppedByAPaste(benchmark::State& state) {
    std::string paste;
    while (paste.size() < 100000)
        paste += "<b>5</b> &lt;img src=\"/dev/zero\"&gt;\t1e5\n";
    vcl::TEdit* field = Control_Panel->EditA1;
    const QString kept = field->Text();
    field->SetText(QString::fromStdString(paste));
    int boxes = 0;
    const vcl::ErrorBox previous = vcl::Application->SetErrorBox(
        [&](QWidget* owner, const QString& caption, const vcl::BoxMessage& message) {
            benchmark::DoNotOptimize(vcl::NewStopBox(owner, caption, message)->sizeHint());
            ++boxes;
        });
    for (auto _ : state)
        PressDraw();
    vcl::Application->SetErrorBox(previous);
    field->SetText(kept);
    if (boxes != static_cast<int>(state.iterations()))
        state.SkipWithError("the paste did not stop every Draw with a box");
}

struct NumericCase {
    const char* Name;
    double Min;
    double Max;
};

const NumericCase DefaultSpan{"Default", -60, 60};
const NumericCase FarSpan{"FarFromZero", 1000000000, 1000000020};
const NumericCase DenseSpan{"DenseTicks", 0, 1e35};

void BM_FindStep(benchmark::State& state, const NumericCase& range) {
    double min = range.Min;
    double max = range.Max;
    for (auto _ : state) {
        benchmark::DoNotOptimize(min);
        benchmark::DoNotOptimize(max);
        benchmark::DoNotOptimize(plot::FindStep(min, max));
    }
}

void BM_FindTicks(benchmark::State& state, const NumericCase& range) {
    double min = range.Min;
    double max = range.Max;
    double step = plot::FindStep(min, max).Value;
    for (auto _ : state) {
        benchmark::DoNotOptimize(min);
        benchmark::DoNotOptimize(max);
        benchmark::DoNotOptimize(step);
        benchmark::DoNotOptimize(plot::FindTicks(min, max, step));
    }
}

// Both axes alone, crossing mid-range so that every tick is on the image:
// far from zero the labels are ten digits long and the Draw command could
// not show them.
void BM_Axes(benchmark::State& state, const NumericCase& range) {
    const double mid = range.Min + (range.Max - range.Min) / 2;
    Draw2D->Image1->Canvas().Pen.Width = 1;
    const auto drawAxes = [&] {
        Draw2D->ClearPlot(255, 255, 255);
        Draw2D->SetScale(range.Min, range.Max, range.Min, range.Max);
        Draw2D->DrawXAxis(range.Min, range.Max, mid, 255, 0, 0);
        Draw2D->DrawYAxis(range.Min, range.Max, mid, 255, 0, 0);
    };
    try {
        drawAxes();
        for (auto _ : state)
            drawAxes();
    } catch (const std::exception& error) {
        state.SkipWithError((std::string("the axes raised ") + error.what()).c_str());
        return;
    }
    const plot::Ticks ticks =
        plot::FindTicks(range.Min, range.Max, plot::FindStep(range.Min, range.Max).Value);
    state.counters["ticksPerAxis"] = ticks.Last - ticks.First + 1;
}

// One canvas call of an axis, resolved to what QPainter needs.
struct Piece {
    bool IsLine;
    QLineF Line;
    QRect Box;
    QPoint Baseline;
    QGlyphRun Text;
};

// The calls TDraw2D::drawAxis makes, but for every tick without skipping
// the ones painted over, with positions from the plot window's own mapping.
class AxisPieces {
public:
    explicit AxisPieces(const QFont& font) : m_metrics(font), m_raw(QRawFont::fromFont(font)) {}

    void Axis(bool xAxis, double Min, double Max, double Pos) {
        TDraw2D* plot = Draw2D;
        if (xAxis)
            line(plot->PixelX(Min), plot->PixelY(Pos), plot->PixelX(Max), plot->PixelY(Pos));
        else
            line(plot->PixelX(Pos), plot->PixelY(Min), plot->PixelX(Pos), plot->PixelY(Max));

        const plot::TickStep step = plot::FindStep(Min, Max);
        const plot::Ticks ticks = plot::FindTicks(Min, Max, step.Value);
        for (std::int32_t k = ticks.First;; ++k) {
            const double v = plot::TickValue(k, step.Value);
            const QString label = QString::fromStdString(vcl::IntToStr(k));
            if (xAxis) {
                const int px = plot->PixelX(v);
                const int py = plot->PixelY(Pos);
                line(px, py - 3, px, py + 3);
                text(px + 3, py + 5, label);
            } else {
                const int py = plot->PixelY(v);
                const int px = plot->PixelX(Pos);
                line(px - 3, py, px + 3, py);
                text(px - 25, py - 15, label);
            }
            if (k >= ticks.Last)
                break;
        }

        const QString exponent = QString::fromStdString(vcl::IntToStr(step.Exponent));
        if (xAxis) {
            text(plot->PixelX(Max) - 40, plot->PixelY(Pos) + 5, QStringLiteral("*10"));
            text(plot->PixelX(Max) - 20, plot->PixelY(Pos) + 1, exponent);
        } else {
            text(plot->PixelX(Pos) + 5, plot->PixelY(Max) + 10, QStringLiteral("    "));
            text(plot->PixelX(Pos) + 5, plot->PixelY(Max) + 10, QStringLiteral("*10"));
            text(plot->PixelX(Pos) + 25, plot->PixelY(Max) + 3, exponent);
        }
    }

    std::vector<Piece> Pieces;

private:
    void line(int x1, int y1, int x2, int y2) {
        Pieces.push_back({true, QLineF(x1, y1, x2, y2), {}, {}, {}});
    }
    // Laid out as the canvas does, one whole-pixel advance after another: the
    // digits of the design font keep their ink within their advances.
    void text(int x, int y, const QString& label) {
        QGlyphRun run;
        run.setRawFont(m_raw);
        run.setGlyphIndexes(m_raw.glyphIndexesForString(label));
        QList<QPointF> positions;
        int width = 0;
        for (const QPointF advance : m_raw.advancesForGlyphIndexes(run.glyphIndexes())) {
            positions.append(QPointF(width, 0));
            width += qRound(advance.x());
        }
        run.setPositions(positions);
        const QRect box(QPoint(x, y), QSize(width, m_metrics.height()));
        Pieces.push_back({false, {}, box, QPoint(x, y + m_metrics.ascent()), run});
    }

    QFontMetrics m_metrics;
    QRawFont m_raw;
};

void PaintPieces(QImage& image, const std::vector<Piece>& pieces) {
    const QColor red(255, 0, 0);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    // Round caps give the canvas's tick ends; labels are in the same red.
    painter.setPen(QPen(red, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const Piece& piece : pieces) {
        if (piece.IsLine) {
            painter.drawLine(piece.Line);
        } else {
            painter.fillRect(piece.Box, Qt::white);
            painter.drawGlyphRun(piece.Baseline, piece.Text);
        }
    }
}

// Pixels where the floor and the Draw command disagree, leaving out those
// the triangles took.
int FloorMismatches(const QImage& floor, const QImage& drawn) {
    const QColor triangle(0, 160, 160);
    const QColor transformed(160, 200, 0);
    int mismatches = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor d = drawn.pixelColor(x, y);
            if (d != triangle && d != transformed && d != floor.pixelColor(x, y))
                ++mismatches;
        }
    }
    return mismatches;
}

// The least any code could spend on the dense axes: every tick mark and
// label the axes stand for, through one painter and no canvas in between.
void BM_DenseTicksFloor(benchmark::State& state) {
    SetRanges(DenseRanges);
    const std::size_t boxesBefore = errorBoxes.size();
    PressDraw();
    if (SkipIfErrorBox(state, boxesBefore))
        return;

    AxisPieces axes(Draw2D->Image1->Canvas().Font.Font);
    axes.Axis(true, 0, 1e35, 0);
    axes.Axis(false, 0, 1e35, 0);

    QImage image(500, 500, QImage::Format_RGB888);
    image.fill(Qt::white);
    PaintPieces(image, axes.Pieces);
    const int mismatches = FloorMismatches(image, Draw2D->Image1->Bitmap().Image());
    if (mismatches != 0) {
        const std::string text =
            "the floor paints " + std::to_string(mismatches) + " pixels unlike the axes";
        state.SkipWithError(text.c_str());
        return;
    }

    for (auto _ : state) {
        PaintPieces(image, axes.Pieces);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["pieces"] = static_cast<double>(axes.Pieces.size());
}

void RegisterAll() {
    for (const Ranges& ranges : {DefaultRanges, FarRanges, DenseRanges, DensestRanges}) {
        const std::string name = std::string("Draw/") + ranges.Name;
        benchmark::RegisterBenchmark(name.c_str(), BM_Draw, ranges)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
    }
    // The ratios of a plot shown a little smaller than designed, of an
    // unscaled screen, and of screens scaled by half, twice and three times.
    const std::pair<double, const char*> ratios[] = {
        {0.9, "0.9"}, {1.0, "1"}, {1.5, "1.5"}, {2.0, "2"}, {3.0, "3"}};
    for (const Ranges& ranges : {DefaultRanges, DenseRanges, DensestRanges}) {
        for (const auto& [ratio, label] : ratios) {
            const std::string name = std::string("DrawRendered/") + ranges.Name + "/" + label;
            benchmark::RegisterBenchmark(name.c_str(), BM_DrawRendered, ranges, ratio)
                ->Unit(benchmark::kMicrosecond)
                ->UseRealTime();
            const std::string alone = std::string("Render/") + ranges.Name + "/" + label;
            benchmark::RegisterBenchmark(alone.c_str(), BM_Render, ranges, ratio)
                ->Unit(benchmark::kMicrosecond)
                ->UseRealTime();
        }
    }
    for (const Ranges& ranges : {DenseRanges, DensestRanges}) {
        const std::string name = std::string("DrawProportionalDigits/") + ranges.Name;
        benchmark::RegisterBenchmark(name.c_str(), BM_DrawProportionalDigits, ranges)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("DrawStoppedByAPaste", BM_DrawStoppedByAPaste)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("DenseTicksFloor", BM_DenseTicksFloor)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
    for (const NumericCase& range : {DefaultSpan, FarSpan}) {
        const std::string name = std::string("Axes/") + range.Name;
        benchmark::RegisterBenchmark(name.c_str(), BM_Axes, range)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
    }
    for (const NumericCase& range : {DefaultSpan, FarSpan, DenseSpan}) {
        const std::string step = std::string("FindStep/") + range.Name;
        benchmark::RegisterBenchmark(step.c_str(), BM_FindStep, range)->UseRealTime();
        const std::string ticks = std::string("FindTicks/") + range.Name;
        benchmark::RegisterBenchmark(ticks.c_str(), BM_FindTicks, range)->UseRealTime();
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Headless unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    vcl::AcceptOffscreenPlatform();
    vcl::TApplication application(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    // A modal box would stall the run; the cases report errors themselves.
    vcl::Application->SetErrorBox([](QWidget*, const QString&, const vcl::BoxMessage& message) {
        errorBoxes.push_back(message.Text());
    });
    vcl::Application->CreateForm(Control_Panel);

    RegisterAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return errorBoxes.empty() ? 0 : 1;
}
