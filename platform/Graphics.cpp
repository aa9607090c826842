#include "Graphics.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QStandardPaths>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

namespace vcl {

namespace {

// Stand-in for the original 8-point sans serif at 96 pixels per inch.
constexpr int DefaultFontPixels = 11;

// A ratio of integers with a positive denominator, compared exactly.
struct Ratio {
    std::int64_t Num;
    std::int64_t Den;
};

// A product of two 64-bit magnitudes, exactly. Spelled out in 32-bit halves
// because not every compiler has a 128-bit integer (32-bit targets, MSVC).
struct Wide {
    std::uint64_t High;
    std::uint64_t Low;
};

bool operator<(Wide a, Wide b) {
    return a.High != b.High ? a.High < b.High : a.Low < b.Low;
}

Wide Multiply(std::uint64_t a, std::uint64_t b) {
    constexpr std::uint64_t Half = 0xFFFFFFFF;
    const std::uint64_t lowLow = (a & Half) * (b & Half);
    const std::uint64_t lowHigh = (a & Half) * (b >> 32);
    const std::uint64_t highLow = (a >> 32) * (b & Half);
    const std::uint64_t highHigh = (a >> 32) * (b >> 32);
    const std::uint64_t middle = (lowLow >> 32) + (lowHigh & Half) + (highLow & Half);
    return {highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32),
            (middle << 32) | (lowLow & Half)};
}

std::uint64_t Magnitude(std::int64_t value) {
    return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

bool operator<(Ratio a, Ratio b) {
    const bool aNegative = a.Num < 0;
    if (aNegative != (b.Num < 0))
        return aNegative;
    const Wide left = Multiply(Magnitude(a.Num), static_cast<std::uint64_t>(b.Den));
    const Wide right = Multiply(Magnitude(b.Num), static_cast<std::uint64_t>(a.Den));
    return aNegative ? right < left : left < right;
}

// n ÷ d as quotient and remainder, for a quotient known to fit in 64 bits
// and d below 2^63.
std::pair<std::uint64_t, std::uint64_t> Divide(Wide n, std::uint64_t d) {
    std::uint64_t quotient = 0;
    std::uint64_t remainder = 0;
    for (int bit = 127; bit >= 0; --bit) {
        const std::uint64_t next = bit >= 64 ? n.High >> (bit - 64) : n.Low >> bit;
        remainder = (remainder << 1) | (next & 1);
        quotient <<= 1;
        if (remainder >= d) {
            remainder -= d;
            quotient |= 1;
        }
    }
    return {quotient, remainder};
}

// from + t·delta, 0 ≤ t ≤ 1, as the double nearest to it. The exact value is
// far smaller than t·delta's parts can be, so its whole part is found in
// integers first.
double PointOnSegment(std::int64_t from, std::int64_t delta, Ratio t) {
    const auto [quotient, remainder] =
        Divide(Multiply(Magnitude(t.Num), Magnitude(delta)), static_cast<std::uint64_t>(t.Den));
    // |t·delta| ≤ |delta| < 2^33, so the quotient fits a signed integer.
    std::int64_t whole = static_cast<std::int64_t>(quotient);
    std::uint64_t rest = remainder;
    if ((t.Num < 0) != (delta < 0) && (quotient != 0 || remainder != 0)) {
        // Rounded toward minus infinity, so that the rest lies in [0, 1).
        whole = -whole;
        if (rest != 0) {
            --whole;
            rest = static_cast<std::uint64_t>(t.Den) - rest;
        }
    }
    return static_cast<double>(from + whole) +
           static_cast<double>(rest) / static_cast<double>(t.Den);
}

} // namespace

std::optional<QLineF> ClipSegment(QPoint from, QPoint to, const ClipBox& box) {
    if (from == to) {
        const bool inside = from.x() >= box.Left && from.x() <= box.Right && from.y() >= box.Top &&
                            from.y() <= box.Bottom;
        return inside ? std::optional<QLineF>(QLineF(from, to)) : std::nullopt;
    }
    // Liang–Barsky with exact parameters: the part of from + t·(to − from),
    // 0 ≤ t ≤ 1, that lies inside the box.
    const std::int64_t x0 = from.x();
    const std::int64_t y0 = from.y();
    const std::int64_t dx = std::int64_t{to.x()} - x0;
    const std::int64_t dy = std::int64_t{to.y()} - y0;
    Ratio enter{0, 1};
    Ratio leave{1, 1};
    const auto narrow = [&](std::int64_t start, std::int64_t delta, std::int64_t low,
                            std::int64_t high) {
        if (delta == 0)
            return start >= low && start <= high;
        Ratio a{low - start, delta};
        Ratio b{high - start, delta};
        if (delta < 0) {
            a = {start - low, -delta};
            b = {start - high, -delta};
            std::swap(a, b);
        }
        enter = std::max(enter, a);
        leave = std::min(leave, b);
        return !(leave < enter);
    };
    if (!narrow(x0, dx, box.Left, box.Right) || !narrow(y0, dy, box.Top, box.Bottom))
        return std::nullopt;
    if (enter.Num == 0 && leave.Num == leave.Den)
        return QLineF(from, to);
    const QPointF a(PointOnSegment(x0, dx, enter), PointOnSegment(y0, dy, enter));
    const QPointF b(PointOnSegment(x0, dx, leave), PointOnSegment(y0, dy, leave));
    return QLineF(a, b);
}

QColor ToQColor(TColor color) {
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

namespace {

QString DesignFamily() {
    static const QString family = [] {
        const QString path =
            QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                   QStringLiteral("fonts/truetype/dejavu/DejaVuSans.ttf"));
        const QStringList families =
            path.isEmpty()
                ? QStringList()
                : QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(path));
        if (!families.isEmpty())
            return families.first();
        std::fputs("linear-transform: fonts/truetype/dejavu/DejaVuSans.ttf not found in the data "
                   "directories; using the face fontconfig gives for \"DejaVu Sans\"\n",
                   stderr);
        return QStringLiteral("DejaVu Sans");
    }();
    return family;
}

} // namespace

