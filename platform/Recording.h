// The rasteriser: a canvas's operations kept in logical pixels and replayed at any pixel ratio.
#pragma once

#include <QImage>
#include <QLineF>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRawFont>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include "platform/Colors.h"
#include "platform/DrawingTools.h"

class QPainter;

namespace vcl {

// Aliased lines and text: a pixel is either the ink's colour or untouched.
void PrepareAliased(QPainter& painter);

// Where logical pixels land on a surface with ratio device pixels to each
// logical one. Logical pixel p covers the device pixels from Edge(p) up to
// Edge(p + 1), so at a fractional ratio some cover one more than others;
// a pen instead keeps one device width wherever it draws, the width the
// pen ratio gives it: the screen's own ratio, which the small shrink of a
// surface shown smaller than designed does not thin. At ratio 1 every
// position and width is its own.
class PixelGrid {
public:
    explicit PixelGrid(double ratio) : PixelGrid(ratio, ratio) {}
    PixelGrid(double ratio, double penRatio) : m_ratio(ratio), m_penRatio(penRatio) {}

    double Ratio() const { return m_ratio; }
    // Where logical pixel p begins: p · ratio rounded to nearest, halves up.
    int Edge(int p) const;
    // The device pixels of a box of logical pixels, from edge to edge.
    QRect Cells(const QRect& logical) const;
    // A pen's device width: its width times the pen ratio, rounded as Edge
    // rounds, at least 1. Widths of 0 and less mean one device pixel, as
    // they do for the painter, and are kept.
    int PenWidth(int width) const;
    // Which edge of the cells a line covers its device pen keeps to.
    enum class Align { First, Last, Line };
    // A line coordinate for a pen of this logical width. A pen of width w
    // at whole coordinate x covers the w pixels from x − ⌊w/2⌋ on, and the
    // device pen the same way round its device coordinate; that coordinate
    // is chosen so that the device pen starts where the first of those cells
    // starts, or with Last ends where the last of them ends (a box's outline
    // keeps inside the box so). Below ratio 1, where cells may hold fewer
    // device pixels than the device pen or none, a First pen ends where its
    // cells end instead. A Line pen is a First one, but a pen one logical
    // pixel wide (an axis, a tick) whose cell is too small for its device
    // width at any ratio also ends where its cell ends, reaching into the
    // cell before it and never into the one after, where labels stand right
    // of and below their lines: a label's box kept off such a line on the
    // surface is kept off it on the device. Fractional coordinates, which
    // only the cut ends of a clipped line have (off the image), scale by the
    // ratio with the First shift.
    double LineCoordinate(double x, int width, Align align = Align::First) const;

private:
    double m_ratio;
    double m_penRatio;
};

// A text's face at another pixel size, kept from one rendering to the
// next: a face made anew would rasterise every glyph anew.
class ScaledFace {
public:
    // The face itself at its own size.
    QRawFont For(const QRawFont& face, double pixelSize);

private:
    QRawFont m_from;
    double m_size = 0;
    QRawFont m_face;
};

// The pixel size of a face of this size drawn at ratio device pixels to a
// logical one: the size times the ratio, but below ratio 1 a whole number
// of pixels, where the design font keeps its shapes, and never below
// LegibleFontPixels (nor above the face's own size).
double DevicePixelSize(double size, double ratio);

// What a canvas has drawn since its surface was last covered whole, as its
// operations in logical pixels, and the one rasteriser that puts them on a
// surface at any device pixel ratio. The operations the canvas draws go
// through Add, which paints them on its own image at ratio 1 and keeps them,
// so that Render at ratio 1 gives that image bit for bit and at any other
// ratio the same drawing at device resolution: lines at one width per pen,
// text rasterised at the ratio times its size, nothing resampled. Text
// shrunk below the legible size is drawn at that size instead, its box
// growing right and down from its corner, and a text whose box began
// where the one before it ended (the factor label's exponent after "*10")
// begins where that one ends on the device.
class Recording {
public:
    // An aliased line with round caps, already clipped to the surface with a
    // margin.
    struct Line {
        QLineF Segment;
        TPen Pen;
    };
    // Box filled with the brush and outlined with the pen along its first
    // and last rows and columns; the box may be empty.
    struct Rectangle {
        QRect Box;
        TBrush Brush;
        TPen Pen;
    };
    // Glyphs of a face in a box of the brush colour, clipped to the box.
    // Their positions are relative to Origin, a point on the baseline; both
    // are whole logical pixels. The face is shared because QRawFont cannot
    // move without a copy, and a kept operation must move without throwing.
    struct Text {
        QRect Box;
        TColor Brush;
        TColor Color;
        QPoint Origin;
        std::shared_ptr<const QRawFont> Face;
        QList<quint32> Glyphs;
        QList<QPointF> Positions;
    };
    using Operation = std::variant<Line, Rectangle, Text>;

    // Paints the operation on image, a surface at ratio 1 whose size is the
    // surface's, and keeps it. An operation that covers the whole surface
    // makes everything before it unseen, so that is dropped.
    void Add(const Operation& operation, QImage& image);
    // What lies outside the new size is lost, as a resized surface loses it;
    // what comes into view is white.
    void Resize(QSize size);
    // The surface of this size at ratio device pixels to a logical one: white,
    // then every kept operation, its pens as wide as penRatio makes them
    // (PixelGrid), in this format: the surface's own, or the screen's
    // 32-bit one, which a window shows without converting it. The image
    // carries the ratio as its devicePixelRatio; it is null when the size
    // is empty.
    QImage Render(QSize size, double ratio, double penRatio,
                  QImage::Format format = QImage::Format_RGB888) const;
    QImage Render(QSize size, double ratio) const { return Render(size, ratio, ratio); }

    // Changes with every Add and Resize, so that a rendering can be reused
    // until the drawing changes.
    std::uint64_t Version() const { return m_version; }
    // For tests and benchmarks: the operations kept; a whole-surface fill
    // starts a new count.
    std::size_t Count() const { return m_kept.size(); }

private:
    struct Kept {
        Operation What;
        // The part of the surface, from its top-left corner, that the
        // operation may still show in: surfaces shrunk since then cut it.
        QSize Visible;
    };

    std::vector<Kept> m_kept;
    std::uint64_t m_version = 0;
    mutable ScaledFace m_scaledFace;
};

} // namespace vcl
