// The Windows program of scripts/package windows under Wine, on an Xvfb display with openbox:
// from its zip, unpacked into a folder of its own, beside the program built here, and from its
// installer, installed, upgraded and removed without a question.
//
// Each test has a Wine prefix of its own, a copy of one made once.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "tests/e2e/DrawCases.h"
#include "tests/e2e/Paths.h"
#include "tests/e2e/ProgramWindows.h"

namespace {

namespace fs = std::filesystem;
using namespace draw_cases;
using WindowManager = XSession::WindowManager;

// Runs a command to its end; its exit status (-1 when a signal ended it)
// and what it wrote.
struct Ran {
    int status = -1;
    std::string output;
};
Ran RunToEnd(const std::vector<std::string>& command, const EnvironmentChanges& environment = {}) {
    char pattern[] = "/tmp/lt-e2e-run-XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd >= 0)
        close(fd);
    const pid_t pid = Spawn(command, environment, pattern);
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream file(pattern);
    std::ostringstream text;
    text << file.rdbuf();
    std::remove(pattern);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

// The one file in folder whose name ends so.
fs::path FileEndingIn(const fs::path& folder, const std::string& ending) {
    std::vector<fs::path> found;
    if (fs::is_directory(folder)) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name.size() > ending.size() &&
                name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
                found.push_back(entry.path());
        }
    }
    return found.size() == 1 ? found.front() : fs::path();
}

// A path of this machine as a Windows program names it: Z: is the root.
std::string WindowsPath(const fs::path& path) {
    std::string text = "Z:" + fs::absolute(path).string();
    for (char& c : text)
        if (c == '/')
            c = '\\';
    return text;
}

// What Windows knows of a top-level window (windows/WindowProbe.cpp).
struct WindowsWindow {
    std::string title, kind;
    bool visible = false, iconic = false, enabled = false;
    int frame[4] = {};  // x, y, width, height
    int client[4] = {}; // on the screen
    std::string owner;
    bool foreground = false;
    std::string texts, buttons;
};

std::vector<std::string> Split(const std::string& line, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(line);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    if (!line.empty() && line.back() == separator)
        parts.emplace_back();
    return parts;
}

// Left-to-right mark and the isolates, which the box's sentence carries
// around what it quotes, in UTF-8.
std::string WithoutMarks(std::string text) {
    for (const char* mark : {"\u200E", "\u2068", "\u2069"}) {
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark))
            text.erase(at, std::string(mark).size());
    }
    return text;
}

// A Wine prefix of the test's own, copied from the template, and the
// Windows programs run in it on the test's display.
class WineSession {
public:
    explicit WineSession(XSession& x) : m_x(x) {
        char pattern[] = "/tmp/lt-wine-XXXXXX";
        if (mkdtemp(pattern))
            m_root = pattern;
        m_prefix = m_root / "prefix";
        m_made =
            !m_root.empty() && RunToEnd({"cp", "-a", WineTemplate, m_prefix.string()}).status == 0;
    }
    ~WineSession() {
        // The prefix's own wineserver, with whatever it still runs.
        RunToEnd({"wineserver", "-k"}, {"WINEPREFIX=" + m_prefix.string()});
        if (!m_root.empty())
            fs::remove_all(m_root);
    }
    WineSession(const WineSession&) = delete;
    WineSession& operator=(const WineSession&) = delete;

    bool Made() const { return m_made; }
    const fs::path& Root() const { return m_root; }
    fs::path DriveC() const { return m_prefix / "drive_c"; }

    // The command line that runs a Windows program in this prefix.
    std::vector<std::string> Command(const std::vector<std::string>& program) const {
        std::vector<std::string> command{WineRunPath, m_prefix.string()};
        command.insert(command.end(), program.begin(), program.end());
        return command;
    }
    Ran Execute(const std::vector<std::string>& program) const {
        return RunToEnd(Command(program), {"DISPLAY=" + m_x.DisplayName()});
    }

