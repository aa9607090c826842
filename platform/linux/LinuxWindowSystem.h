// The window system of Linux desktops: X11, and Wayland with XWayland or without.
#pragma once

#include "platform/WindowSystem.h"

namespace vcl {

// X11 first wherever an X display is named (ChoosePlatforms), frames placed
// around what an X window manager does, Debian's font path, the icon drawn
// from its SVG, Qt's message box, and places told to screen readers in the
// screen's device pixels.
class LinuxWindowSystem : public WindowSystem {
public:
    QByteArray Platforms() const override;
    bool ShowsWindows(const QByteArray& platform) const override;
    QString NoDisplayMessage(const QString& program, const QByteArray& platforms) const override;
    void MoveFrame(QWidget& window, QPoint position, bool framed) const override;
    bool DefersResize(const QWidget& window) const override;
    void AllowExactSize(QWidget& window, QSize size) const override;
    QSize GrantedSize(const QWidget& window, QSize size) const override;
    QRect FrameArea(const QScreen& screen) const override;
    void FillUnpainted(QWidget& window, const QColor& colour) const override;
    FontFile DesignFontFile() const override;
    QIcon ApplicationIcon() const override;
    void ShowErrorBox(QWidget* owner, const QString& caption,
                      const BoxMessage& message) const override;
    QRect ToAccessible(const QRect& logical, const QScreen& screen) const override;
    QPoint FromAccessible(QPoint point, const QScreen& screen) const override;
};

} // namespace vcl
