// The Wayland compositors of the desktops students run, each a session of the test's own.
#pragma once

#include <memory>
#include <string>

#include "tests/e2e/Program.h"

// A Wayland session of the test's own with XWayland: its compositor, runtime
// directory, socket and X display, on one output of a size in logical
// pixels at a whole scale.
class WaylandCompositor {
public:
    enum class Kind { Weston, Mutter, KWin };
    struct Output {
        int Width = 960;
        int Height = 540;
        int Scale = 1;
    };

    virtual ~WaylandCompositor() = default;
    // Starts one; throws with what it said when it does not come up.
    static std::unique_ptr<WaylandCompositor> Start(Kind kind, Output output);
    static const char* Name(Kind kind);

    const std::string& RuntimeDir() const { return m_runtimeDir; }
    // The value for WAYLAND_DISPLAY.
    const std::string& Socket() const { return m_socket; }
    // XWayland's display, such as ":3"; empty without XWayland.
    const std::string& XDisplay() const { return m_xDisplay; }
    // XWayland's authority file, empty where it takes none.
    const std::string& XAuthority() const { return m_xAuthority; }
    // The environment of a program in this session, as a desktop gives it.
    EnvironmentChanges SessionEnvironment() const;

protected:
    // Makes the session's runtime directory.
    WaylandCompositor();
    // Removes it.
    void removeRuntimeDir();

    std::string m_runtimeDir;
    std::string m_socket = "lt-e2e-wayland";
    std::string m_xDisplay;
    // XWayland's authority file, where the compositor makes one.
    std::string m_xAuthority;
};
