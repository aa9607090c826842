// The window system of Windows under Wine: Qt's platform, frames, the font beside the program,
// the icon and the native message box.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QFontInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include <windows.h>

#include "platform/Application.h"
#include "platform/Fonts.h"
#include "platform/PlainText.h"
#include "platform/windows/WindowsWindowSystem.h"
#include "tests/support/Patience.h"

namespace {

using vcl::WindowsWindowSystem;

HWND Handle(const QWidget& window) {
    return reinterpret_cast<HWND>(window.windowHandle()->winId());
}

std::wstring WindowText(HWND window) {
    wchar_t text[1024] = {};
    GetWindowTextW(window, text, 1024);
    return text;
}

// A shown top-level window, active once Windows has made it so.
class ShownWindow : public QWidget {
public:
    ShownWindow() {
        setWindowTitle(QStringLiteral("owner"));
        resize(300, 200);
        show();
        activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(this, PatienceMs));
        // Qt hears of the activation before the thread's active window is
        // this one.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return GetActiveWindow() == Handle(*this); }, PatienceMs));
    }
};

// What the message box showed, read from another thread while it was up, and
// how it was closed.
struct SeenBox {
    std::wstring Caption;
    std::wstring Text;
    HWND Owner = nullptr;
    bool OwnerEnabled = true;
    bool StopIcon = false;
    int Buttons = 0;
    std::wstring ButtonText;
};

// Waits for the thread's message box, reads it and presses OK.
std::optional<SeenBox> ReadAndClose(DWORD thread) {
    const auto end = std::chrono::steady_clock::now() + Patience;
    HWND box = nullptr;
    while (!box && std::chrono::steady_clock::now() < end) {
        EnumThreadWindows(
            thread,
            [](HWND window, LPARAM found) {
                wchar_t name[64] = {};
                GetClassNameW(window, name, 64);
                if (std::wstring(name) == L"#32770" && IsWindowVisible(window)) {
                    *reinterpret_cast<HWND*>(found) = window;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&box));
        if (!box)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!box)
        return std::nullopt;
    SeenBox seen;
    seen.Caption = WindowText(box);
    seen.Owner = GetWindow(box, GW_OWNER);
    seen.OwnerEnabled = seen.Owner && IsWindowEnabled(seen.Owner);
    // The stop icon is the system's shared one, the same handle in this process.
    const HICON stop = LoadIconW(nullptr, IDI_HAND);
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[64] = {};
        GetClassNameW(child, name, 64);
        const std::wstring kind = name;
        const LONG style = GetWindowLongW(child, GWL_STYLE);
        if (kind == L"Static" && (style & SS_TYPEMASK) == SS_ICON) {
            seen.StopIcon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0)) == stop;
        } else if (kind == L"Static") {
            seen.Text = WindowText(child);
        } else if (kind == L"Button" && IsWindowVisible(child)) {
            ++seen.Buttons;
            seen.ButtonText = WindowText(child);
        }
    }
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    return seen;
}

// Shows the error box from the test's thread, as the program does, while
// another reads it and presses OK.
std::optional<SeenBox> ShowAndRead(QWidget* owner, const vcl::BoxMessage& message) {
    const DWORD thread = GetCurrentThreadId();
    std::optional<SeenBox> seen;
    std::thread reader([&] { seen = ReadAndClose(thread); });
    vcl::TheWindowSystem().ShowErrorBox(owner, QStringLiteral("linear-transform"), message);
    reader.join();
    return seen;
}

TEST(WindowsSystem, StartsQtsWindowsPlatformWithItsFreeTypeEngineUnlessTheUserChoseOne) {
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("windows"));
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    qunsetenv("QT_QPA_PLATFORM");
    EXPECT_EQ(vcl::TheWindowSystem().Platforms(), QByteArray("windows:fontengine=freetype"));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    EXPECT_EQ(vcl::TheWindowSystem().Platforms(), QByteArray("offscreen"));
    qputenv("QT_QPA_PLATFORM", chosen);
    EXPECT_EQ(vcl::TheWindowSystem().NoDisplayMessage(QStringLiteral("linear-transform.exe"),
                                                      "windows:fontengine=freetype"),
              QStringLiteral("linear-transform.exe: cannot show its windows on Qt's platform "
                             "\"windows\" (platforms\\qwindows.dll beside it)."));
}

TEST(WindowsSystem, TheTitleOfAWindowsExecutableIsItsNameCutAtTheFirstDot) {
    EXPECT_EQ(vcl::TApplication::TitleFromPath(
                  QStringLiteral("C:\\Program Files\\Linear Transform\\linear-transform.exe")),
              QStringLiteral("linear-transform"));
    EXPECT_EQ(vcl::TApplication::TitleFromPath(QStringLiteral("E:\\Tools\\LINEAR-TRANSFORM.EXE")),
              QStringLiteral("Linear-transform"));
    EXPECT_EQ(vcl::Application->Title(), QStringLiteral("windows_system_tests"));
}

