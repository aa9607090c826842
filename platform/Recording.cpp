#include "platform/Recording.h"

#include <QGlyphRun>
#include <QPainter>
#include <QPen>
#include <QRawFont>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "numeric/Saturated.h"
#include "platform/Colors.h"
#include "platform/Fonts.h"

namespace vcl {

void PrepareAliased(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
}

int PixelGrid::Edge(int p) const {
    return Saturated(std::floor(p * m_ratio + 0.5));
}

QRect PixelGrid::Cells(const QRect& logical) const {
    // From the first cell's first pixel to the last cell's last, in doubles
    // so that a box reaching the 32-bit limit does not wrap round.
    const auto after = [&](int last) {
        return Saturated(std::floor((static_cast<double>(last) + 1) * m_ratio + 0.5) - 1);
    };
    return QRect(QPoint(Edge(logical.left()), Edge(logical.top())),
                 QPoint(after(logical.right()), after(logical.bottom())));
}

int PixelGrid::PenWidth(int width) const {
    if (width <= 0)
        return width;
    return std::max(1, Saturated(std::floor(width * m_penRatio + 0.5)));
}

double PixelGrid::LineCoordinate(double x, int width, Align align) const {
    const int covered = std::max(width, 1);
    const int deviceCovered = std::max(PenWidth(width), 1);
    const int shift = covered / 2;
    const int deviceShift = deviceCovered / 2;
    if (x == std::floor(x)) {
        const double first = x - shift;
        const double start = std::floor(first * m_ratio + 0.5);
        const double end = std::floor((first + covered) * m_ratio + 0.5);
        // Below ratio 1 a pen's cells may hold fewer device pixels than its
        // device width, or none: the device pen then ends where its cells
        // end, so that a label's box drawn right of or below the line, where
        // labels go, keeps off it as on the surface.
        const bool keepToEnd =
            m_ratio < 1 ? align != Align::Last : align == Align::Line && covered == 1;
        if (keepToEnd)
            return std::min(start, end - deviceCovered) + deviceShift;
        if (align == Align::Last)
            return end - deviceCovered + deviceShift;
        return start + deviceShift;
    }
    // Written so that ratio 1 gives x itself, to the last bit.
    return x * m_ratio + (deviceShift - shift * m_ratio);
}

QRawFont ScaledFace::For(const QRawFont& face, double pixelSize) {
    if (pixelSize == face.pixelSize())
        return face;
    if (!m_face.isValid() || pixelSize != m_size || !(m_from == face)) {
        m_from = face;
        m_size = pixelSize;
        m_face = face;
        m_face.setPixelSize(pixelSize);
    }
    return m_face;
}

double DevicePixelSize(double size, double ratio) {
    if (ratio >= 1)
        return size * ratio;
    // Fractional sizes below the design's close counters a whole size keeps
    // open (9.75 pixels fills the lower hole of the 8).
    const double whole = std::floor(size * ratio);
    return std::max(whole, std::min(size, static_cast<double>(LegibleFontPixels)));
}

namespace {

class Painter {
public:
    Painter(QPainter& painter, const PixelGrid& grid, ScaledFace& faces)
        : m_painter(painter), m_grid(grid), m_faces(faces) {}

    void operator()(const Recording::Line& line) {
        // Round caps include both end points, as the tick marks need.
        setPen(line.Pen, Qt::RoundCap, Qt::RoundJoin);
        const QLineF& s = line.Segment;
        const int width = line.Pen.Width;
        const auto at = [&](double v) {
            return m_grid.LineCoordinate(v, width, PixelGrid::Align::Line);
        };
        m_painter.drawLine(QLineF(at(s.x1()), at(s.y1()), at(s.x2()), at(s.y2())));
    }

    void operator()(const Recording::Rectangle& rectangle) {
        const QRect& box = rectangle.Box;
        m_painter.fillRect(m_grid.Cells(box), ToQColor(rectangle.Brush.Color));
        setPen(rectangle.Pen, Qt::SquareCap, Qt::MiterJoin);
        m_painter.setBrush(Qt::NoBrush);
        // Kept within reach of the 32-bit range: an edge that far out is
        // off the surface either way.
        const auto at = [&](int x, PixelGrid::Align align) {
            constexpr int Far = 1 << 30;
            return Saturated(m_grid.LineCoordinate(x, rectangle.Pen.Width, align), -Far, Far);
        };
        const auto first = PixelGrid::Align::First;
        const auto last = PixelGrid::Align::Last;
        // drawRect covers one pixel more than its rectangle's width and
        // height, so the outline runs along the box's last row and column.
        m_painter.drawRect(QRect(QPoint(at(box.left(), first), at(box.top(), first)),
                                 QPoint(at(box.right(), last) - 1, at(box.bottom(), last) - 1)));
    }

    void operator()(const Recording::Text& text) {
        const double size = text.Face->pixelSize();
        const double deviceSize = DevicePixelSize(size, m_grid.Ratio());
        // The text's own scale: the ratio, unless the face is kept legible.
        const double scale = size > 0 ? deviceSize / size : m_grid.Ratio();
        QRect box = m_grid.Cells(text.Box);
        if (scale > m_grid.Ratio()) {
            box.setSize(QSize(static_cast<int>(std::ceil(text.Box.width() * scale)),
                              static_cast<int>(std::ceil(text.Box.height() * scale))));
            if (m_lastText && m_lastText->Logical.right() + 1 == text.Box.left() &&
                m_lastText->Logical.top() <= text.Box.bottom() &&
                text.Box.top() <= m_lastText->Logical.bottom())
                box.moveLeft(m_lastText->Device.right() + 1);
        }
        m_lastText = ShownText{text.Box, box};
        m_painter.fillRect(box, ToQColor(text.Brush));
        // Ink above the ascent or below the descent would leave the box.
        m_painter.setClipRect(box, Qt::IntersectClip);
        m_painter.setPen(ToQColor(text.Color));
        m_painter.drawGlyphRun(origin(text, box, scale), glyphs(text, deviceSize, scale));
    }

private:
    // The pen at its device width.
    void setPen(const TPen& pen, Qt::PenCapStyle cap, Qt::PenJoinStyle join) {
        m_painter.setPen(
            QPen(ToQColor(pen.Color), m_grid.PenWidth(pen.Width), Qt::SolidLine, cap, join));
    }

