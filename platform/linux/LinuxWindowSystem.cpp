#include "platform/linux/LinuxWindowSystem.h"

#include <QColor>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QMargins>
#include <QPainter>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QWidget>
#include <QWindow>

#include <cmath>
#include <cstdint>

#include <xcb/xcb.h>

#include "platform/DevicePixels.h"
#include "platform/ErrorBox.h"
#include "platform/linux/PlatformChoice.h"
#include "platform/linux/XWaylandScaling.h"
#include "platform/Placement.h"

namespace vcl {

const WindowSystem& TheWindowSystem() {
    static const LinuxWindowSystem system;
    return system;
}

QByteArray LinuxWindowSystem::Platforms() const {
    SessionEnvironment environment = SessionEnvironment::Current();
    // Asked only where the answer can change the choice: a Wayland session
    // with an X display and no platform chosen by the user.
    if (environment.Platform.isEmpty() && IsWaylandSession(environment) &&
        !environment.X11Display.isEmpty()) {
        const auto outputs = WaylandOutputs(environment.WaylandDisplay);
        const auto root = outputs ? XRootSize(environment.X11Display) : std::nullopt;
        environment.XWindowsEnlarged = root && EnlargesXWindows(*outputs, *root);
    }
    return ChoosePlatforms(environment);
}

bool LinuxWindowSystem::ShowsWindows(const QByteArray& platform) const {
    return vcl::ShowsWindows(platform);
}

QString LinuxWindowSystem::NoDisplayMessage(const QString& program,
                                            const QByteArray& platforms) const {
    return vcl::NoDisplayMessage(program, platforms, SessionEnvironment::Current());
}

void LinuxWindowSystem::MoveFrame(QWidget& window, QPoint position, bool framed) const {
    QWindow* handle = window.windowHandle();
    if (!handle || !handle->handle()) {
        // Before the window exists a move places its frame.
        window.move(position);
    } else if (framed) {
        // Qt sends the window's size along with a frame position, and its
        // idea of the size lags behind a resize until the window manager
        // has answered: the client area is placed instead, at its new size,
        // inside the frame the window manager has given it.
        const QMargins margins = handle->frameMargins();
        handle->setGeometry(QRect(position + QPoint(margins.left(), margins.top()), window.size()));
    } else {
        // Once the window exists Qt moves the client area by the frame it
        // knows of, which is none until the window manager has framed the
        // window; asking for the frame's corner leaves the sum to the manager.
        handle->setFramePosition(position);
    }
}

bool LinuxWindowSystem::DefersResize(const QWidget& window) const {
    // A size asked for between creating a window and its first exposure can
    // reach the window manager after one asked for later, as it maps the
    // window in between.
    const QWindow* handle = window.windowHandle();
    return handle && handle->handle() && !handle->isExposed() && window.isVisible();
}

void LinuxWindowSystem::AllowExactSize(QWidget& window, QSize size) const {
    // Qt offers an X window manager resize steps from the window's base
    // size (ExactSizeBase), of the increment set here (ResizeStep).
    if (QWindow* handle = window.windowHandle()) {
        const double ratio = window.devicePixelRatio();
        const int step = ResizeStep(ratio);
        handle->setSizeIncrement(step > 1 ? QSize(step, step) : QSize());
        handle->setBaseSize(
            QSize(ExactSizeBase(size.width(), ratio), ExactSizeBase(size.height(), ratio)));
    }
}

QSize LinuxWindowSystem::GrantedSize(const QWidget& window, QSize size) const {
    // The window manager has the window's base size already: the size is one
    // it can grant from that base.
    const QSize base = window.windowHandle() ? window.windowHandle()->baseSize() : QSize();
    const double ratio = window.devicePixelRatio();
    return QSize(vcl::GrantedSize(size.width(), base.width(), ratio),
                 vcl::GrantedSize(size.height(), base.height(), ratio));
}

namespace {

// What a Wayland client keeps free of a screen's height for the desktop's
// panels: KDE's default, the tallest (GNOME's top bar and weston's panel
// take 32).
constexpr int WaylandPanelAllowance = 44;

} // namespace

QRect LinuxWindowSystem::FrameArea(const QScreen& screen) const {
    QRect area = screen.availableGeometry();
    // A Wayland client learns neither where its windows stand nor what the
    // desktop's panels take of the screen (Qt asks the compositor for no
    // bounds), and the compositor places them: frames that fit the screen
    // less the height of a panel can be placed wholly on its free area.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        area.adjust(0, 0, 0, -WaylandPanelAllowance);
        return area;
    }
    // At a fractional ratio Qt rounds the position, the client size and each
    // frame margin to device pixels one by one, so the frame may come out a
    // pixel or two larger than its logical size says, and, asked to stand at
    // a place, up to a logical pixel before it (openbox's 20-pixel title bar
    // at 1.75 is 11 logical pixels, 0.43 short): it keeps a logical pixel
    // from the area's left and top edges, and three from its right and
    // bottom ones.
    const double ratio = screen.devicePixelRatio();
    if (ratio != std::floor(ratio))
        area.adjust(1, 1, -3, -3);
    return area;
}

