// The 24-bit canvas TCanvas and its bitmap TBitmap: lines, boxes and text on an image.
#pragma once

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QRawFont>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/DrawingTools.h"

class QGlyphRun;

namespace vcl {

class Recording;

// Drawing on a 24-bit image: aliased lines, pen, brush and font kept here, a
// current position for MoveTo/LineTo. Every operation is also kept, in
// logical pixels, so that the same drawing can be rendered at a device
// pixel ratio (see Recording). It never touches a widget; OnChange lets the
// owner of a view know the pixels changed.
class TCanvas {
public:
    explicit TCanvas(QImage& image);
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TPen Pen;
    TBrush Brush;
    TFont Font;
    std::function<void()> OnChange;

    void MoveTo(int x, int y);
    // A line from the current position to (x, y), both ends included; (x, y)
    // becomes the current position. Ends may lie anywhere in the 32-bit
    // range: the part on the image is where the true line runs.
    void LineTo(int x, int y);
    // Interior [x1, x2) × [y1, y2) filled with the brush, outlined with the pen.
    void Rectangle(int x1, int y1, int x2, int y2);
    // Text with its top-left corner at (x, y) on an opaque box of the brush
    // colour. Each character takes a cell of whole pixels, one after another,
    // wide enough for its glyph's ink; no pixel of the text leaves the box.
    void TextOut(int x, int y, const QString& text);
    // The size of the box TextOut fills for this text. Its width is the sum
    // of the widths of the text's characters, so two texts drawn at the same
    // place cover the same box when their characters' widths add up alike.
    QSize TextExtent(const QString& text) const;

    // For tests and benchmarks: the current position, and what has been
    // drawn since the surface was last covered whole.
    QPoint PenPos() const { return m_penPos; }
    const Recording& Record() const { return *m_recording; }

private:
    friend class TBitmap;
    // Draws one of Recording's operations on the image and keeps it.
    template <class Operation> void draw(const Operation& operation);
    void changed();

    // Where a glyph goes in its cell, and the cell's width.
    struct Cell {
        int Offset;
        int Width;
    };
    // The canvas font's face and the cells of the glyphs met so far:
    // measuring is the dearest part of a label, and the font rarely changes.
    struct Typeface {
        QFont Font;
        QRawFont Raw;
        int Ascent = 0;
        int Height = 0;
        QHash<quint32, Cell> Cells;
    };
    Typeface& typeface() const;
    Cell cell(Typeface& face, quint32 glyph) const;
    // The text's glyphs at their cells' positions, and the text's width.
    QGlyphRun layOut(const QString& text, int& width) const;

    QImage& m_image;
    QPoint m_penPos;
    mutable std::optional<Typeface> m_typeface;
    std::unique_ptr<Recording> m_recording;
};

enum class TPixelFormat { pf24bit };

// A 24-bit bitmap with its canvas.
class TBitmap {
public:
    TBitmap();

    // The only format there is; kept so that callers can say what they rely on.
    void SetPixelFormat(TPixelFormat) {}
    // Resizing keeps what fits and fills the rest with white.
    void SetWidth(int width);
    void SetHeight(int height);
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    TCanvas& Canvas() { return m_canvas; }
    // The surface, in logical pixels: what the model defines.
    const QImage& Image() const { return m_image; }
    // The same drawing at ratio device pixels to a logical one, with that
    // devicePixelRatio (see Recording::Render); at ratio 1 it equals Image()
    // bit for bit.
    QImage Render(double ratio) const { return Render(ratio, ratio); }
    // The same with pens as wide as penRatio makes them (PixelGrid).
    QImage Render(double ratio, double penRatio) const;
    // Render(ratio, screenRatio), made again only when the drawing or a
    // ratio has changed since the last call; at ratio 1 Image() itself.
    // Shown on a screen of another ratio (a surface shown smaller than its
    // logical size), it carries that screen's ratio as its devicePixelRatio
    // instead, and its pens are as wide as on that screen unshrunk. It is in
    // the screen's 32-bit format (Format_RGB32), the same colours.
    const QImage& DeviceImage(double ratio, double screenRatio);
    const QImage& DeviceImage(double ratio) { return DeviceImage(ratio, ratio); }

private:
    void resize(int width, int height);

    // Kept apart from the image, which forgets both sizes while one is zero.
    int m_width = 0;
    int m_height = 0;
    QImage m_image;
    TCanvas m_canvas;
    QImage m_device;
    double m_deviceRatio = 0;
    double m_screenRatio = 0;
    std::uint64_t m_deviceVersion = 0;
};

} // namespace vcl
