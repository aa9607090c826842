// Where window frames go on a screen: kept on it, giving way to each other, or shown smaller.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

namespace vcl {

// Where a window frame of this size goes when asked to stand at position:
// there if it lies wholly on the area, otherwise moved the least distance
// that brings it onto the area. A frame larger than the area keeps its
// top-left corner on it, so that its title bar can be reached.
QPoint FitFrame(QPoint position, QSize frame, const QRect& area);

// Where a frame fitted onto the area goes beside frames already there: of
// its own place, the area's edges and the places just beside each other
// frame, kept on the area as FitFrame keeps it, the one that overlaps the
// others least, and of those the nearest to its own place.
QPoint GiveWay(const QRect& frame, const std::vector<QRect>& others, const QRect& area);

// A window frame the program places: where it asked it to stand, its size,
// and the available area of its screen.
struct FramePlacement {
    QPoint Asked;
    QSize Frame;
    QRect Area;
};

// Where the frames go, in the order given. Where each fits its area where
// it was asked to stand, there. Otherwise they cover each other as little
// as the areas allow: the largest frame stays where FitFrame puts it, or
// goes to an edge or a corner of its area, the others give way to those
// larger than them (GiveWay), and of the ways that cover the least, the
// one that moves the frames the least from where FitFrame puts each.
std::vector<QPoint> ArrangeFrames(const std::vector<FramePlacement>& frames);

// How much smaller than designed a client area with this frame extent
// around it must be shown for the frame to fit the area: 1 where it fits as
// designed, otherwise the largest zoom at which it fits, and never so small
// that a side is shown on less than one pixel.
double ZoomToFit(QSize client, QSize extent, const QRect& area);

// A client area of this designed size shown at zoom, its edges rounded as
// the controls' are (TZoomedBounds).
QSize ZoomedSize(QSize client, double zoom);

// Qt offers window managers a resize increment of one logical pixel's
// device size, rounded, from a base of minus that, and they grant only
// those steps: at 1.75 only even device sizes, so that a client area of 875
// pixels became 872 or 874; and a size granted there, such as a maximised
// window's 1581 rows, may be no whole number of logical pixels, which
// leaves the device rows past the last logical one unpainted. ResizeStep is
// the increment, in logical pixels, that makes every step a whole number of
// device pixels too: the fewest logical pixels whose device size is whole
// (4 at 1.75, 7 device pixels), 1 at a whole ratio or where no number up to
// 8 is. ExactSizeBase is the base size, in logical pixels, that makes a
// window of this size at this ratio one of the steps; it is best set before
// the window is mapped, as a window manager may change a size it granted
// when the base changes. GrantedSize is the largest size up to this one
// that is a step from the base given.
int ResizeStep(double ratio);
int ExactSizeBase(int size, double ratio);
int GrantedSize(int size, int base, double ratio);

} // namespace vcl
