#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QApplication;

namespace vcl {

// What the process environment tells about the desktop session.
struct SessionEnvironment {
    QByteArray Platform;       // QT_QPA_PLATFORM: the user's choice of Qt platform
    QByteArray WaylandDisplay; // WAYLAND_DISPLAY
    QByteArray X11Display;     // DISPLAY
    QByteArray SessionType;    // XDG_SESSION_TYPE

    static SessionEnvironment Current();
};

// The Qt platforms to try, in order, separated by ";". The user's choice when
// QT_QPA_PLATFORM is set; otherwise X11 first wherever an X display is named,
// XWayland included, because only there can windows be placed and minimising
// be seen; Wayland after it in a Wayland session, or alone when that session
// names no X display.
QByteArray ChoosePlatforms(const SessionEnvironment& environment);

// The one line telling that none of these platforms could start, naming the
// display each of them tried.
QString NoDisplayMessage(const QString& program, const QByteArray& platforms,
                         const SessionEnvironment& environment);

// Qt's application object, started without the command line (the program
// takes no arguments, Qt's own included) on the platforms ChoosePlatforms
// gives. Without a usable display it writes NoDisplayMessage to standard
// error and ends the process with exit status 1 instead of returning.
class QtSession {
public:
    explicit QtSession(const char* program);
    ~QtSession();
    QtSession(const QtSession&) = delete;
    QtSession& operator=(const QtSession&) = delete;

private:
    QByteArray m_program;
    QByteArray m_platforms;
    // QApplication keeps referring to the count and the vector it was given.
    int m_argc = 0;
    char* m_argv[4] = {};
    std::unique_ptr<QApplication> m_qt;
};

} // namespace vcl