TEST(WindowsSystem, TheDesignFontIsTheFileBesideTheProgram) {
    const auto file = vcl::TheWindowSystem().DesignFontFile();
    EXPECT_EQ(QFileInfo(file.Path).fileName(), QStringLiteral("DejaVuSans.ttf"));
    EXPECT_EQ(QFileInfo(file.Path).absolutePath(), QCoreApplication::applicationDirPath());
    const QFont font = vcl::DesignFont(vcl::CanvasFontPixels);
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(QFontInfo(font).pixelSize(), vcl::CanvasFontPixels);
}

TEST(WindowsSystem, EveryWindowCarriesTheIconOfTheEmbeddedImages) {
    const QIcon icon = QApplication::windowIcon();
    for (const int size : {16, 24, 32, 48, 64, 256})
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
    const QImage image = icon.pixmap(64).toImage();
    // The red x axis across the middle, and a transparent corner, as the
    // SVG draws them on Linux.
    EXPECT_EQ(image.pixelColor(50, 31), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
}

TEST(WindowsSystem, AFrameStandsWhereItIsAskedToAndEverySizeIsGranted) {
    QWidget window;
    window.setWindowTitle(QStringLiteral("placed"));
    window.resize(500, 500);
    vcl::TheWindowSystem().MoveFrame(window, {400, 40}, false);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, PatienceMs));
    // Qt's frame is what the user sees of it: on Windows 10 and later the
    // window's rectangle holds an invisible resize border at the sides too.
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(400, 40));
    RECT frame = {};
    GetWindowRect(Handle(window), &frame);
    EXPECT_EQ(frame.top, 40);
    EXPECT_LE(frame.left, 400);
    EXPECT_GE(frame.left, 400 - 16);
    POINT origin = {0, 0};
    ClientToScreen(Handle(window), &origin);
    EXPECT_EQ(QPoint(origin.x, origin.y), window.geometry().topLeft());
    RECT client = {};
    GetClientRect(Handle(window), &client);
    EXPECT_EQ(client.right - client.left, 500);
    EXPECT_EQ(client.bottom - client.top, 500);

    // Once shown, too.
    vcl::TheWindowSystem().MoveFrame(window, {120, 90}, true);
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(120, 90));
    GetWindowRect(Handle(window), &frame);
    EXPECT_EQ(frame.top, 90);
    EXPECT_FALSE(vcl::TheWindowSystem().DefersResize(window));
    EXPECT_EQ(vcl::TheWindowSystem().GrantedSize(window, {437, 299}), QSize(437, 299));
    const QScreen& screen = *window.screen();
    EXPECT_EQ(vcl::TheWindowSystem().FrameArea(screen), screen.availableGeometry());
}

TEST(WindowsSystem, TheErrorBoxIsTheNativeStopBoxOverItsOwnerWithThePlainText) {
    ShownWindow owner;
    vcl::BoxMessage message;
    message.Before = QStringLiteral("M21: '");
    message.Quoted = QStringLiteral("<b>1&2</b>\\t");
    message.After = QStringLiteral("' is not a valid number.");
    const auto seen = ShowAndRead(&owner, message);
    ASSERT_TRUE(seen) << "no message box appeared";
    EXPECT_EQ(seen->Caption, L"linear-transform");
    EXPECT_EQ(seen->Owner, Handle(owner));
    // Modal: the owner takes no input while the box is up, and again after.
    EXPECT_FALSE(seen->OwnerEnabled);
    EXPECT_TRUE(IsWindowEnabled(Handle(owner)));
    EXPECT_TRUE(seen->StopIcon);
    EXPECT_EQ(seen->Buttons, 1);
    EXPECT_EQ(seen->ButtonText, L"OK");
    // Markup and ampersands as typed, between the marks that keep the
    // sentence left to right.
    EXPECT_EQ(QString::fromStdWString(seen->Text), vcl::PlainBoxText(message).Text);
    EXPECT_TRUE(QString::fromStdWString(seen->Text).contains(QStringLiteral("<b>1&2</b>")));
}

TEST(WindowsSystem, WithoutAnOwnerTheBoxBelongsToTheActiveWindow) {
    ShownWindow active;
    vcl::BoxMessage message;
    message.Before = QStringLiteral("Floating point overflow.");
    const auto seen = ShowAndRead(nullptr, message);
    ASSERT_TRUE(seen) << "no message box appeared";
    EXPECT_EQ(seen->Owner, Handle(active));
    EXPECT_EQ(seen->Text, L"\u200EFloating point overflow.");
}

} // namespace
