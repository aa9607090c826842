#include "tests/e2e/XSession.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/e2e/Paths.h"

using namespace std::chrono_literals;

namespace {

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
int IgnoreErrors(::Display*, XErrorEvent*) {
    return 0;
}

} // namespace

XSession::XSession(WindowManager windowManager) : XSession(windowManager, ScreenSize{}) {}

namespace {

// Starts an X server with -displayfd, which picks a free display and writes
// its number to the pipe; the display's name.
std::string StartServer(Program& server, std::vector<std::string> command,
                        const EnvironmentChanges& environment) {
    int fds[2];
    if (pipe(fds) != 0)
        throw std::runtime_error("pipe");
    command.insert(command.begin() + 1, {"-displayfd", std::to_string(fds[1])});
    server.Start(command, environment);
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (number.empty())
        throw std::runtime_error(command.front() + " did not start: " + server.Output());
    return ":" + number;
}

} // namespace

XSession::XSession(WindowManager windowManager, ScreenSize screen, Server server) {
    const std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height);
    if (server == Server::Xvfb) {
        m_display =
            StartServer(m_server, {"Xvfb", "-screen", "0", size + "x24", "-nolisten", "tcp"}, {});
    } else {
        // The host's screen holds Xephyr's largest size.
        const std::string host =
            StartServer(m_host, {"Xvfb", "-screen", "0", "1600x1200x24", "-nolisten", "tcp"}, {});
        m_display =
            StartServer(m_server, {"Xephyr", "-screen", size, "-resizeable", "-nolisten", "tcp"},
                        {"DISPLAY=" + host});
    }
    char pattern[] = "/tmp/lt-e2e-XXXXXX";
    m_runtimeDir = mkdtemp(pattern);
    m_ownRuntimeDir = true;
    open();
    if (windowManager == WindowManager::Openbox)
        startOpenbox();
}

XSession::XSession(const std::string& display, const std::string& runtimeDir)
    : m_display(display), m_runtimeDir(runtimeDir) {
    open();
}

XSession::~XSession() {
    m_program.Stop();
    if (m_probe)
        XDestroyWindow(m_x, m_probe);
    if (m_x)
        XCloseDisplay(m_x);
    if (m_ownRuntimeDir)
        rmdir(m_runtimeDir.c_str());
}

void XSession::open() {
    XSetErrorHandler(IgnoreErrors);
    m_x = XOpenDisplay(m_display.c_str());
    if (!m_x)
        throw std::runtime_error("cannot open " + m_display);
    // Settle hears the program's answers to pings on the root window, which
    // Qt sends for structure and Wine for substructure notification.
    XSelectInput(m_x, DefaultRootWindow(m_x), StructureNotifyMask | SubstructureNotifyMask);
}

void XSession::startOpenbox() {
    m_windowManager.Start({"openbox", "--sm-disable"}, {"DISPLAY=" + m_display});
    // A window manager announces itself through _NET_SUPPORTING_WM_CHECK.
    const Atom check = XInternAtom(m_x, "_NET_SUPPORTING_WM_CHECK", False);
    const bool ready = Poll(
        [&] {
            Atom type;
            int format;
            unsigned long count, after;
            unsigned char* data = nullptr;
            XGetWindowProperty(m_x, DefaultRootWindow(m_x), check, 0, 1, False, XA_WINDOW, &type,
                               &format, &count, &after, &data);
            if (data)
                XFree(data);
            return count == 1;
        },
        Patience);
    // It announces itself before it has loaded its settings, and what comes
    // meanwhile may be lost; once it answers a request it manages windows.
    const auto answers = [&] { return waitForWindowManager(500ms); };
    if (!ready || !Poll(answers, Patience))
        throw std::runtime_error("openbox did not start: " + m_windowManager.Output());
}

void XSession::SetResources(const std::string& resources) {
    XChangeProperty(m_x, DefaultRootWindow(m_x), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(resources.data()),
                    static_cast<int>(resources.size()));
    XSync(m_x, False);
}

bool XSession::Launch() {
    return Launch({}, {});
}

