#include "Graphics.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstdint>

namespace vcl {

namespace {

// Stand-in for the original 8-point sans serif at 96 pixels per inch.
constexpr int DefaultFontPixels = 11;

void Prepare(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
}

} // namespace

QColor ToQColor(TColor color) {
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

QFont DesignFont(int pixelHeight) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelHeight);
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

    // A line wholly beyond one edge cannot touch the image; skipping it also
    // keeps coordinates near the 32-bit limits away from the rasteriser.
    const int reach = Pen.Width + 1;
    const bool beyond = (std::max(from.x(), to.x()) < -reach) ||
                        (std::min(from.x(), to.x()) > m_image.width() + reach) ||
                        (std::max(from.y(), to.y()) < -reach) ||
                        (std::min(from.y(), to.y()) > m_image.height() + reach);
    if (beyond || m_image.isNull())
        return;

    QPainter painter(&m_image);
    Prepare(painter);
    // Round caps include both end points, as the tick marks need.
    painter.setPen(
        QPen(ToQColor(Pen.Color), Pen.Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(QLineF(from, to));
    painter.end();
    changed();
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    const QRect box(QPoint(std::min(x1, x2), std::min(y1, y2)),
                    QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
    if (m_image.isNull())
        return;
    QPainter painter(&m_image);
    Prepare(painter);
    painter.fillRect(box, ToQColor(Brush.Color));
    painter.setPen(
        QPen(ToQColor(Pen.Color), Pen.Width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    // drawRect covers one pixel more than its rectangle's width and height.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.end();
    changed();
}

const QFontMetrics& TCanvas::metrics() const {
    if (!m_metrics || !(m_metricsFont == Font.Font)) {
        m_metricsFont = Font.Font;
        m_metrics.emplace(Font.Font);
    }
    return *m_metrics;
}

QSize TCanvas::TextExtent(const QString& text) const {
    return QSize(metrics().horizontalAdvance(text), metrics().height());
}

void TCanvas::TextOut(int x, int y, const QString& text) {
    // Off the image above, below or to the right needs no measuring.
    if (x >= m_image.width() || y >= m_image.height() || std::int64_t{y} + metrics().height() <= 0)
        return;
    const QSize extent = TextExtent(text);
    // In 64 bits: a box near the 32-bit limit must not wrap round.
    if (std::int64_t{x} + extent.width() <= 0)
        return;
    const QRect box(QPoint(x, y), extent);
    QPainter painter(&m_image);
    Prepare(painter);
    painter.fillRect(box, ToQColor(Brush.Color));
    painter.setFont(Font.Font);
    painter.setPen(ToQColor(Font.Color));
    painter.drawText(x, y + metrics().ascent(), text);
    painter.end();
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
    m_canvas.changed();
}

} // namespace vcl
