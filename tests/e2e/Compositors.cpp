#include "tests/e2e/Compositors.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <stdexcept>
#include <sys/stat.h>

#include "tests/e2e/Weston.h"

namespace {

bool IsSocket(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// A D-Bus session bus of the session's own, in its runtime directory: GNOME's
// and KDE's compositors register themselves on one.
class SessionBus {
public:
    explicit SessionBus(const std::string& runtimeDir)
        : m_address("unix:path=" + runtimeDir + "/bus") {
        m_daemon.Start(
            {"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + m_address}, {});
        if (!Poll([&] { return IsSocket(runtimeDir + "/bus") || !m_daemon.Running(); }, Patience) ||
            !m_daemon.Running())
            throw std::runtime_error("dbus-daemon did not start: " + m_daemon.Output());
    }
    const std::string& Address() const { return m_address; }

private:
    std::string m_address;
    Program m_daemon;
};

// The environment a compositor starts in: the session's own directories and
// bus, and nothing of the desktop the tests run in.
EnvironmentChanges CompositorEnvironment(const std::string& runtimeDir, const SessionBus& bus) {
    return {"XDG_RUNTIME_DIR=" + runtimeDir,
            "DBUS_SESSION_BUS_ADDRESS=" + bus.Address(),
            "XDG_CONFIG_HOME=" + runtimeDir + "/config",
            "XDG_CACHE_HOME=" + runtimeDir + "/cache",
            "XDG_STATE_HOME=" + runtimeDir + "/state",
            "WAYLAND_DISPLAY",
            "DISPLAY",
            "XAUTHORITY",
            "QT_QPA_PLATFORM"};
}

// GNOME's compositor, headless with one virtual monitor; a scale other than
// 1 is set through its display configuration on the bus, as the Settings
// panel sets it. Its scaling is whole-number: windows are laid out in
// device pixels and X windows shown at their own resolution.
class Mutter : public WaylandCompositor {
public:
    explicit Mutter(Output output) : m_bus(m_runtimeDir) {
        const std::string monitor = std::to_string(output.Width * output.Scale) + "x" +
                                    std::to_string(output.Height * output.Scale);
        m_compositor.Start({"mutter", "--headless", "--virtual-monitor", monitor, "--wayland",
                            "--wayland-display=" + m_socket},
                           CompositorEnvironment(m_runtimeDir, m_bus));
        const std::regex display("public X11 display (:[0-9]+)");
        const bool ready = Poll(
            [&] {
                if (!m_compositor.Running())
                    return true;
                std::smatch match;
                const std::string said = m_compositor.Output();
                if (!IsSocket(m_runtimeDir + "/" + m_socket) ||
                    !std::regex_search(said, match, display))
                    return false;
                m_xDisplay = match[1];
                return true;
            },
            Patience);
        if (!ready || !m_compositor.Running())
            throw std::runtime_error("mutter did not start: " + m_compositor.Output());
        for (const auto& entry : std::filesystem::directory_iterator(m_runtimeDir))
            if (entry.path().filename().string().rfind(".mutter-Xwaylandauth.", 0) == 0)
                m_xAuthority = entry.path().string();
        if (output.Scale != 1)
            setScale(output.Scale);
    }
    ~Mutter() override {
        m_compositor.Stop();
        removeRuntimeDir();
    }

private:
    // What gdbus answers to a call of the display configuration.
    std::string call(const std::vector<std::string>& method) {
        std::vector<std::string> command{"gdbus",
                                         "call",
                                         "--session",
                                         "--dest",
                                         "org.gnome.Mutter.DisplayConfig",
                                         "--object-path",
                                         "/org/gnome/Mutter/DisplayConfig",
                                         "--method"};
        command.insert(command.end(), method.begin(), method.end());
        Program gdbus;
        gdbus.Start(command, CompositorEnvironment(m_runtimeDir, m_bus));
        gdbus.WaitForExit(Patience);
        return gdbus.Output();
    }

    void setScale(int scale) {
        // The configuration's serial, the monitor's connector and its mode;
        // mutter takes its name on the bus a moment after its sockets.
        const std::regex current(R"(^\(uint32 ([0-9]+), \[\(\('([^']+)'.*?\[\('([^']+)')");
        std::string state;
        std::smatch match;
        if (!Poll(
                [&] {
                    state = call({"org.gnome.Mutter.DisplayConfig.GetCurrentState"});
                    return std::regex_search(state, match, current);
                },
                Patience))
            throw std::runtime_error("mutter's display configuration: " + state);
        const std::string monitors = "[(0, 0, " + std::to_string(scale) + ".0, 0, true, [('" +
                                     match[2].str() + "', '" + match[3].str() + "', {})])]";
        call({"org.gnome.Mutter.DisplayConfig.ApplyMonitorsConfig", match[1].str(), "1", monitors,
              "{}"});
        const std::string applied = "[(0, 0, " + std::to_string(scale) + ".0";
        if (!Poll(
                [&] {
                    return call({"org.gnome.Mutter.DisplayConfig.GetCurrentState"}).find(applied) !=
                           std::string::npos;
                },
                Patience))
            throw std::runtime_error("mutter did not take scale " + std::to_string(scale));
    }

    SessionBus m_bus;
    Program m_compositor;
};

// KDE's compositor on its virtual backend, which takes the output's size in
// logical pixels. Debian installs kwin_wayland with a file capability
// (cap_sys_resource, to raise its own priority) that a container without it
// refuses to run: the session runs a copy without it, which is the same
// program. A script it starts as the session's first client tells XWayland's
// display.
class KWin : public WaylandCompositor {
public:
    explicit KWin(Output output) : m_bus(m_runtimeDir) {
        const std::string copy = m_runtimeDir + "/kwin_wayland";
        std::filesystem::copy_file("/usr/bin/kwin_wayland", copy);
        const std::string script = m_runtimeDir + "/report-display";
        std::ofstream(script) << "#!/bin/sh\n"
                                 "echo \"$DISPLAY\" > \"$XDG_RUNTIME_DIR/display\"\n"
                                 "while kill -0 $PPID 2>/dev/null; do sleep 1; done\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        m_compositor.Start({copy, "--virtual", "--width", std::to_string(output.Width), "--height",
                            std::to_string(output.Height), "--scale", std::to_string(output.Scale),
                            "--xwayland", "--socket", m_socket, "--no-lockscreen",
                            "--no-global-shortcuts", "--no-kactivities", script},
                           CompositorEnvironment(m_runtimeDir, m_bus));
        const std::string told = m_runtimeDir + "/display";
        const bool ready = Poll(
            [&] {
                if (!m_compositor.Running())
                    return true;
                std::string display = FileText(told);
                if (!IsSocket(m_runtimeDir + "/" + m_socket) || display.empty() ||
                    display.back() != '\n')
                    return false;
                display.pop_back();
                m_xDisplay = display;
                return !m_xDisplay.empty();
            },
            Patience);
        if (!ready || !m_compositor.Running())
            throw std::runtime_error("kwin_wayland did not start: " + m_compositor.Output());
    }
    ~KWin() override {
        m_compositor.Stop();
        removeRuntimeDir();
    }

private:
    SessionBus m_bus;
    Program m_compositor;
};

} // namespace

WaylandCompositor::WaylandCompositor() {
    char pattern[] = "/tmp/lt-e2e-wayland-XXXXXX";
    m_runtimeDir = mkdtemp(pattern);
}

void WaylandCompositor::removeRuntimeDir() {
    std::error_code ignored;
    std::filesystem::remove_all(m_runtimeDir, ignored);
}

EnvironmentChanges WaylandCompositor::SessionEnvironment() const {
    EnvironmentChanges environment{"XDG_RUNTIME_DIR=" + m_runtimeDir, "WAYLAND_DISPLAY=" + m_socket,
                                   "XDG_SESSION_TYPE=wayland", "QT_QPA_PLATFORM"};
    environment.push_back(m_xDisplay.empty() ? "DISPLAY" : "DISPLAY=" + m_xDisplay);
    environment.push_back(m_xAuthority.empty() ? "XAUTHORITY" : "XAUTHORITY=" + m_xAuthority);
    return environment;
}

std::unique_ptr<WaylandCompositor> WaylandCompositor::Start(Kind kind, Output output) {
    switch (kind) {
    case Kind::Weston:
        return std::make_unique<Weston>(true, output);
    case Kind::Mutter:
        return std::make_unique<Mutter>(output);
    case Kind::KWin:
        return std::make_unique<KWin>(output);
    }
    return nullptr;
}

const char* WaylandCompositor::Name(Kind kind) {
    switch (kind) {
    case Kind::Weston:
        return "Weston";
    case Kind::Mutter:
        return "Mutter";
    case Kind::KWin:
        return "KWin";
    }
    return "";
}