    // Where the baseline begins on the device: the origin's own cell, or,
    // for a text kept legible, as far into its grown box as it is in its
    // logical one.
    QPoint origin(const Recording::Text& text, const QRect& box, double scale) const {
        const QPoint o = text.Origin;
        if (scale <= m_grid.Ratio())
            return {m_grid.Edge(o.x()), m_grid.Edge(o.y())};
        return box.topLeft() + QPoint(qRound((o.x() - text.Box.left()) * scale),
                                      qRound((o.y() - text.Box.top()) * scale));
    }

    // The run in the face at its device size, each glyph where its logical
    // cell begins, so that the glyphs keep the gaps the cells give them.
    QGlyphRun glyphs(const Recording::Text& text, double deviceSize, double scale) {
        QGlyphRun run;
        run.setRawFont(m_faces.For(*text.Face, deviceSize));
        run.setGlyphIndexes(text.Glyphs);
        if (m_grid.Ratio() == 1 && scale == 1) {
            run.setPositions(text.Positions);
            return run;
        }
        QList<QPointF> positions;
        positions.reserve(text.Positions.size());
        const QPoint o = text.Origin;
        for (const QPointF p : text.Positions) {
            if (scale > m_grid.Ratio())
                positions.append(QPointF(qRound(p.x() * scale), qRound(p.y() * scale)));
            else
                positions.append(QPointF(m_grid.Edge(o.x() + qRound(p.x())) - m_grid.Edge(o.x()),
                                         m_grid.Edge(o.y() + qRound(p.y())) - m_grid.Edge(o.y())));
        }
        run.setPositions(positions);
        return run;
    }

    // The last text drawn, on the surface and on the device.
    struct ShownText {
        QRect Logical;
        QRect Device;
    };

    QPainter& m_painter;
    const PixelGrid& m_grid;
    ScaledFace& m_faces;
    std::optional<ShownText> m_lastText;
};

// The operation as a box over the whole surface, if it is one.
const Recording::Rectangle* CoveringWhole(const Recording::Operation& operation, QSize size) {
    const auto* rectangle = std::get_if<Recording::Rectangle>(&operation);
    return rectangle && rectangle->Box.contains(QRect(QPoint(0, 0), size)) ? rectangle : nullptr;
}

} // namespace

void Recording::Add(const Operation& operation, QImage& image) {
    const Rectangle* whole = CoveringWhole(operation, image.size());
    if (whole)
        m_kept.clear();
    // Outlined in its own colour, a box over the whole surface leaves every
    // pixel that colour, as every Draw's clear does. Filled directly: Qt
    // hands a fill of so many rows to its thread pool, and the hand-over
    // costs more than the fill.
    if (whole && whole->Pen.Color == whole->Brush.Color) {
        image.fill(ToQColor(whole->Brush.Color));
    } else {
        QPainter painter(&image);
        PrepareAliased(painter);
        const PixelGrid grid(1);
        std::visit(Painter(painter, grid, m_scaledFace), operation);
        painter.end();
    }
    m_kept.push_back({operation, image.size()});
    ++m_version;
}

void Recording::Resize(QSize size) {
    for (Kept& kept : m_kept)
        kept.Visible = kept.Visible.boundedTo(size);
    std::erase_if(m_kept, [](const Kept& kept) { return kept.Visible.isEmpty(); });
    ++m_version;
}

QImage Recording::Render(QSize size, double ratio, double penRatio, QImage::Format format) const {
    const PixelGrid grid(ratio, penRatio);
    // Painted in the raster engine's own 32-bit format, which it fills and
    // blends fastest and the screen takes as it is; the colours are 24-bit
    // either way.
    QImage image(grid.Edge(size.width()), grid.Edge(size.height()), QImage::Format_RGB32);
    if (image.isNull())
        return image;
    auto kept = m_kept.cbegin();
    // The clear every Draw starts with covers the surface in one colour:
    // filled directly, as Add fills it (a painter hands so many rows to
    // Qt's thread pool, and the hand-over costs more than the fill).
    const Rectangle* whole =
        kept != m_kept.cend() && kept->Visible == size ? CoveringWhole(kept->What, size) : nullptr;
    if (whole && whole->Pen.Color == whole->Brush.Color) {
        image.fill(ToQColor(whole->Brush.Color));
        ++kept;
    } else {
        image.fill(Qt::white);
    }
    QPainter painter(&image);
    PrepareAliased(painter);
    Painter paint(painter, grid, m_scaledFace);
    for (; kept != m_kept.cend(); ++kept) {
        painter.setClipping(false);
        if (kept->Visible != size)
            painter.setClipRect(grid.Cells(QRect(QPoint(0, 0), kept->Visible)));
        std::visit(paint, kept->What);
    }
    painter.end();
    if (format != image.format())
        image = std::move(image).convertToFormat(format);
    image.setDevicePixelRatio(ratio);
    return image;
}

} // namespace vcl
