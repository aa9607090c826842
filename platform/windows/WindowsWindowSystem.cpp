#include "platform/windows/WindowsWindowSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QStringList>
#include <QWidget>
#include <QWindow>

#include <windows.h>

#include "platform/PlainText.h"

namespace vcl {

const WindowSystem& TheWindowSystem() {
    static const WindowsWindowSystem system;
    return system;
}

QByteArray WindowsWindowSystem::Platforms() const {
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    return chosen.isEmpty() ? QByteArray(DefaultPlatform) : chosen;
}

bool WindowsWindowSystem::ShowsWindows(const QByteArray& platform) const {
    const QByteArray name = platform.split(':').front();
    return name == "windows" || name == "direct2d";
}

QString WindowsWindowSystem::NoDisplayMessage(const QString& program,
                                              const QByteArray& platforms) const {
    QStringList tried;
    for (const QByteArray& platform : platforms.split(';')) {
        if (!platform.isEmpty())
            tried.append(QStringLiteral("Qt's platform \"%1\"")
                             .arg(QString::fromLocal8Bit(platform.split(':').front())));
    }
    // The plugin is a file of the program's own folder, which a copy can lack.
    return QStringLiteral("%1: cannot show its windows on %2 (platforms\\qwindows.dll beside it).")
        .arg(program, tried.join(QStringLiteral(" or ")));
}

void WindowsWindowSystem::MoveFrame(QWidget& window, QPoint position, bool framed) const {
    // Windows gives a window its frame as it creates it, so that Qt knows
    // the frame from the start: a top-level widget's position is its frame's.
    (void)framed;
    window.move(position);
}

bool WindowsWindowSystem::DefersResize(const QWidget& window) const {
    // A size is the window's at once.
    (void)window;
    return false;
}

void WindowsWindowSystem::AllowExactSize(QWidget& window, QSize size) const {
    // Windows grants every size; there are no resize steps to set.
    (void)window;
    (void)size;
}

QSize WindowsWindowSystem::GrantedSize(const QWidget& window, QSize size) const {
    (void)window;
    return size;
}

QRect WindowsWindowSystem::FrameArea(const QScreen& screen) const {
    // The work area: the screen without the task bar.
    return screen.availableGeometry();
}

WindowSystem::FontFile WindowsWindowSystem::DesignFontFile() const {
    const QString path =
        QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(FontFileName));
    return {QFileInfo::exists(path) ? path : QString(),
            QStringLiteral("linear-transform: %1 not found beside the program; using the face "
                           "Windows gives for \"DejaVu Sans\"\n")
                .arg(QString::fromLatin1(FontFileName))};
}

QIcon WindowsWindowSystem::ApplicationIcon() const {
    // PNG images drawn from the SVG on the build machine, one a size.
    QIcon icon;
    const QDir images(QStringLiteral(":/application-icons"));
    for (const QString& name : images.entryList(QDir::Files))
        icon.addFile(images.filePath(name));
    return icon;
}

void WindowsWindowSystem::ShowErrorBox(QWidget* owner, const QString& caption,
                                       const BoxMessage& message) const {
    HWND window = nullptr;
    if (owner) {
        if (const QWindow* handle = owner->window()->windowHandle())
            window = reinterpret_cast<HWND>(handle->winId());
    }
    if (!window)
        window = GetActiveWindow();
    const QString text = PlainBoxText(message).Text;
    MessageBoxW(window, reinterpret_cast<const wchar_t*>(text.utf16()),
                reinterpret_cast<const wchar_t*>(caption.utf16()),
                MB_OK | MB_ICONSTOP | MB_APPLMODAL);
}

QRect WindowsWindowSystem::ToAccessible(const QRect& logical, const QScreen& screen) const {
    (void)screen;
    return logical;
}

QPoint WindowsWindowSystem::FromAccessible(QPoint point, const QScreen& screen) const {
    (void)screen;
    return point;
}

} // namespace vcl
