#pragma once

#include <QWidget>

#include <optional>

#include "Events.h"

namespace vcl {

// Where a window frame of this size goes when asked to stand at position:
// there if it lies wholly on the area, otherwise moved the least distance
// that brings it onto the area. A frame larger than the area keeps its
// top-left corner on it, so that its title bar can be reached.
QPoint FitFrame(QPoint position, QSize frame, const QRect& area);

// A top-level window built from a design. Bounds set through SetDesignBounds,
// SetWidth and SetHeight are outer sizes, frame included; ClientWidth and
// ClientHeight are the inside. Left and Top are the frame's top-left corner on
// the screen, before and after the window is shown; where there is no frame
// they are the client area's. A frame placed where it does not fit on the
// available area of its screen goes where FitFrame puts it instead; Left and
// Top read the position asked for until the window system reports the one
// it took. The window is never resized for it. Whatever the window system
// exposes is painted again from the controls, not only copied from what Qt
// painted before.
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
    int ClientWidth() const { return width(); }
    void SetClientWidth(int width);
    int ClientHeight() const { return height(); }
    void SetClientHeight(int height);
    void SetWidth(int width);
    void SetHeight(int height);
    bool Visible() const { return isVisible(); }
    void SetVisible(bool visible) { setVisible(visible); }
    // Showing puts the frame back at Left and Top, as last set or moved to.
    void setVisible(bool visible) override;

    TNotifyEvent OnCreate;

protected:
    // Called on every form once an event handler run through Dispatch has
    // ended: with the message of the error box about to be shown, or with
    // none when the handler ended normally.
    virtual void HandlerEnded(const std::optional<QString>& error) { (void)error; }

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
    void keepFramePosition();
    // Asks the window system to put the frame at position, or where it fits.
    void moveFrame(QPoint position);
    // Where moveFrame puts a frame asked to stand at position.
    QPoint fittedFramePosition(QPoint position) const;
    // Once the window manager has framed the window, the placement asked
    // for is made again with the real frame instead of the designed one.
    void noticeFrame();

    friend class TApplication;

    // The frame's top-left corner as last set, or as the window system last
    // reported it.
    QPoint m_position;
    // The frame's top-left corner as the program last set it, if it did.
    std::optional<QPoint> m_placed;
    // What the window manager's frame adds to the client area, once known.
    std::optional<QSize> m_frameExtent;
};

} // namespace vcl
