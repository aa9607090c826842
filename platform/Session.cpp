#include "Session.h"

#include <QApplication>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

namespace vcl {

namespace {

bool IsWaylandSession(const SessionEnvironment& environment) {
    return !environment.WaylandDisplay.isEmpty() || environment.SessionType == "wayland";
}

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

// Messages Qt logs while it starts, held back so that a failed start shows
// only our line; a start that succeeds passes them on.
struct HeldMessage {
    QtMsgType type;
    std::optional<QByteArray> category;
    QString text;
};
std::vector<HeldMessage> heldMessages;
QByteArray noDisplayLine;

void HoldWhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        // Qt gives up on every platform with a fatal message, which aborts;
        // here that is an ordinary failure to start.
        std::fputs(noDisplayLine.constData(), stderr);
        std::_Exit(1);
    }
    std::optional<QByteArray> category;
    if (context.category)
        category = QByteArray(context.category);
    heldMessages.push_back({type, category, text});
}

} // namespace

SessionEnvironment SessionEnvironment::Current() {
    return {qgetenv("QT_QPA_PLATFORM"), qgetenv("WAYLAND_DISPLAY"), qgetenv("DISPLAY"),
            qgetenv("XDG_SESSION_TYPE")};
}

QByteArray ChoosePlatforms(const SessionEnvironment& environment) {
    if (!environment.Platform.isEmpty())
        return environment.Platform;
    if (!IsWaylandSession(environment))
        return "xcb";
    return environment.X11Display.isEmpty() ? "wayland" : "xcb;wayland";
}

QString NoDisplayMessage(const QString& program, const QByteArray& platforms,
                         const SessionEnvironment& environment) {
    QStringList tried;
    for (const QByteArray& platform : platforms.split(';')) {
        if (!platform.isEmpty())
            tried.append(DisplayTried(platform, environment));
    }
    return QStringLiteral("%1: cannot show its windows on %2.")
        .arg(program, tried.join(QStringLiteral(" or ")));
}

QtSession::QtSession(const char* program) : m_program(program) {
    const SessionEnvironment environment = SessionEnvironment::Current();
    m_platforms = ChoosePlatforms(environment);
    m_argv[m_argc++] = m_program.data();
    // A platform the user chose through QT_QPA_PLATFORM stays theirs: the
    // argument would override it.
    static char platformOption[] = "-platform";
    if (environment.Platform.isEmpty()) {
        m_argv[m_argc++] = platformOption;
        m_argv[m_argc++] = m_platforms.data();
    }

    noDisplayLine = (NoDisplayMessage(QFileInfo(QString::fromLocal8Bit(m_program)).fileName(),
                                      m_platforms, environment) +
                     QLatin1Char('\n'))
                        .toLocal8Bit();
    const QtMessageHandler previous = qInstallMessageHandler(HoldWhileStarting);
    m_qt = std::make_unique<QApplication>(m_argc, m_argv);
    qInstallMessageHandler(previous);
    for (const HeldMessage& message : std::exchange(heldMessages, {})) {
        const QMessageLogContext context(
            nullptr, 0, nullptr, message.category ? message.category->constData() : nullptr);
        qt_message_output(message.type, context, message.text);
    }
}

QtSession::~QtSession() = default;

} // namespace vcl