    // The top-level windows with titles, as Windows has them now.
    std::vector<WindowsWindow> Windows() const {
        std::vector<WindowsWindow> windows;
        std::istringstream lines(Execute({WindowProbePath}).output);
        std::string line;
        while (std::getline(lines, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            const auto f = Split(line, '\t');
            if (f.size() != 11)
                continue;
            WindowsWindow w;
            w.title = f[0];
            w.kind = f[1];
            w.visible = f[2] == "1";
            w.iconic = f[3] == "1";
            w.enabled = f[4] == "1";
            std::sscanf(f[5].c_str(), "%d,%d,%d,%d", &w.frame[0], &w.frame[1], &w.frame[2],
                        &w.frame[3]);
            std::sscanf(f[6].c_str(), "%d,%d,%d,%d", &w.client[0], &w.client[1], &w.client[2],
                        &w.client[3]);
            w.owner = f[7];
            w.foreground = f[8] == "1";
            w.texts = f[9];
            w.buttons = f[10];
            windows.push_back(w);
        }
        return windows;
    }
    std::optional<WindowsWindow> Find(const std::string& title) const {
        for (const WindowsWindow& w : Windows())
            if (w.title == title)
                return w;
        return std::nullopt;
    }

private:
    XSession& m_x;
    fs::path m_root;
    fs::path m_prefix;
    bool m_made = false;
};

class WindowsProgram : public testing::Test {
protected:
    WindowsProgram() : WindowsProgram(XSession::ScreenSize{}) {}
    // On a screen of this size.
    explicit WindowsProgram(XSession::ScreenSize screen) : w(WindowManager::Openbox, screen) {}

    void SetUp() override {
        const fs::path packages = WindowsPackagesDir;
        zip = FileEndingIn(packages, "-win64.zip");
        msi = FileEndingIn(packages, "-win64.msi");
        ASSERT_FALSE(zip.empty()) << "no zip in " << packages;
        ASSERT_FALSE(msi.empty()) << "no MSI in " << packages;
        ASSERT_TRUE(wine.Made()) << "no copy of the Wine prefix " << WineTemplate;
    }

    // Unpacks the zip into a folder whose name has a space and a letter
    // beyond ASCII, as a download folder or a stick may; the program's path.
    std::string Unpack() {
        const fs::path folder = wine.Root() / "Downloads für Schule";
        fs::create_directories(folder);
        const Ran unzip = RunToEnd({"unzip", "-q", zip.string(), "-d", folder.string()});
        EXPECT_EQ(unzip.status, 0) << unzip.output;
        return (folder / zip.stem() / "linear-transform.exe").string();
    }

    bool Start(const std::string& program) {
        if (!w.StartCommand(wine.Command({program})))
            return false;
        return true;
    }

    // The box's sentence without its marks, after checking the box is the
    // native one over the control panel.
    std::string ReadBox(std::string& failure) {
        std::optional<WindowsWindow> box;
        w.Eventually([&] { return (box = wine.Find("linear-transform")) && box->visible; });
        if (!box) {
            failure = "Windows knows no window \"linear-transform\"";
            return {};
        }
        if (box->kind != "#32770" || box->owner != "Control panel" || box->buttons != "OK")
            failure = "not the native message box over the panel with OK alone: " + box->kind +
                      ", owner \"" + box->owner + "\", buttons \"" + box->buttons + "\"";
        return WithoutMarks(box->texts);
    }

