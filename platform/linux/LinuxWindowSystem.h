// The window system of Linux desktops: X11, and Wayland with XWayland or without.
#pragma once

#include "platform/WindowSystem.h"

namespace vcl {

// X11 first wherever an X display is named (ChoosePlatforms), frames placed
// around what an X window manager does, Debian's font path, the icon drawn
// from its SVG, and Qt's message box.
class LinuxWindowSystem : public WindowSystem {
public:
    QByteArray Platforms() const override;
    QString NoDisplayMessage(const QString& program, const QByteArray& platforms) const override;
    void MoveFrame(QWidget& window, QPoint position, bool framed) const override;
    bool DefersResize(const QWidget& window) const override;
    void AllowExactSize(QWidget& window, QSize size) const override;
    QSize GrantedSize(const QWidget& window, QSize size) const override;
    QRect FrameArea(const QScreen& screen) const override;
    FontFile DesignFontFile() const override;
    QIcon ApplicationIcon() const override;
    void ShowErrorBox(QWidget* owner, const QString& caption,
                      const BoxMessage& message) const override;
};

} // namespace vcl
