// What Windows knows of the top-level windows of a Wine session: a console program run beside the
// program under test.
//
// Prints a line for each top-level window with a title, its fields separated
// by tabs:
//   title, class, visible 0|1, iconic 0|1, enabled 0|1,
//   frame x,y,width,height (the window's rectangle), client x,y,width,height
//   (on the screen), the owner's title, the foreground 0|1, and for a dialog
//   the texts of its static controls and of its buttons, joined by "|".
// Tabs, line ends and backslashes in texts are written \t, \n and \\.
//
// With --file PATH, what Explorer shows of a program instead, on one line:
//   "file", its FileVersion, ProductName, OriginalFilename and CompanyName
//   (US English, Unicode), and how many icons it holds.

#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring& text) {
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
    return out;
}

std::string Escaped(const std::wstring& text) {
    std::string out;
    for (const char c : Utf8(text)) {
        if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\\')
            out += "\\\\";
        else
            out += c;
    }
    return out;
}

std::wstring Text(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

std::string Rect(int x, int y, int width, int height) {
    return std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(width) + "," +
           std::to_string(height);
}

BOOL CALLBACK Describe(HWND window, LPARAM lines) {
    const std::wstring title = Text(window);
    if (title.empty())
        return TRUE;
    RECT frame = {};
    GetWindowRect(window, &frame);
    RECT client = {};
    GetClientRect(window, &client);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    const HWND owner = GetWindow(window, GW_OWNER);
    std::string line =
        Escaped(title) + "\t" + Escaped(ClassOf(window)) + "\t" +
        (IsWindowVisible(window) ? "1" : "0") + "\t" + (IsIconic(window) ? "1" : "0") + "\t" +
        (IsWindowEnabled(window) ? "1" : "0") + "\t" +
        Rect(frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top) + "\t" +
        Rect(origin.x, origin.y, client.right, client.bottom) + "\t" +
        (owner ? Escaped(Text(owner)) : "") + "\t" + (GetForegroundWindow() == window ? "1" : "0");
    std::string statics;
    std::string buttons;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const std::wstring kind = ClassOf(child);
        const LONG style = GetWindowLongW(child, GWL_STYLE);
        if (kind == L"Static" && (style & SS_TYPEMASK) != SS_ICON && !Text(child).empty())
            statics += (statics.empty() ? "" : "|") + Escaped(Text(child));
        else if (kind == L"Button" && IsWindowVisible(child))
            buttons += (buttons.empty() ? "" : "|") + Escaped(Text(child));
    }
    line += "\t" + statics + "\t" + buttons + "\n";
    reinterpret_cast<std::vector<std::string>*>(lines)->push_back(line);
    return TRUE;
}

std::string FileLine(const std::wstring& path) {
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    std::vector<char> info(size);
    std::string line = "file";
    const bool read = size && GetFileVersionInfoW(path.c_str(), 0, size, info.data());
    for (const wchar_t* name :
         {L"FileVersion", L"ProductName", L"OriginalFilename", L"CompanyName"}) {
        wchar_t* value = nullptr;
        UINT length = 0;
        const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
        line += "\t";
        if (read &&
            VerQueryValueW(info.data(), key.c_str(), reinterpret_cast<void**>(&value), &length) &&
            length)
            line += Escaped(std::wstring(value, length - 1));
    }
    const UINT icons = ExtractIconExW(path.c_str(), -1, nullptr, nullptr, 0);
    return line + "\t" + std::to_string(icons) + "\n";
}

} // namespace

int main() {
    std::vector<std::string> lines;
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (count == 3 && std::wstring(arguments[1]) == L"--file")
        lines.push_back(FileLine(arguments[2]));
    else
        EnumWindows(Describe, reinterpret_cast<LPARAM>(&lines));
    // Bytes as they are, whatever the console's code page.
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    for (const std::string& line : lines) {
        DWORD written = 0;
        WriteFile(out, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    }
    return 0;
}
