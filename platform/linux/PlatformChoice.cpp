/*
 * Turns the session's environment variables into the list of Qt platforms to try, and that list
 * back into one line of text for when none of them starts. Current takes the snapshot,
 * ChoosePlatforms decides from it alone, and NoDisplayMessage splits the list at ";" and has
 * DisplayTried name each entry's display. Nothing here opens a display or keeps state.
 */
#include "platform/linux/PlatformChoice.h"

#include <QStringList>

namespace vcl {

bool IsWaylandSession(const SessionEnvironment& environment) {
    return !environment.WaylandDisplay.isEmpty() || environment.SessionType == "wayland";
}

namespace {

// The display one platform plugin tries, as the message names it.
QString DisplayTried(const QByteArray& platform, const SessionEnvironment& environment) {
    // A plugin may carry options after a colon: "xcb:option=value".
    const QByteArray name = platform.split(':').front();
    if (name == "xcb") {
        if (environment.X11Display.isEmpty())
            return QStringLiteral("an X display (DISPLAY is not set)");
        return QStringLiteral("the X display \"%1\"")
            .arg(QString::fromLocal8Bit(environment.X11Display));
    }
    if (name.startsWith("wayland")) {
        // The Wayland client library's default socket.
        const QByteArray display =
            environment.WaylandDisplay.isEmpty() ? "wayland-0" : environment.WaylandDisplay;
        return QStringLiteral("the Wayland display \"%1\"").arg(QString::fromLocal8Bit(display));
    }
    return QStringLiteral("Qt's platform \"%1\"").arg(QString::fromLocal8Bit(name));
}

} // namespace

// qgetenv gives an empty array for an unset variable as for one set to nothing, so the two are
// treated alike. The final false stands until a caller has asked the displays.
SessionEnvironment SessionEnvironment::Current() {
    return {qgetenv("QT_QPA_PLATFORM"), qgetenv("WAYLAND_DISPLAY"), qgetenv("DISPLAY"),
            qgetenv("XDG_SESSION_TYPE"), false};
}

QByteArray ChoosePlatforms(const SessionEnvironment& environment) {
    if (!environment.Platform.isEmpty())
        return environment.Platform;
    if (!IsWaylandSession(environment))
        return "xcb";
    if (environment.X11Display.isEmpty())
        return "wayland";
    // With WAYLAND_DISPLAY wayland-0 and DISPLAY :0 this gives "xcb;wayland", or "wayland;xcb"
    // where XWindowsEnlarged is set.
    return environment.XWindowsEnlarged ? "wayland;xcb" : "xcb;wayland";
}

bool ShowsWindows(const QByteArray& platform) {
    const QByteArray name = platform.split(':').front();
    return name == "xcb" || name.startsWith("wayland") || name == "eglfs" || name == "linuxfb";
}

QString NoDisplayMessage(const QString& program, const QByteArray& platforms,
                         const SessionEnvironment& environment) {
    QStringList tried;
    for (const QByteArray& platform : platforms.split(';')) {
        // A list such as "xcb;" splits into "xcb" and an empty part, which names no display.
        if (!platform.isEmpty())
            tried.append(DisplayTried(platform, environment));
    }
    return QStringLiteral("%1: cannot show its windows on %2.")
        .arg(program, tried.join(QStringLiteral(" or ")));
}

} // namespace vcl
