// The window system of Windows: Qt's windows platform, the native message box, the font beside the
// program.
#pragma once

#include "platform/WindowSystem.h"

namespace vcl {

// Qt's "windows" platform with its FreeType engine, which draws DejaVu Sans
// as on Linux; frames placed where Windows puts them, which it knows from
// the start; the font file beside the executable; the icon from the PNG
// images it embeds; and the native message box with the stop icon.
class WindowsWindowSystem : public WindowSystem {
public:
    // The platform plugin's options: FreeType draws the text, as on Linux.
    static constexpr const char* DefaultPlatform = "windows:fontengine=freetype";
    // The design font's file, beside the executable.
    static constexpr const char* FontFileName = "DejaVuSans.ttf";

    QByteArray Platforms() const override;
    // Windows' own platforms, which draw on its desktop.
    bool ShowsWindows(const QByteArray& platform) const override;
    QString NoDisplayMessage(const QString& program, const QByteArray& platforms) const override;
    void MoveFrame(QWidget& window, QPoint position, bool framed) const override;
    bool DefersResize(const QWidget& window) const override;
    void AllowExactSize(QWidget& window, QSize size) const override;
    QSize GrantedSize(const QWidget& window, QSize size) const override;
    QRect FrameArea(const QScreen& screen) const override;
    FontFile DesignFontFile() const override;
    QIcon ApplicationIcon() const override;
    // MessageBoxW with the stop icon and OK, owned by owner's window or,
    // without one, by the thread's active window, which it disables until
    // OK; the text as PlainBoxText gives it, which a message box never
    // reads as markup or mnemonics.
    void ShowErrorBox(QWidget* owner, const QString& caption,
                      const BoxMessage& message) const override;
    // Qt's UI Automation bridge scales places to the screen itself.
    QRect ToAccessible(const QRect& logical, const QScreen& screen) const override;
    QPoint FromAccessible(QPoint point, const QScreen& screen) const override;
};

} // namespace vcl
