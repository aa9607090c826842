// What depends on the window system, behind one interface with one implementation a system.
#pragma once

#include <QByteArray>
#include <QString>

class QColor;
class QIcon;
class QPoint;
class QRect;
class QScreen;
class QSize;
class QWidget;

namespace vcl {

struct BoxMessage;

// How Qt is started, what a missing display says, how frames are placed
// and kept on the screen, where the design font comes from, how the
// default error box is shown and where screen readers are told things are,
// as one window system has them. Each implementation lives in a folder of
// its own beside this file (linux/: X11 and Wayland; windows/), and the
// build compiles the one it is for (LT_WINDOW_SYSTEM); nothing outside the
// platform layer knows which.
class WindowSystem {
public:
    // Starting Qt. The Qt platform plugins to try, in order and separated by
    // ";": the user's choice where QT_QPA_PLATFORM is set.
    virtual QByteArray Platforms() const = 0;
    // Whether Qt's platform of this name, options after a colon included,
    // shows windows to a user: the program's only interface is its windows,
    // and platforms that draw into memory or serve them over the network
    // are no way to show them.
    virtual bool ShowsWindows(const QByteArray& platform) const = 0;
    // The one line telling that program could show its windows on none of
    // these platforms, naming the display each of them tried.
    virtual QString NoDisplayMessage(const QString& program, const QByteArray& platforms) const = 0;

    // Frames. Asks for the frame of window, a top-level widget, to stand
    // with its top-left corner at position, the client area at its present
    // size; framed tells whether the window manager has framed the window
    // yet, so that its frame is known.
    virtual void MoveFrame(QWidget& window, QPoint position, bool framed) const = 0;
    // Whether a size asked for now must wait until window is first exposed,
    // where it could otherwise reach the window manager after one asked for
    // later.
    virtual bool DefersResize(const QWidget& window) const = 0;
    // Has the window manager grant window exactly this size of its client
    // area, best before the window is mapped.
    virtual void AllowExactSize(QWidget& window, QSize size) const = 0;
    // The largest size up to this one that the window manager grants the
    // shown window.
    virtual QSize GrantedSize(const QWidget& window, QSize size) const = 0;
    // The part of the screen that frames are kept on.
    virtual QRect FrameArea(const QScreen& screen) const = 0;
    // Has window, a top-level widget, show colour where the toolkit paints
    // nothing: at a fractional ratio a size the window manager chose itself
    // (a maximised window's 1581 rows at 1.75) may end a fraction of a
    // logical pixel past the last row and column Qt paints. A window system
    // whose sizes always come back whole needs nothing here.
    virtual void FillUnpainted(QWidget& window, const QColor& colour) const {
        (void)window;
        (void)colour;
    }

    // The design font: the path of its file, or empty where it cannot be
    // found, and the line to write when the file cannot be used.
    struct FontFile {
        QString Path;
        QString Missing;
    };
    virtual FontFile DesignFontFile() const = 0;

    // The program's icon, every window's, from what the executable embeds
    // (lt_embed_icon); null where it embeds none.
    virtual QIcon ApplicationIcon() const = 0;

    // The default error box, shown modally over owner's window (none: over
    // the screen) until it is closed.
    virtual void ShowErrorBox(QWidget* owner, const QString& caption,
                              const BoxMessage& message) const = 0;

    // Places on the screen as screen readers and magnifiers are told them
    // through Qt's accessibility bridge. A rectangle of the desktop, in Qt's
    // logical pixels and lying on screen, as the bridge must be given it to
    // pass on (as it is where the bridge scales it itself); and the logical
    // point at a point of screen that the bridge passes in.
    virtual QRect ToAccessible(const QRect& logical, const QScreen& screen) const = 0;
    virtual QPoint FromAccessible(QPoint point, const QScreen& screen) const = 0;

protected:
    ~WindowSystem() = default;
};

// The window system the program is built for.
const WindowSystem& TheWindowSystem();

} // namespace vcl
