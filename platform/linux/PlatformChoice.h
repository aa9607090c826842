// Which Qt platform an X11 or Wayland session starts the program on; the line if none starts.
#pragma once

#include <QByteArray>
#include <QString>

namespace vcl {

// What the process environment tells about the desktop session.
struct SessionEnvironment {
    QByteArray Platform;       // QT_QPA_PLATFORM: the user's choice of Qt platform
    QByteArray WaylandDisplay; // WAYLAND_DISPLAY
    QByteArray X11Display;     // DISPLAY
    QByteArray SessionType;    // XDG_SESSION_TYPE
    // Whether the Wayland compositor shows XWayland's windows enlarged,
    // and so blurred (EnlargesXWindows); not read from the environment.
    bool XWindowsEnlarged = false;

    static SessionEnvironment Current();
};

// Whether the environment is a Wayland session's.
bool IsWaylandSession(const SessionEnvironment& environment);

// The Qt platforms to try, in order, separated by ";". The user's choice when
// QT_QPA_PLATFORM is set; otherwise X11 first wherever an X display is named,
// XWayland included, because only there can windows be placed and minimising
// be seen; Wayland after it in a Wayland session, or alone when that session
// names no X display. Where the compositor would show XWayland's windows
// enlarged, Wayland comes first: drawn at the screen's own resolution the
// picture stays sharp.
QByteArray ChoosePlatforms(const SessionEnvironment& environment);

// Whether Qt's platform of this name, options after a colon included,
// shows windows on a Linux machine: X11, Wayland, and the framebuffer and
// DRM of a machine without either (a Raspberry Pi's console). offscreen and
// minimal draw into memory, vnc serves the windows to the network, and
// vkkhrdisplay shows only Vulkan surfaces.
bool ShowsWindows(const QByteArray& platform);

// The one line telling that none of these platforms could start, naming the
// display each of them tried.
QString NoDisplayMessage(const QString& program, const QByteArray& platforms,
                         const SessionEnvironment& environment);

} // namespace vcl
