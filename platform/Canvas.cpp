#include "platform/Canvas.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QLineF>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "numeric/Clipping.h"
#include "platform/Recording.h"

namespace vcl {

namespace {

// The part of the segment from → to inside the box, as the numeric
// ClipSegment gives it.
std::optional<QLineF> ClipSegment(QPoint from, QPoint to, const ClipBox& box) {
    const std::optional<ClippedSegment> part = ClipSegment(from.x(), from.y(), to.x(), to.y(), box);
    if (!part)
        return std::nullopt;
    return QLineF(part->X1, part->Y1, part->X2, part->Y2);
}

} // namespace

TCanvas::TCanvas(QImage& image) : m_image(image), m_recording(std::make_unique<Recording>()) {}

TCanvas::~TCanvas() = default;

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
    draw(Recording::Line{*visible, Pen});
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    const QRect box(QPoint(std::min(x1, x2), std::min(y1, y2)),
                    QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
    if (m_image.isNull())
        return;
    draw(Recording::Rectangle{box, Brush, Pen});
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
    draw(Recording::Text{QRect(x, y, width, face.Height), Brush.Color, Font.Color,
                         QPoint(x, y + face.Ascent), std::make_shared<const QRawFont>(face.Raw),
                         run.glyphIndexes(), run.positions()});
}

template <class Operation> void TCanvas::draw(const Operation& operation) {
    m_recording->Add(operation, m_image);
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
    m_canvas.m_recording->Resize(QSize(m_width, m_height));
    m_canvas.changed();
}

QImage TBitmap::Render(double ratio, double penRatio) const {
    return m_canvas.m_recording->Render(QSize(m_width, m_height), ratio, penRatio);
}

const QImage& TBitmap::DeviceImage(double ratio, double screenRatio) {
    if (ratio == 1 && screenRatio == 1)
        return m_image;
    const std::uint64_t version = m_canvas.m_recording->Version();
    if (m_device.isNull() || ratio != m_deviceRatio || screenRatio != m_screenRatio ||
        version != m_deviceVersion) {
        m_device = m_canvas.m_recording->Render(QSize(m_width, m_height), ratio, screenRatio,
                                                QImage::Format_RGB32);
        // The image is its own, so this copies nothing.
        m_device.setDevicePixelRatio(screenRatio);
        m_deviceRatio = ratio;
        m_screenRatio = screenRatio;
        m_deviceVersion = version;
    }
    return m_device;
}

} // namespace vcl
