#include "tests/e2e/Weston.h"

#include <filesystem>
#include <regex>
#include <stdexcept>
#include <sys/stat.h>

using namespace std::chrono_literals;

namespace {

// weston puts XWayland's sockets into /tmp/.X11-unix but, unlike an X server,
// does not make the folder, which a Debian system makes as it boots
// (tmpfiles.d/x11.conf); without it weston crashes as it starts. Made here as
// the boot makes it, when no X server has run since.
void MakeX11SocketFolder() {
    const char* const folder = "/tmp/.X11-unix";
    if (mkdir(folder, 01777) == 0)
        chmod(folder, 01777);
}

} // namespace

Weston::Weston(bool xwayland, Output output) {
    if (xwayland)
        MakeX11SocketFolder();
    const std::string log = m_runtimeDir + "/weston.log";
    // The output's size is in logical pixels: at scale 2 its mode is twice as wide.
    std::vector<std::string> command{"weston",
                                     "--backend=headless-backend.so",
                                     "--width=" + std::to_string(output.Width),
                                     "--height=" + std::to_string(output.Height),
                                     "--scale=" + std::to_string(output.Scale),
                                     "--socket=" + m_socket,
                                     "--idle-time=0",
                                     "--log=" + log};
    if (xwayland)
        command.push_back("--xwayland");
    m_compositor.Start(command, {"XDG_RUNTIME_DIR=" + m_runtimeDir, "WAYLAND_DISPLAY", "DISPLAY"});

    const std::string socket = m_runtimeDir + "/" + m_socket;
    const std::regex listening("xserver listening on display (:[0-9]+)");
    const bool ready = Poll(
        [&] {
            if (!m_compositor.Running())
                return true;
            struct stat info {};
            if (stat(socket.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode))
                return false;
            if (!xwayland)
                return true;
            std::smatch match;
            const std::string logged = FileText(log);
            if (!std::regex_search(logged, match, listening))
                return false;
            m_xDisplay = match[1];
            return true;
        },
        Patience);
    if (!ready || !m_compositor.Running())
        throw std::runtime_error("weston did not start: " + m_compositor.Output() + "\n" +
                                 FileText(log));
}

Weston::~Weston() {
    m_compositor.Stop();
    removeRuntimeDir();
}
