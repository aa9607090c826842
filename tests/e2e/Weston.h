// A weston Wayland session of the test's own, with XWayland.
#pragma once

#include "tests/e2e/Compositors.h"
#include "tests/e2e/Program.h"

// A headless weston compositor of the test's own, with its own runtime
// directory and socket; with XWayland when asked, which weston starts on the
// first X client. Its headless output is 1024 × 640 unless told otherwise.
class Weston : public WaylandCompositor {
public:
    explicit Weston(bool xwayland, Output output = {1024, 640, 1});
    ~Weston() override;
    Weston(const Weston&) = delete;
    Weston& operator=(const Weston&) = delete;

private:
    Program m_compositor;
};