void XSession::Start(const std::vector<std::string>& command,
                     const EnvironmentChanges& environment) {
    EnvironmentChanges changes{"DISPLAY=" + m_display, "QT_QPA_PLATFORM=xcb",
                               "XDG_RUNTIME_DIR=" + m_runtimeDir};
    changes.insert(changes.end(), environment.begin(), environment.end());
    m_program.Start(command, changes);
}

bool XSession::Launch(const std::vector<std::string>& arguments,
                      const EnvironmentChanges& environment) {
    std::vector<std::string> command{ProgramPath};
    command.insert(command.end(), arguments.begin(), arguments.end());
    Start(command, environment);
    return FindWindow("Linear Transform") && FindWindow("Control panel");
}

bool XSession::LaunchCommand(const std::vector<std::string>& command,
                             const EnvironmentChanges& environment) {
    Start(command, environment);
    return FindWindow("Linear Transform") && FindWindow("Control panel");
}

bool XSession::Running() {
    return m_program.Running();
}

bool XSession::WaitUntilIdle(std::chrono::milliseconds limit) {
    long before = CpuTicks(m_program.Pid());
    return Poll(
        [&] {
            std::this_thread::sleep_for(200ms);
            const long now = CpuTicks(m_program.Pid());
            // One tick in 200 ms is a blinking cursor, not work.
            const bool idle = now >= 0 && now - before <= 1;
            before = now;
            return idle;
        },
        limit);
}

std::optional<int> XSession::WaitForExit(std::chrono::milliseconds limit) {
    return m_program.WaitForExit(limit);
}

std::optional<Window> XSession::findClient(Window parent, const std::string& title) {
    Window root, grandparent, *children = nullptr;
    unsigned count = 0;
    std::optional<Window> found;
    if (!XQueryTree(m_x, parent, &root, &grandparent, &children, &count))
        return found;
    for (unsigned i = 0; i < count && !found; ++i) {
        XTextProperty name;
        if (IsMapped(children[i]) && XGetWMName(m_x, children[i], &name) && name.value) {
            if (title == reinterpret_cast<const char*>(name.value))
                found = children[i];
            XFree(name.value);
        }
        // A window manager puts the program's windows inside its frames.
        if (!found)
            found = findClient(children[i], title);
    }
    if (children)
        XFree(children);
    return found;
}

std::optional<Window> XSession::FindWindow(const std::string& title,
                                           std::chrono::milliseconds limit) {
    std::optional<Window> found;
    Poll([&] { return (found = findClient(DefaultRootWindow(m_x), title)).has_value(); }, limit);
    if (found)
        m_found.push_back(*found);
    return found;
}

bool XSession::Shows(const std::string& title) {
    Settle();
    return findClient(DefaultRootWindow(m_x), title).has_value();
}

bool XSession::WaitUntilGone(const std::string& title, std::chrono::milliseconds limit) {
    return Poll([&] { return !findClient(DefaultRootWindow(m_x), title); }, limit);
}

std::string XSession::Describe() {
    std::string text = m_display + (Running() ? ", program running\n" : ", program not running\n");
    describe(DefaultRootWindow(m_x), 0, text);
    return text;
}

void XSession::describe(Window window, int depth, std::string& text) {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(m_x, window, &root, &parent, &children, &count))
        return;
    for (unsigned i = 0; i < count; ++i) {
        XTextProperty name;
        std::string title;
        if (XGetWMName(m_x, children[i], &name) && name.value) {
            title = reinterpret_cast<const char*>(name.value);
            XFree(name.value);
        }
        const Geometry g = GeometryOf(children[i]);
        text += std::string(2 * depth, ' ') + std::to_string(children[i]) + " \"" + title + "\" " +
                (IsMapped(children[i]) ? "mapped " : "unmapped ") + std::to_string(g.width) + "x" +
                std::to_string(g.height) + "+" + std::to_string(g.x) + "+" + std::to_string(g.y) +
                "\n";
        describe(children[i], depth + 1, text);
    }
    if (children)
        XFree(children);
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

