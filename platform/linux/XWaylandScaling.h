// Whether a Wayland compositor shows the windows of its X server enlarged, and so blurred.
#pragma once

#include <QByteArray>
#include <QSize>

#include <optional>
#include <vector>

namespace vcl {

// A Wayland output as the compositor announces it: its current mode in
// device pixels and its scale.
struct WaylandOutput {
    QSize Mode;
    int Scale = 1;
};

// Whether a compositor with these outputs enlarges an X server's windows
// whose root window has this size. One that scales its outputs and gives
// XWayland their logical size (weston, KWin, GNOME's mutter with
// fractional scaling) shows a window drawn for one device pixel a logical
// pixel on several, filtered; one that gives XWayland the outputs' device
// pixels (mutter's whole-number scaling) shows X windows at their own
// resolution.
bool EnlargesXWindows(const std::vector<WaylandOutput>& outputs, QSize xRoot);

// The outputs of the Wayland display named (empty: the client library's
// default), and the root window's size of the X display named; nothing
// when either cannot be reached, or the Wayland client library is not
// installed, where Qt could not show windows on Wayland anyway.
std::optional<std::vector<WaylandOutput>> WaylandOutputs(const QByteArray& display);
std::optional<QSize> XRootSize(const QByteArray& display);

} // namespace vcl