void LinuxWindowSystem::FillUnpainted(QWidget& window, const QColor& colour) const {
    // Qt's X windows have no background, so that nothing flickers; what Qt
    // does not paint then keeps whatever was on the screen, black on a bare
    // server. The X server fills it with the window's background instead.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Qt's offscreen platform has the interface without a connection.
    if (!x11 || !x11->connection() || !window.windowHandle() || !window.windowHandle()->handle())
        return;
    // The program's windows have Qt's 24-bit TrueColor visual.
    const std::uint32_t pixel = colour.rgb() & 0xFFFFFFu;
    xcb_change_window_attributes(x11->connection(), static_cast<xcb_window_t>(window.winId()),
                                 XCB_CW_BACK_PIXEL, &pixel);
    xcb_flush(x11->connection());
}

WindowSystem::FontFile LinuxWindowSystem::DesignFontFile() const {
    // Where Debian's fonts-dejavu-core puts it, found under the data
    // directories as the package's dependency installs it.
    return {QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                   QStringLiteral("fonts/truetype/dejavu/DejaVuSans.ttf")),
            QStringLiteral("linear-transform: fonts/truetype/dejavu/DejaVuSans.ttf not found in "
                           "the data directories; using the face fontconfig gives for \"DejaVu "
                           "Sans\"\n")};
}

QIcon LinuxWindowSystem::ApplicationIcon() const {
    // The SVG that lt_embed_icon embeds, rendered once at the sizes title
    // bars, task switchers and docks ask for; Qt scales the nearest for any
    // other.
    const QString resource = QStringLiteral(":/application-icon.svg");
    QIcon icon;
    if (!QFile::exists(resource))
        return icon;
    QSvgRenderer svg(resource);
    if (!svg.isValid())
        return icon;
    for (const int size : {16, 24, 32, 48, 64, 128}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        svg.render(&painter);
        painter.end();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

void LinuxWindowSystem::ShowErrorBox(QWidget* owner, const QString& caption,
                                     const BoxMessage& message) const {
    ShowStopBox(owner, caption, message);
}

namespace {

// Qt 6.4's AT-SPI bridge passes an interface's rectangle and a screen
// reader's point on as they are, in Qt's logical pixels, where screen
// readers and magnifiers take the window system's, X11's device pixels.
// A Wayland client knows no place on the screen, and its coordinates are
// the compositor's logical ones, which Qt's device pixel ratio, holding the
// compositor's scale too, does not lead to: there they pass as they are.
bool TakesDevicePixels() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

QRect LinuxWindowSystem::ToAccessible(const QRect& logical, const QScreen& screen) const {
    if (!TakesDevicePixels())
        return logical;
    return DeviceRect(logical, screen.geometry().topLeft(), screen.devicePixelRatio());
}

QPoint LinuxWindowSystem::FromAccessible(QPoint point, const QScreen& screen) const {
    if (!TakesDevicePixels())
        return point;
    return LogicalPoint(point, screen.geometry().topLeft(), screen.devicePixelRatio());
}

} // namespace vcl