Window XSession::outermost(Window window) {
    for (;;) {
        Window root, parent, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_x, window, &root, &parent, &children, &count))
            return window;
        if (children)
            XFree(children);
        if (parent == root)
            return window;
        window = parent;
    }
}

XSession::Geometry XSession::FrameOf(Window window) {
    const Window outermost = this->outermost(window);
    // The frame's outer edge includes its X border.
    XWindowAttributes attributes;
    XGetWindowAttributes(m_x, outermost, &attributes);
    const Geometry inside = GeometryOf(outermost);
    const int border = attributes.border_width;
    return {inside.x - border, inside.y - border, inside.width + 2 * border,
            inside.height + 2 * border};
}

std::optional<std::vector<long>> XSession::FrameExtents(Window window) {
    std::vector<long> extents = Items(window, "_NET_FRAME_EXTENTS");
    if (extents.size() != 4)
        return std::nullopt;
    return extents;
}

std::vector<XSession::Icon> XSession::IconsOf(Window window) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    XGetWindowProperty(m_x, window, XInternAtom(m_x, "_NET_WM_ICON", False), 0, 1 << 22, False,
                       XA_CARDINAL, &type, &format, &count, &after, &data);
    std::vector<Icon> icons;
    // Xlib hands 32-bit items over as longs: width, height, then the pixels.
    const auto* values = reinterpret_cast<const long*>(data);
    for (unsigned long at = 0; data && at + 2 <= count;) {
        const auto width = static_cast<unsigned long>(values[at]);
        const auto height = static_cast<unsigned long>(values[at + 1]);
        at += 2;
        if (width * height > count - at)
            break;
        Icon icon{static_cast<int>(width), static_cast<int>(height), {}};
        for (unsigned long i = 0; i < width * height; ++i)
            icon.argb.push_back(static_cast<std::uint32_t>(values[at + i]));
        at += width * height;
        icons.push_back(std::move(icon));
    }
    if (data)
        XFree(data);
    return icons;
}

std::optional<Window> XSession::TransientFor(Window window) {
    Window owner = 0;
    if (!XGetTransientForHint(m_x, window, &owner) || owner == 0)
        return std::nullopt;
    return owner;
}

std::vector<long> XSession::Items(Window window, const std::string& property) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    XGetWindowProperty(m_x, window, XInternAtom(m_x, property.c_str(), False), 0, 1024, False,
                       AnyPropertyType, &type, &format, &count, &after, &data);
    std::vector<long> items;
    // Xlib hands 32-bit items over as longs.
    if (data && format == 32) {
        const auto* values = reinterpret_cast<const long*>(data);
        items.assign(values, values + count);
    }
    if (data)
        XFree(data);
    return items;
}

std::vector<std::string> XSession::AtomNames(Window window, const std::string& property) {
    std::vector<std::string> names;
    for (const long atom : Items(window, property)) {
        if (char* name = XGetAtomName(m_x, static_cast<Atom>(atom))) {
            names.emplace_back(name);
            XFree(name);
        }
    }
    return names;
}

XEvent XSession::clientMessage(Window window, const char* type, std::initializer_list<long> data) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(m_x, type, False);
    event.xclient.format = 32;
    int i = 0;
    for (const long item : data)
        event.xclient.data.l[i++] = item;
    return event;
}

long XSession::atom(const char* name) {
    return static_cast<long>(XInternAtom(m_x, name, False));
}

void XSession::Close(Window window) {
    XEvent event = clientMessage(window, "WM_PROTOCOLS", {atom("WM_DELETE_WINDOW"), CurrentTime});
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
    Program tool;
    tool.Start(command, {"DISPLAY=" + m_display});
    tool.WaitForExit(Patience);
}

void XSession::Iconify(Window window) {
    XIconifyWindow(m_x, window, DefaultScreen(m_x));
    XFlush(m_x);
}

void XSession::Maximize(Window window) {
    // Added, as a user adds it.
    XEvent event = clientMessage(
        window, "_NET_WM_STATE",
        {1, atom("_NET_WM_STATE_MAXIMIZED_VERT"), atom("_NET_WM_STATE_MAXIMIZED_HORZ"), 1});
    XSendEvent(m_x, DefaultRootWindow(m_x), False,
               SubstructureNotifyMask | SubstructureRedirectMask, &event);
    XFlush(m_x);
}

