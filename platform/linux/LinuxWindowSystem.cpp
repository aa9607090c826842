#include "platform/linux/LinuxWindowSystem.h"

#include <QFile>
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

#include "platform/ErrorBox.h"
#include "platform/linux/PlatformChoice.h"
#include "platform/Placement.h"

namespace vcl {

const WindowSystem& TheWindowSystem() {
    static const LinuxWindowSystem system;
    return system;
}

QByteArray LinuxWindowSystem::Platforms() const {
    return ChoosePlatforms(SessionEnvironment::Current());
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
    // size (ExactSizeBase).
    if (QWindow* handle = window.windowHandle()) {
        const double ratio = window.devicePixelRatio();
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

QRect LinuxWindowSystem::FrameArea(const QScreen& screen) const {
    QRect area = screen.availableGeometry();
    // At a fractional ratio Qt rounds the position, the client size and each
    // frame margin to device pixels one by one, so the frame may come out a
    // pixel or two larger than its logical size says: it keeps three logical
    // pixels from the area's right and bottom edges.
    const double ratio = screen.devicePixelRatio();
    if (ratio != std::floor(ratio))
        area.adjust(0, 0, -3, -3);
    return area;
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

} // namespace vcl