    ProgramWindows w;
    WineSession wine{w.x};
    fs::path zip;
    fs::path msi;
};

TEST_F(WindowsProgram, FromItsZipDrawsEveryCaseAsTheLinuxBuildAndEndsWithExit) {
    const std::string program = Unpack();
    auto here = std::async(std::launch::async, [] {
        ProgramWindows built;
        if (!built.Start())
            return Recording{{}, "it did not start:\n" + built.x.Output()};
        return DrawCases(built);
    });
    Recording there;
    if (Start(program)) {
        there = DrawCases(w, [&](ProgramWindows&, Window, Drawn& drawn) {
            std::string failure;
            drawn.boxText = ReadBox(failure);
            return failure;
        });
    } else {
        there.failure = "it did not start:\n" + w.x.Output() + w.x.Describe();
    }
    const Recording reference = here.get();
    EXPECT_EQ(reference.failure, "") << "the program built here";
    EXPECT_EQ(there.failure, "") << program << " under Wine";

    for (std::size_t i = 0; i < std::min(reference.drawn.size(), there.drawn.size()); ++i) {
        const Case& c = Cases[i];
        const std::string plot = Difference(reference.drawn[i].plot, there.drawn[i].plot, 500);
        EXPECT_EQ(plot, "") << c.name << ": the plot";
        if (!plot.empty()) {
            WritePpm("windows-" + std::to_string(i) + "-linux.ppm", reference.drawn[i].plot, 500);
            WritePpm("windows-" + std::to_string(i) + "-windows.ppm", there.drawn[i].plot, 500);
        }
        EXPECT_EQ(there.drawn[i].boxText, c.error ? c.error : "") << c.name << ": the box";
    }
}

TEST_F(WindowsProgram, TellsExplorerItsNameVersionAndIcon) {
    const std::string program = Unpack();
    const Ran probe = wine.Execute({WindowProbePath, "--file", program});
    auto line = probe.output.substr(0, probe.output.find('\n'));
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    const auto fields = Split(line, '\t');
    ASSERT_EQ(fields.size(), 6u) << probe.output;
    // The version the zip is named by: the Debian package's, whose upstream
    // part the build's own version must be.
    const std::string name = zip.stem().string(); // linear-transform-VERSION-win64
    const std::string version = name.substr(17, name.size() - 17 - 6);
    EXPECT_EQ(fields[1], version.substr(0, version.find('-')));
    EXPECT_EQ(fields[2], "Linear Transform");
    EXPECT_EQ(fields[3], "linear-transform.exe");
    EXPECT_EQ(fields[4], "The Linear Transform developers");
    EXPECT_EQ(fields[5], "1") << "icons in the program";
}

TEST_F(WindowsProgram, StandsWhereDesignedMinimisesAsOneAndHidesThePanelOnClose) {
    ASSERT_TRUE(Start(Unpack())) << w.x.Output() << w.x.Describe();
    std::optional<WindowsWindow> plot, panel;
    ASSERT_TRUE(w.Eventually([&] {
        plot = wine.Find("Linear Transform");
        panel = wine.Find("Control panel");
        return plot && panel && plot->visible && panel->visible && panel->foreground;
    })) << "the panel is not the active window";
    // The frames' visible edges where designed, the title bars at the top:
    // Windows 10 puts an invisible resize border beside and below a frame,
    // which the window's rectangle holds.
    EXPECT_EQ(plot->client[0], 400);
    EXPECT_EQ(plot->frame[1], 40);
    EXPECT_EQ(plot->client[2], 500);
    EXPECT_EQ(plot->client[3], 500);
    EXPECT_EQ(panel->client[0], 78);
    EXPECT_EQ(panel->frame[1], 105);
    EXPECT_EQ(panel->client[2], 315 - 8);
    EXPECT_EQ(panel->client[3], 225 - 27);
    EXPECT_EQ(panel->owner, "");
    // What the X server shows is the client area Windows has.
    const auto g = w.x.GeometryOf(w.plot);
    EXPECT_EQ(g.x, plot->client[0]);
    EXPECT_EQ(g.y, plot->client[1]);
    EXPECT_EQ(g.width, 500);
    EXPECT_EQ(g.height, 500);
    EXPECT_TRUE(w.PlotIsWhite());

    // Minimising the plot minimises the application; restoring restores it.
    w.x.Iconify(w.plot);
    EXPECT_TRUE(w.Eventually([&] {
        plot = wine.Find("Linear Transform");
        panel = wine.Find("Control panel");
        return plot && panel && plot->iconic && panel->iconic;
    })) << "the panel stayed";
    w.x.Map(w.plot);
    EXPECT_TRUE(w.Eventually([&] {
        plot = wine.Find("Linear Transform");
        panel = wine.Find("Control panel");
        return plot && panel && !plot->iconic && !panel->iconic && panel->visible;
    })) << "the panel was not restored";

    // Closing the panel only hides it; closing the plot ends the program.
    w.x.Close(w.panel);
    // Qt hides it, and lets its native window go with its title.
    EXPECT_TRUE(w.Eventually([&] {
        panel = wine.Find("Control panel");
        return !panel || !panel->visible;
    }));
    EXPECT_FALSE(w.x.Shows("Control panel"));
    EXPECT_TRUE(w.x.Running());
    ASSERT_TRUE(w.x.Shows("Linear Transform"));
    w.x.Close(w.plot);
    EXPECT_EQ(w.x.WaitForExit(Patience), 0);
}

TEST_F(WindowsProgram, QuotesMalformedTextAsTypedAndGivesItsFieldTheFocus) {
    ASSERT_TRUE(Start(Unpack())) << w.x.Output() << w.x.Describe();
    Retype(w, {{"T21", "<b>1&2</b>"}});
    w.PressDraw();
    ASSERT_TRUE(w.x.FindWindow("linear-transform")) << w.x.Describe();
    std::string failure;
    EXPECT_EQ(ReadBox(failure), "M2,1: '<b>1&2</b>' is not a valid number.");
    EXPECT_EQ(failure, "");
    w.x.Key("Return");
    ASSERT_TRUE(w.x.WaitUntilGone("linear-transform"));
    // The field at fault has the focus with its text selected: what is typed
    // now replaces it, and Draw shears the triangle.
    RunToEnd({"xdotool", "type", "--delay", "5", "0.5"}, {"DISPLAY=" + w.x.DisplayName()});
    w.x.Settle();
    // Another point of Draw than the first press: xdotool's mousemove --sync
    // to where the pointer already is waits for a move that does not come.
    w.ClickPanel(13 + 20, 7 + 10);
    EXPECT_FALSE(w.x.Shows("linear-transform"));
    // Corner A, (-20, -10), goes to (-25, -10).
    EXPECT_TRUE(w.PlotShows(146, 292, Lime));
    w.PressExit();
    EXPECT_EQ(w.x.WaitForExit(Patience), 0);
}

// The plot of a window once it shows a drawing at this size and two
// captures in a row agree.
Image SettledDrawing(ProgramWindows& w, Window plot, int size) {
    Image last, now;
    w.Eventually([&] {
        now = w.x.Capture(plot);
        const bool same =
            now.size() == std::size_t(size) * size && !ProgramWindows::AllWhite(now) && now == last;
        last = now;
        return same;
    });
    return now;
}

class ScaledWindowsProgram : public WindowsProgram {
protected:
    // A screen that holds both windows at 150 %.
    ScaledWindowsProgram() : WindowsProgram(XSession::ScreenSize{1920, 1200}) {}
};

TEST_F(ScaledWindowsProgram, At150PercentDrawsAsTheLinuxBuildAtThatRatio) {
    const std::string program = Unpack();
    // 144 dots per inch: Windows' 150 %, which Qt takes per monitor.
    const Ran dpi = wine.Execute({"reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels",
                                  "/t", "REG_DWORD", "/d", "144", "/f"});
    ASSERT_EQ(dpi.status, 0) << dpi.output;
    auto here = std::async(std::launch::async, [] {
        ProgramWindows built(WindowManager::Openbox, XSession::ScreenSize{1920, 1200});
        if (!built.Start({}, {"QT_SCALE_FACTOR=1.5"}))
            return Image{};
        // Draw has the focus as the program starts.
        built.x.Key("space");
        return SettledDrawing(built, built.plot, 750);
    });
    ASSERT_TRUE(Start(program)) << w.x.Output() << w.x.Describe();
    const auto plot = wine.Find("Linear Transform");
    ASSERT_TRUE(plot);
    EXPECT_EQ(plot->client[2], 750);
    EXPECT_EQ(plot->client[3], 750);
    EXPECT_EQ(plot->client[0], 600);
    EXPECT_EQ(plot->frame[1], 60);
    w.x.Key("space");
    const Image there = SettledDrawing(w, w.plot, 750);
    const Image reference = here.get();
    ASSERT_EQ(reference.size(), 750u * 750u) << "the program built here drew nothing at 1.5";
    const std::string difference = Difference(reference, there, 750);
    EXPECT_EQ(difference, "");
    if (!difference.empty()) {
        WritePpm("windows-scaled-linux.ppm", reference, 750);
        WritePpm("windows-scaled-windows.ppm", there, 750);
    }
}

// The files of a folder and its subfolders, by their paths in it.
std::set<std::string> FilesIn(const fs::path& folder) {
    std::set<std::string> files;
    if (fs::is_directory(folder)) {
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file())
                files.insert(fs::relative(entry.path(), folder).string());
    }
    return files;
}