QFont DesignFont(int pixelHeight) {
    QFont font(DesignFamily());
    font.setPixelSize(pixelHeight);
    // Vertical hinting only, as a default desktop has it, whatever fontconfig says.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

TFont::TFont() : Font(DesignFont(DefaultFontPixels)) {
    Font.setStyleStrategy(QFont::NoAntialias);
}

TCanvas::TCanvas(QImage& image) : m_image(image) {}

void TCanvas::MoveTo(int x, int y) {
    m_penPos = QPoint(x, y);
}

void TCanvas::LineTo(int x, int y) {
    const QPoint from = m_penPos;
    const QPoint to(x, y);
    m_penPos = to;
    if (m_image.isNull())
        return;

    // Qt's stroker loses accuracy with ends far off the image, so it only
    // gets the part that can reach the image, with a margin wide enough that
    // the pen and its caps at a cut end stay out of sight.
    const std::int64_t margin = std::int64_t{std::max(Pen.Width, 1)} + 2;
    const std::optional<QLineF> visible = ClipSegment(
        from, to, {-margin, -margin, m_image.width() - 1 + margin, m_image.height() - 1 + margin});
    if (!visible)
        return;
    draw(Drawing::Line{*visible, Pen.Color, Pen.Width});
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    const QRect box(QPoint(std::min(x1, x2), std::min(y1, y2)),
                    QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
    if (m_image.isNull())
        return;
    draw(Drawing::Rectangle{box, Brush.Color, Pen.Color, Pen.Width});
}

TCanvas::Typeface& TCanvas::typeface() const {
    if (!m_typeface || !(m_typeface->Font == Font.Font)) {
        const QFontMetrics metrics(Font.Font);
        m_typeface = Typeface{
            Font.Font, QRawFont::fromFont(Font.Font), metrics.ascent(), metrics.height(), {}};
    }
    return *m_typeface;
}

TCanvas::Cell TCanvas::cell(Typeface& face, quint32 glyph) const {
    const auto known = face.Cells.constFind(glyph);
    if (known != face.Cells.constEnd())
        return *known;
    const QList<QPointF> advances = face.Raw.advancesForGlyphIndexes(QList<quint32>{glyph});
    const int advance = advances.isEmpty() ? 0 : qRound(advances.first().x());

    // Where the glyph's ink really falls, drawn alone with room on every side.
    const int room = face.Height + 2;
    QImage scratch(advance + 2 * room, face.Height + 2 * room, QImage::Format_RGB888);
    scratch.fill(Qt::white);
    QGlyphRun run;
    run.setRawFont(face.Raw);
    run.setGlyphIndexes({glyph});
    run.setPositions({QPointF(0, 0)});
    QPainter painter(&scratch);
    PrepareAliased(painter);
    painter.setPen(Qt::black);
    painter.drawGlyphRun(QPointF(room, room + face.Ascent), run);
    painter.end();
    int left = scratch.width();
    int right = -1;
    for (int y = 0; y < scratch.height(); ++y) {
        for (int x = 0; x < scratch.width(); ++x) {
            if (scratch.pixel(x, y) != qRgb(255, 255, 255)) {
                left = std::min(left, x - room);
                right = std::max(right, x - room);
            }
        }
    }
    // A glyph reaching left of its origin or past its advance gets a wider
    // cell, so that a label's box holds every pixel of its glyphs.
    Cell result{0, advance};
    if (right >= 0 && right >= left) {
        result.Offset = std::max(0, -left);
        result.Width = result.Offset + std::max(advance, right + 1);
    }
    face.Cells.insert(glyph, result);
    return result;
}

QGlyphRun TCanvas::layOut(const QString& text, int& width) const {
    Typeface& face = typeface();
    const QList<quint32> glyphs = face.Raw.glyphIndexesForString(text);
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    width = 0;
    for (const quint32 glyph : glyphs) {
        const Cell c = cell(face, glyph);
        positions.append(QPointF(width + c.Offset, 0));
        width += c.Width;
    }
    QGlyphRun run;
    run.setRawFont(face.Raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    return run;
}

QSize TCanvas::TextExtent(const QString& text) const {
    int width = 0;
    layOut(text, width);
    return QSize(width, typeface().Height);
}

void TCanvas::TextOut(int x, int y, const QString& text) {
    const Typeface& face = typeface();
    // Off the image above, below or to the right needs no laying out.
    if (x >= m_image.width() || y >= m_image.height() || std::int64_t{y} + face.Height <= 0)
        return;
    int width = 0;
    const QGlyphRun run = layOut(text, width);
    // In 64 bits: a box near the 32-bit limit must not wrap round.
    if (std::int64_t{x} + width <= 0)
        return;
    draw(Drawing::Text{QRect(x, y, width, face.Height), Brush.Color, Font.Color,
                       QPoint(x, y + face.Ascent), std::make_shared<const QRawFont>(face.Raw),
                       run.glyphIndexes(), run.positions()});
}

void TCanvas::draw(const Drawing::Operation& operation) {
    m_drawing.Add(operation, m_image);
    changed();
}

void TCanvas::changed() {
    if (OnChange)
        OnChange();
}

TBitmap::TBitmap() : m_image(0, 0, QImage::Format_RGB888), m_canvas(m_image) {}

void TBitmap::SetWidth(int width) {
    resize(width, m_height);
}

void TBitmap::SetHeight(int height) {
    resize(m_width, height);
}

void TBitmap::resize(int width, int height) {
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    QImage resized(m_width, m_height, QImage::Format_RGB888);
    resized.fill(Qt::white);
    if (!resized.isNull() && !m_image.isNull()) {
        QPainter painter(&resized);
        painter.drawImage(0, 0, m_image);
    }
    m_image = std::move(resized);
    m_canvas.m_drawing.Resize(QSize(m_width, m_height));
    m_canvas.changed();
}

QImage TBitmap::Render(double ratio) const {
    return m_canvas.m_drawing.Render(QSize(m_width, m_height), ratio);
}

const QImage& TBitmap::DeviceImage(double ratio) {
    if (ratio == 1)
        return m_image;
    const std::uint64_t version = m_canvas.m_drawing.Version();
    if (m_device.isNull() || ratio != m_deviceRatio || version != m_deviceVersion) {
        m_device = Render(ratio);
        m_deviceRatio = ratio;
        m_deviceVersion = version;
    }
    return m_device;
}

} // namespace vcl
