// An Xvfb display of the test's own, bare or under openbox, and the program on it.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "tests/e2e/Program.h"

// A private Xvfb display with the program under test, driven through Xlib and
// xdotool the way a person would use it.
class XSession {
public:
    enum class WindowManager { Bare, Openbox };
    // Xvfb keeps the screen's size from its start; Xephyr, shown on an Xvfb
    // of its own, changes it with RandR as a desktop with a projector does.
    enum class Server { Xvfb, Xephyr };
    // The size of a private display's screen in pixels.
    struct ScreenSize {
        int width = 1280;
        int height = 1024;
    };

    // A private Xvfb display, with the window manager named (none: Bare); the
    // window manager is ready when the constructor returns.
    explicit XSession(WindowManager windowManager = WindowManager::Bare);
    // The same with a screen of this size, on this server.
    XSession(WindowManager windowManager, ScreenSize screen, Server server = Server::Xvfb);
    // The X server someone else runs at display (XWayland under a Wayland
    // compositor, say); the program started there uses runtimeDir.
    XSession(const std::string& display, const std::string& runtimeDir);
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    struct Geometry {
        int x, y, width, height; // client area in screen pixels
    };
    struct Pixel {
        int r, g, b;
        bool operator==(const Pixel&) const = default;
    };
    struct Icon {
        int width, height;
        std::vector<std::uint32_t> argb; // row by row
    };

    const std::string& DisplayName() const { return m_display; }
    // Sets the display's X resources ("name:\tvalue" lines) as `xrdb -merge`
    // does on a display that has none; a program started afterwards reads them.
    void SetResources(const std::string& resources);

    // Starts a command on this display with the session's environment and
    // these changes (see EnvironmentChanges); it is stopped with the session.
    void Start(const std::vector<std::string>& command, const EnvironmentChanges& environment);
    // Starts the program; false when its windows did not appear in time.
    bool Launch();
    // The same with command-line arguments and environment changes on top of
    // the session's own (see EnvironmentChanges).
    bool Launch(const std::vector<std::string>& arguments, const EnvironmentChanges& environment);
    // Starts this command as the program instead of the one built here (a
    // build for another CPU behind qemu-user, say); false when its windows
    // did not appear in time.
    bool LaunchCommand(const std::vector<std::string>& command,
                       const EnvironmentChanges& environment);
    // Waits for the program to end; its exit code, or nothing on a time-out or a signal.
    std::optional<int> WaitForExit(std::chrono::milliseconds limit);
    bool Running();
    // Waits until the program has used next to no processor time for a moment,
    // that is until it has handled what was sent; false on a time-out.
    bool WaitUntilIdle(std::chrono::milliseconds limit);
    // What the program has written to standard output and error.
    std::string Output() const { return m_program.Output(); }

    // A mapped top-level window with this exact title, waiting up to limit for it.
    std::optional<Window> FindWindow(const std::string& title,
                                     std::chrono::milliseconds limit = Patience);
    // Whether such a window is mapped once the program and the window manager
    // have handled everything sent so far; no waiting beyond that.
    bool Shows(const std::string& title);
    // Waits until no window with this title is mapped; false on a time-out.
    bool WaitUntilGone(const std::string& title, std::chrono::milliseconds limit = Patience);
    bool IsMapped(Window window);
    // The window tree with names and map states, for failure messages.
    std::string Describe();
    Geometry GeometryOf(Window window);
    // The window manager's frame around a window: the outermost window below
    // the root that holds it, the window itself when nothing frames it.
    Geometry FrameOf(Window window);
    // _NET_FRAME_EXTENTS: left, right, top, bottom; nothing when unset.
    std::optional<std::vector<long>> FrameExtents(Window window);
    // The images of _NET_WM_ICON.
    std::vector<Icon> IconsOf(Window window);
    // The window that WM_TRANSIENT_FOR names, if any.
    std::optional<Window> TransientFor(Window window);
    // The names of the atoms in a property such as _NET_WM_ALLOWED_ACTIONS.
    std::vector<std::string> AtomNames(Window window, const std::string& property);
    // The 32-bit items of a property such as _MOTIF_WM_HINTS, whatever its type.
    std::vector<long> Items(Window window, const std::string& property);
    // Asks the window to close, as its title-bar close button does.
    void Close(Window window);
    // Pixels of a window's client area, row by row.
    std::vector<Pixel> Capture(Window window);

    void Click(int screenX, int screenY);
    // Asks the window manager to minimise a window.
    void Iconify(Window window);
    // Asks the window manager to maximise a window, as its title bar's
    // button does.
    void Maximize(Window window);
    // Maps a window, which restores a minimised one, as a task bar does.
    void Map(Window window);
    // Asks for a window at this place on the screen, as the program itself would.
    void Move(Window window, int screenX, int screenY);
    // Asks the window manager to raise and focus a window, as a task bar does;
    // unlike clicks on a title bar, repeated requests never make a double click.
    void Activate(Window window);
    // Whether one window's frame lies above another's.
    bool IsAbove(Window upper, Window lower);
    // Replaces the text of the field at this point.
    void Retype(int screenX, int screenY, const std::string& text);
    // Replaces the text of the field at this point by pasting text through the clipboard.
    void Paste(int screenX, int screenY, const std::string& text);
    // The whole screen, as the server has it now.
    Geometry Screen();
    // Has an Xephyr session's screen take one of the sizes it offers
    // (1280 × 1024, 1024 × 768, 800 × 600, 640 × 480 …), as xrandr -s does,
    // and waits until the server has it; false when it did not.
    bool ResizeScreen(ScreenSize size);
    void Key(const std::string& keys);
    // Gives a window the keyboard focus and sends it a key press and release
    // as events of its own (for an X server that takes no simulated input,
    // such as XWayland without a seat); keysym is a name such as "Return".
    void Focus(Window window);
    void SendKey(Window window, const std::string& keysym);
    // Lets the program handle what was sent: waits until the window manager
    // and the program have answered requests sent after it. Returns at once
    // when the program has ended or has shown no window yet.
    void Settle();

private:
    void open();
    // A client message of this type about window, its 32-bit items first.
    XEvent clientMessage(Window window, const char* type, std::initializer_list<long> data);
    long atom(const char* name);
    void startOpenbox();
    // The window's frame, or the window itself when it has none.
    Window outermost(Window window);
    void xdotool(const std::vector<std::string>& arguments);
    // Gives each character of text that the keyboard map lacks a spare
    // keycode of its own, and waits until the program has the new map.
    void bindKeysFor(const std::string& text);
    std::optional<Window> findClient(Window parent, const std::string& title);
    void describe(Window window, int depth, std::string& text);
    std::optional<Window> anyProgramWindow();
    // Whether the window manager answered in time; false without one.
    bool waitForWindowManager(std::chrono::milliseconds limit);
    // Reads events until one matches, for up to limit or until giveUp() holds.
    template <class Predicate, class GiveUp>
    bool awaitEvent(Predicate matches, std::chrono::milliseconds limit, GiveUp giveUp);

    std::string m_display;
    std::string m_runtimeDir;
    bool m_ownRuntimeDir = false;
    Program m_host;
    Program m_server;
    Program m_windowManager;
    Program m_program;
    ::Display* m_x = nullptr;
    std::vector<Window> m_found;
    Window m_probe = 0;
    long m_pings = 0;
};
