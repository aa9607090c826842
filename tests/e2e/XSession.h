#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// A private Xvfb display with the program under test, driven through Xlib and
// xdotool the way a person would use it.
class XSession {
public:
    XSession();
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

    // Starts the program; false when its windows did not appear in time.
    bool Launch();
    // Waits for the program to end; its exit code, or nothing on a time-out or a signal.
    std::optional<int> WaitForExit(std::chrono::milliseconds limit);
    bool Running();
    // Waits until the program has used next to no processor time for a moment,
    // that is until it has handled what was sent; false on a time-out.
    bool WaitUntilIdle(std::chrono::milliseconds limit);

    // A mapped top-level window with this exact title, waiting up to limit for it.
    std::optional<Window> FindWindow(const std::string& title,
                                     std::chrono::milliseconds limit = std::chrono::seconds(5));
    bool IsMapped(Window window);
    Geometry GeometryOf(Window window);
    // Asks the window to close, as its title-bar close button does.
    void Close(Window window);
    // Pixels of a window's client area, row by row.
    std::vector<Pixel> Capture(Window window);

    void Click(int screenX, int screenY);
    // Replaces the text of the field at this point.
    void Retype(int screenX, int screenY, const std::string& text);
    // Replaces the text of the field at this point by pasting text through the clipboard.
    void Paste(int screenX, int screenY, const std::string& text);
    // The whole screen.
    Geometry Screen();
    void Key(const std::string& keys);
    // Lets the program handle what was sent.
    void Settle();

private:
    void xdotool(const std::vector<std::string>& arguments);

    std::string m_display;
    std::string m_runtimeDir;
    pid_t m_server = -1;
    pid_t m_program = -1;
    Display* m_x = nullptr;
};
