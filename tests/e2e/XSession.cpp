#include "XSession.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// Runs a program with extra environment; inherited descriptors stay open.
pid_t Spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& env) {
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    for (const std::string& assignment : env)
        putenv(strdup(assignment.c_str()));
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

template <class Predicate> bool Poll(Predicate done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// Processor time a process has used so far, in clock ticks; -1 when it is gone.
long CpuTicks(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    // The name in parentheses may hold spaces; fields 14 and 15 are user and system time.
    const auto nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos)
        return -1;
    std::istringstream fields(stat.substr(nameEnd + 1));
    std::string field;
    long ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i >= 14)
            ticks += std::stol(field);
    }
    return ticks;
}

// Windows come and go while the program runs; a vanished one only fails the
// request that named it.
int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

} // namespace

XSession::XSession() {
    XSetErrorHandler(IgnoreErrors);
    // -displayfd picks a free display and writes its number to the pipe.
    int fds[2];
    if (pipe(fds) != 0)
        throw std::runtime_error("pipe");
    m_server = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24",
                      "-nolisten", "tcp"},
                     {});
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (number.empty())
        throw std::runtime_error("Xvfb did not start");
    m_display = ":" + number;
    m_x = XOpenDisplay(m_display.c_str());
    if (!m_x)
        throw std::runtime_error("cannot open " + m_display);
    char pattern[] = "/tmp/lt-e2e-XXXXXX";
    m_runtimeDir = mkdtemp(pattern);
}

XSession::~XSession() {
    if (m_program > 0 && Running()) {
        kill(m_program, SIGKILL);
        waitpid(m_program, nullptr, 0);
    }
    if (m_x)
        XCloseDisplay(m_x);
    if (m_server > 0) {
        kill(m_server, SIGTERM);
        waitpid(m_server, nullptr, 0);
    }
    if (!m_runtimeDir.empty())
        rmdir(m_runtimeDir.c_str());
}

bool XSession::Launch() {
    m_program = Spawn({LT_BINARY}, {"DISPLAY=" + m_display, "QT_QPA_PLATFORM=xcb",
                                    "XDG_RUNTIME_DIR=" + m_runtimeDir});
    return FindWindow("Linear Transform", 10s) && FindWindow("Control panel", 10s);
}

bool XSession::Running() {
    if (m_program <= 0)
        return false;
    return waitpid(m_program, nullptr, WNOHANG) == 0;
}

bool XSession::WaitUntilIdle(std::chrono::milliseconds limit) {
    long before = CpuTicks(m_program);
    return Poll(
        [&] {
            std::this_thread::sleep_for(200ms);
            const long now = CpuTicks(m_program);
            // One tick in 200 ms is a blinking cursor, not work.
            const bool idle = now >= 0 && now - before <= 1;
            before = now;
            return idle;
        },
        limit);
}

std::optional<int> XSession::WaitForExit(std::chrono::milliseconds limit) {
    int status = 0;
    pid_t done = 0;
    Poll([&] { return (done = waitpid(m_program, &status, WNOHANG)) != 0; }, limit);
    if (done != m_program || !WIFEXITED(status))
        return std::nullopt;
    m_program = -1;
    return WEXITSTATUS(status);
}

std::optional<Window> XSession::FindWindow(const std::string& title,
                                           std::chrono::milliseconds limit) {
    std::optional<Window> found;
    Poll(
        [&] {
            Window root, parent, *children = nullptr;
            unsigned count = 0;
            XQueryTree(m_x, DefaultRootWindow(m_x), &root, &parent, &children, &count);
            for (unsigned i = 0; i < count && !found; ++i) {
                XTextProperty name;
                if (IsMapped(children[i]) && XGetWMName(m_x, children[i], &name) && name.value) {
                    if (title == reinterpret_cast<const char*>(name.value))
                        found = children[i];
                    XFree(name.value);
                }
            }
            if (children)
                XFree(children);
            return found.has_value();
        },
        limit);
    return found;
}

bool XSession::IsMapped(Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(m_x, window, &attributes) && attributes.map_state == IsViewable;
}

XSession::Geometry XSession::GeometryOf(Window window) {
    XWindowAttributes attributes;
    XGetWindowAttributes(m_x, window, &attributes);
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(m_x, window, DefaultRootWindow(m_x), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

void XSession::Close(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(m_x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(m_x, window, False, NoEventMask, &event);
    XFlush(m_x);
    Settle();
}

std::vector<XSession::Pixel> XSession::Capture(Window window) {
    const Geometry g = GeometryOf(window);
    XImage* image = XGetImage(m_x, window, 0, 0, g.width, g.height, AllPlanes, ZPixmap);
    std::vector<Pixel> pixels;
    if (!image)
        return pixels;
    pixels.reserve(static_cast<std::size_t>(g.width) * g.height);
    for (int y = 0; y < g.height; ++y) {
        for (int x = 0; x < g.width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            pixels.push_back({static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                              static_cast<int>(p & 0xFF)});
        }
    }
    XDestroyImage(image);
    return pixels;
}

void XSession::xdotool(const std::vector<std::string>& arguments) {
    std::vector<std::string> command{"xdotool"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const pid_t pid = Spawn(command, {"DISPLAY=" + m_display});
    waitpid(pid, nullptr, 0);
}

void XSession::Click(int screenX, int screenY) {
    xdotool(
        {"mousemove", "--sync", std::to_string(screenX), std::to_string(screenY), "click", "1"});
    Settle();
}

void XSession::Retype(int screenX, int screenY, const std::string& text) {
    Click(screenX, screenY);
    xdotool({"key", "ctrl+a", "BackSpace"});
    if (!text.empty())
        xdotool({"type", "--delay", "5", "--", text});
    Settle();
}

void XSession::Paste(int screenX, int screenY, const std::string& text) {
    const std::string file = m_runtimeDir + "/clipboard";
    if (FILE* out = std::fopen(file.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), out);
        std::fclose(out);
    }
    // xclip reads the file, then stays in the background to serve the
    // clipboard until the display goes; its output must not keep the test's open.
    const pid_t pid =
        Spawn({"sh", "-c", "exec xclip -selection clipboard -i \"$0\" >/dev/null 2>&1", file},
              {"DISPLAY=" + m_display});
    waitpid(pid, nullptr, 0);
    std::remove(file.c_str());
    Click(screenX, screenY);
    xdotool({"key", "ctrl+a", "BackSpace", "ctrl+v"});
    Settle();
}

XSession::Geometry XSession::Screen() {
    return {0, 0, DisplayWidth(m_x, DefaultScreen(m_x)), DisplayHeight(m_x, DefaultScreen(m_x))};
}

void XSession::Key(const std::string& keys) {
    xdotool({"key", keys});
    Settle();
}

void XSession::Settle() {
    XSync(m_x, False);
    std::this_thread::sleep_for(300ms);
}
