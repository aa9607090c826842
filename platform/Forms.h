// A top-level window built from a design, TForm: its bounds, its frame's place and its zoom.
#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <optional>
#include <vector>

#include "platform/Events.h"
#include "platform/FormOwner.h"

namespace vcl {

struct FramePlacement;

// A top-level window built from a design. Bounds set through SetDesignBounds,
// SetWidth and SetHeight are outer sizes, frame included; ClientWidth and
// ClientHeight are the inside. Left and Top are the frame's top-left corner on
// the screen, before and after the window is shown; where there is no frame
// they are the client area's; they read the position asked for until the
// window system reports the one it took.
//
// The program's placements are kept on the available area of the screen
// they are on: a frame that does not fit where it was asked to stand moves
// the least distance onto the area (FitFrame); one wider than the area is
// made as narrow as the area, so that its whole title bar can be reached;
// and once a window had to move, the smaller windows give way to the larger
// ones (GiveWay), so that they cover each other no more than the area makes
// them. A form that shrinks to fit is shown smaller instead, as a whole,
// where its designed frame does not fit the area (Zoom). Where there is
// room, every window stands where it was asked to, at its designed size.
// The same holds whenever the screen changes under a shown window (its
// size, its free area, its resolution, or another screen for the window):
// the window follows (FollowScreen), back to its designed place and size
// where they fit again, and a place or size the user chose by hand stands in
// for the designed one as long as it fits.
// Whatever the window system exposes is painted again from the controls, not
// only copied from what Qt painted before.
class TForm : public QWidget {
public:
    TForm(const char* name, const QString& caption);
    ~TForm() override;

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }
    int Left() const { return m_position.x(); }
    void SetLeft(int left) { placeFrame({left, m_position.y()}); }
    int Top() const { return m_position.y(); }
    void SetTop(int top) { placeFrame({m_position.x(), top}); }
    int ClientWidth() const { return ClientSize().width(); }
    void SetClientWidth(int width);
    int ClientHeight() const { return ClientSize().height(); }
    void SetClientHeight(int height);
    // The client area in designed pixels.
    QSize ClientSize() const { return m_zoom == 1 ? ShownSize() : m_designedClient; }
    // The client area in screen pixels, as last asked for.
    QSize ShownSize() const { return m_pendingSize.value_or(size()); }
    void SetWidth(int width);
    void SetHeight(int height);
    bool Visible() const { return isVisible(); }
    void SetVisible(bool visible) { setVisible(visible); }
    // Showing puts the frame back at Left and Top, as last set or moved to.
    void setVisible(bool visible) override;

    TNotifyEvent OnCreate;

    // Whether the form is shown smaller, contents and all, on a screen whose
    // available area cannot hold its designed frame; only forms whose
    // controls can be shown smaller (TZoomable) should.
    bool ShrinkToFit = false;
    // Screen pixels a designed pixel is shown on: 1 unless the form shrank
    // to fit.
    double Zoom() const { return m_zoom; }

    // Called on every form once an event handler run through Dispatch has
    // ended: with the message of the error box about to be shown, or with
    // none when the handler ended normally.
    virtual void HandlerEnded(const std::optional<QString>& error) { (void)error; }

    // The owner of every form from now on; null for none, when each form
    // stands alone.
    static void SetOwner(FormOwner* owner);
    // For the owner's arrangement: whether the program placed the form and
    // it was not hidden once shown (a form not shown yet will be); and then,
    // fitted to its area first, where it asked its frame to stand, the
    // frame's size and the available area there.
    bool Placed() const;
    FramePlacement FittedPlacement();
    // Puts the frame where the arrangement places it, unless it put it there before.
    void MoveToArranged(QPoint position);
    // Before an arrangement that follows a changed screen: a place or a size
    // the user gave the window by hand since the last arrangement becomes
    // the one asked for, and the zoom is fitted afresh.
    void FollowScreen();

protected:
    void SetDesignBounds(int left, int top, int width, int height);
    // Chains the focusable children in the order of their designed TabOrder.
    void ApplyTabOrder();

    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeFrame(QPoint position);
    void setClientSize(QSize designed);
    // Resizes the client area, or has it resized once first exposed.
    void requestSize(QSize size);
    // Offers the window manager the steps that reach this size exactly
    // (ExactSizeBase).
    void allowExactSize(QSize size);
    void keepFramePosition();
    // Asks the window system to put the frame at position.
    void moveFrame(QPoint position);
    // The available area of the screen at position, less what fractional
    // ratios may add to a frame.
    QRect availableArea(QPoint position) const;
    // The frame around the client area: the window manager's once known,
    // the designed one before.
    QSize frameExtent() const;
    // Shows the form at the zoom or the width its area allows it.
    void fitArea();
    void setZoom(double zoom, QSize designed);
    // Has the owner arrange every form.
    static void arrange();
    // Hears of the window's screen and of changes to it, telling the owner.
    void watchScreen();
    void screenChanged();
    // Once the window manager has framed the window, the placement asked
    // for is made again with the real frame instead of the designed one.
    void noticeFrame();

    static FormOwner* s_owner;

    // The frame's top-left corner as last set, or as the window system last
    // reported it.
    QPoint m_position;
    // The frame's top-left corner as the program last set it, if it did.
    std::optional<QPoint> m_placed;
    // Where the last arrangement put the frame.
    std::optional<QPoint> m_arranged;
    // What the window manager's frame adds to the client area, once known.
    std::optional<QSize> m_frameExtent;
    double m_zoom = 1;
    // The zoom last fitted to the area, before it was made one the window
    // manager can grant.
    double m_fittedZoom = 1;
    // A size to ask for once the window is exposed.
    std::optional<QSize> m_pendingSize;
    // The client area in designed pixels, as the program last set it.
    QSize m_designedClient;
    // The client size last asked of the window system.
    std::optional<QSize> m_requested;
    // A size the user gave the window by hand, kept while it fits.
    std::optional<QSize> m_handSize;
    // Whether the client area was made narrower than designed to fit.
    bool m_narrowed = false;
    // The screen whose changes the form hears of, and how.
    QPointer<QScreen> m_watched;
    std::vector<QMetaObject::Connection> m_screenConnections;
    bool m_watchingWindow = false;
};

} // namespace vcl