TEST_F(WindowsProgram, ItsInstallerInstallsUpgradesAndRemovesEveryFileWithoutAQuestion) {
    const fs::path installed = wine.DriveC() / "Program Files/Linear Transform";
    // Windows puts a per-machine entry into the Start menu of all users;
    // Wine's installer puts it into the installing user's.
    const fs::path menu = "Microsoft/Windows/Start Menu/Programs/Linear Transform.lnk";
    const auto hasEntry = [&] {
        return fs::exists(wine.DriveC() / "ProgramData" / menu) ||
               fs::exists(wine.DriveC() / "users/root/AppData/Roaming" / menu);
    };
    const std::string uninstall = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
    const auto entries = [&] { return wine.Execute({"reg", "query", uninstall, "/s"}).output; };

    const Ran install = wine.Execute({"msiexec", "/i", WindowsPath(msi), "/qn"});
    ASSERT_EQ(install.status, 0) << install.output;
    // Every file of the zip, in Program Files, and the Start menu's entry.
    const fs::path unpacked = fs::path(Unpack()).parent_path();
    const std::set<std::string> files = FilesIn(unpacked);
    EXPECT_EQ(FilesIn(installed), files);
    EXPECT_TRUE(hasEntry());
    // The entry starts the program and shows its icon.
    const Ran shortcuts = RunToEnd({"msiinfo", "export", msi.string(), "Shortcut"});
    EXPECT_NE(shortcuts.output.find("ProgramMenuFolder\tLinear Transform\tc_start_menu\t"
                                    "[INSTALLDIR]linear-transform.exe"),
              std::string::npos)
        << shortcuts.output;
    EXPECT_NE(shortcuts.output.find("linear_transform.ico"), std::string::npos);
    const std::string listed = entries();
    EXPECT_NE(listed.find("DisplayName    REG_SZ    Linear Transform"), std::string::npos)
        << listed;

    // The installed program runs.
    ASSERT_TRUE(Start("C:\\Program Files\\Linear Transform\\linear-transform.exe"))
        << w.x.Output() << w.x.Describe();
    w.PressExit();
    EXPECT_EQ(w.x.WaitForExit(Patience), 0);

    // A later version takes the earlier one's place.
    const fs::path later = wine.Root() / "later.msi";
    const Ran made =
        RunToEnd({"python3", MakeMsiPath, unpacked.string(), "99.1.2",
                  (zip.parent_path() / "windows/linear-transform.ico").string(), later.string()});
    ASSERT_EQ(made.status, 0) << made.output;
    const Ran upgrade = wine.Execute({"msiexec", "/i", WindowsPath(later), "/qn"});
    ASSERT_EQ(upgrade.status, 0) << upgrade.output;
    EXPECT_EQ(FilesIn(installed), files);
    const std::string upgraded = entries();
    const std::string product = "DisplayName    REG_SZ    Linear Transform";
    std::size_t products = 0;
    for (auto at = upgraded.find(product); at != std::string::npos;
         at = upgraded.find(product, at + 1))
        ++products;
    EXPECT_EQ(products, 1u) << upgraded;
    EXPECT_NE(upgraded.find("99.1.2"), std::string::npos) << upgraded;

    // Removing it leaves nothing of it.
    const Ran removal = wine.Execute({"msiexec", "/x", WindowsPath(later), "/qn"});
    ASSERT_EQ(removal.status, 0) << removal.output;
    EXPECT_FALSE(fs::exists(installed));
    EXPECT_FALSE(hasEntry());
    const std::string left = entries();
    EXPECT_EQ(left.find("Linear Transform"), std::string::npos) << left;
    EXPECT_NE(wine.Execute({"reg", "query", "HKLM\\Software\\Linear Transform"}).status, 0);
}

} // namespace