void XSession::Map(Window window) {
    XMapWindow(m_x, window);
    XFlush(m_x);
}

void XSession::Move(Window window, int screenX, int screenY) {
    XMoveWindow(m_x, window, screenX, screenY);
    XFlush(m_x);
}

void XSession::Activate(Window window) {
    xdotool({"windowactivate", std::to_string(window)});
    Settle();
}

bool XSession::IsAbove(Window upper, Window lower) {
    const Window upperFrame = outermost(upper);
    const Window lowerFrame = outermost(lower);
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(m_x, DefaultRootWindow(m_x), &root, &parent, &children, &count))
        return false;
    // The root's children come bottom to top.
    int upperAt = -1;
    int lowerAt = -1;
    for (unsigned i = 0; i < count; ++i) {
        if (children[i] == upperFrame)
            upperAt = static_cast<int>(i);
        if (children[i] == lowerFrame)
            lowerAt = static_cast<int>(i);
    }
    if (children)
        XFree(children);
    return upperAt > lowerAt && lowerAt >= 0;
}

void XSession::Click(int screenX, int screenY) {
    xdotool(
        {"mousemove", "--sync", std::to_string(screenX), std::to_string(screenY), "click", "1"});
    Settle();
}

void XSession::bindKeysFor(const std::string& text) {
    // xdotool types a character the map lacks by binding it to a scratch
    // keycode for one key press and taking it back at once; a program that
    // reads the map later, as a busy one does, sees another character or
    // none. A map that holds every character already leaves it nothing to
    // change.
    std::vector<KeySym> missing;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        unsigned long code = length == 1 ? byte : byte & (0x7F >> length);
        for (int k = 1; k < length && i + k < text.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += length;
        if (code < 0x80)
            continue;
        const KeySym keysym = code < 0x100 ? code : 0x01000000 + code;
        if (XKeysymToKeycode(m_x, keysym) == 0 &&
            std::find(missing.begin(), missing.end(), keysym) == missing.end())
            missing.push_back(keysym);
    }
    if (missing.empty())
        return;
    int first = 0, last = 0, perKeycode = 0;
    XDisplayKeycodes(m_x, &first, &last);
    KeySym* map =
        XGetKeyboardMapping(m_x, static_cast<KeyCode>(first), last - first + 1, &perKeycode);
    std::size_t next = 0;
    for (int keycode = last; keycode >= first && next < missing.size(); --keycode) {
        const KeySym* syms = map + static_cast<std::ptrdiff_t>(keycode - first) * perKeycode;
        if (std::any_of(syms, syms + perKeycode, [](KeySym k) { return k != NoSymbol; }))
            continue;
        KeySym bound[2] = {missing[next], missing[next]};
        XChangeKeyboardMapping(m_x, keycode, 2, bound, 1);
        ++next;
    }
    XFree(map);
    Settle();
}

void XSession::Retype(int screenX, int screenY, const std::string& text) {
    Click(screenX, screenY);
    xdotool({"key", "ctrl+a", "BackSpace"});
    if (!text.empty()) {
        bindKeysFor(text);
        xdotool({"type", "--delay", "5", "--", text});
    }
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
    // Over the whole text selected, as a user replaces it: a paste the
    // field refuses leaves the text there.
    xdotool({"key", "ctrl+a", "ctrl+v"});
    Settle();
}

XSession::Geometry XSession::Screen() {
    // Xlib's idea of the screen's size stays as it was when the display was
    // opened; the root window's is the server's.
    Window root;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    XGetGeometry(m_x, DefaultRootWindow(m_x), &root, &x, &y, &width, &height, &border, &depth);
    return {0, 0, static_cast<int>(width), static_cast<int>(height)};
}

bool XSession::ResizeScreen(ScreenSize size) {
    Program xrandr;
    xrandr.Start({"xrandr", "-s", std::to_string(size.width) + "x" + std::to_string(size.height)},
                 {"DISPLAY=" + m_display});
    if (xrandr.WaitForExit(Patience) != 0)
        return false;
    return Poll(
        [&] {
            const Geometry screen = Screen();
            return screen.width == size.width && screen.height == size.height;
        },
        Patience);
}

void XSession::Key(const std::string& keys) {
    xdotool({"key", keys});
    Settle();
}

void XSession::Focus(Window window) {
    XSetInputFocus(m_x, window, RevertToParent, CurrentTime);
    Settle();
}

void XSession::SendKey(Window window, const std::string& keysym) {
    XEvent event{};
    event.xkey.type = KeyPress;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(m_x);
    event.xkey.time = CurrentTime;
    event.xkey.same_screen = True;
    event.xkey.keycode = XKeysymToKeycode(m_x, XStringToKeysym(keysym.c_str()));
    XSendEvent(m_x, window, True, KeyPressMask, &event);
    event.xkey.type = KeyRelease;
    XSendEvent(m_x, window, True, KeyReleaseMask, &event);
    XFlush(m_x);
    Settle();
}

std::optional<Window> XSession::anyProgramWindow() {
    for (const Window window : m_found) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(m_x, window, &attributes))
            return window;
    }
    return std::nullopt;
}

bool XSession::waitForWindowManager(std::chrono::milliseconds limit) {
    // A window manager may hold input back (openbox grabs clicks to focus
    // and raise, then lets them through). Asking it for frame extents, which
    // it answers by setting a property, shows it has handled everything before.
    if (!m_windowManager.Running())
        return false;
    if (!m_probe) {
        m_probe = XCreateSimpleWindow(m_x, DefaultRootWindow(m_x), 0, 0, 1, 1, 0, 0, 0);
        XSelectInput(m_x, m_probe, PropertyChangeMask);
    }
    const Atom extents = XInternAtom(m_x, "_NET_FRAME_EXTENTS", False);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = m_probe;
    event.xclient.message_type = XInternAtom(m_x, "_NET_REQUEST_FRAME_EXTENTS", False);
    event.xclient.format = 32;
    XSendEvent(m_x, DefaultRootWindow(m_x), False,
               SubstructureNotifyMask | SubstructureRedirectMask, &event);
    XFlush(m_x);
    return awaitEvent(
        [&](const XEvent& e) {
            return e.type == PropertyNotify && e.xproperty.window == m_probe &&
                   e.xproperty.atom == extents;
        },
        limit, [&] { return !m_windowManager.Running(); });
}

template <class Predicate, class GiveUp>
bool XSession::awaitEvent(Predicate matches, std::chrono::milliseconds limit, GiveUp giveUp) {
    bool matched = false;
    Poll(
        [&] {
            while (XPending(m_x) > 0) {
                XEvent event;
                XNextEvent(m_x, &event);
                if (matches(event))
                    return matched = true;
            }
            return giveUp();
        },
        limit);
    return matched;
}

void XSession::Settle() {
    XSync(m_x, False);
    waitForWindowManager(Patience);
    const std::optional<Window> window = anyProgramWindow();
    if (!window || !Running())
        return;
    // The program handles X events in order, so its answer to a ping sent
    // now (_NET_WM_PING, returned to the root) comes after it has handled
    // everything sent before.
    const Atom protocols = XInternAtom(m_x, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(m_x, "_NET_WM_PING", False);
    const long mark = 0x4c540000 + (++m_pings & 0xFFFF);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = *window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(ping);
    event.xclient.data.l[1] = mark;
    event.xclient.data.l[2] = static_cast<long>(*window);
    XSendEvent(m_x, *window, False, NoEventMask, &event);
    XFlush(m_x);
    // A program that ends meanwhile (Exit, say) never answers.
    awaitEvent(
        [&](const XEvent& reply) {
            return reply.type == ClientMessage && reply.xclient.message_type == protocols &&
                   static_cast<Atom>(reply.xclient.data.l[0]) == ping &&
                   reply.xclient.data.l[1] == mark;
        },
        Patience, [&] { return !Running(); });
}
