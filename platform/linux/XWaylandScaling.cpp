/*
 * Asks the Wayland compositor for its outputs and the X server for its root size, over short-lived
 * connections of its own, and compares the two. WaylandOutputs loads the client library, binds
 * each output the registry announces and collects modes and scales in a Probe through listener
 * callbacks. Those callbacks run inside roundtrip, on the calling thread, so the Probe can live on
 * the stack.
 */
#include "platform/linux/XWaylandScaling.h"

#include <algorithm>
#include <cstdint>
#include <dlfcn.h>
#include <type_traits>

#include <xcb/xcb.h>

namespace vcl {

// One 3840x2160 output at scale 2 has 8294400 device pixels: a 1920x1080 root holds 2073600,
// fewer, so the answer is true, while a 3840x2160 root gives false. With no outputs the scale
// stays 1 and the answer is false.
bool EnlargesXWindows(const std::vector<WaylandOutput>& outputs, QSize xRoot) {
    std::int64_t devicePixels = 0;
    int scale = 1;
    for (const WaylandOutput& output : outputs) {
        devicePixels += std::int64_t{output.Mode.width()} * output.Mode.height();
        scale = std::max(scale, output.Scale);
    }
    // However the outputs are arranged, a root window holding all their
    // device pixels is at least as large as they are together.
    return scale > 1 && std::int64_t{xRoot.width()} * xRoot.height() < devicePixels;
}

namespace {

// The Wayland client library, opened at run time: the program needs it only
// to ask this, and Qt's Wayland platform brings it where it is used. The few
// calls its protocol header makes inline are made here the same way, with
// the opcodes of wayland.xml.
struct wl_display;
struct wl_proxy;
// Declares just the leading members of the library's structure. It is used here only through
// pointers into the library, never created or copied, so the members left out do not matter.
struct wl_interface {
    const char* name;
    int version;
};

class WaylandClient {
public:
    // The chain stops at the first symbol not found and leaves the later pointers null, so Usable
    // has to be asked before calling through them.
    WaylandClient() : m_library(dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_LOCAL)) {
        if (!m_library)
            return;
        const auto find = [&](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
                dlsym(m_library, name));
            return function != nullptr;
        };
        m_usable =
            find(connect, "wl_display_connect") && find(disconnect, "wl_display_disconnect") &&
            find(roundtrip, "wl_display_roundtrip") &&
            find(marshalConstructor, "wl_proxy_marshal_constructor") &&
            find(marshalConstructorVersioned, "wl_proxy_marshal_constructor_versioned") &&
            find(addListener, "wl_proxy_add_listener") && find(destroy, "wl_proxy_destroy") &&
            (registryInterface =
                 static_cast<const wl_interface*>(dlsym(m_library, "wl_registry_interface"))) &&
            (outputInterface =
                 static_cast<const wl_interface*>(dlsym(m_library, "wl_output_interface")));
    }
    ~WaylandClient() {
        if (m_library)
            dlclose(m_library);
    }
    // A copy would close the same library handle a second time.
    WaylandClient(const WaylandClient&) = delete;
    WaylandClient& operator=(const WaylandClient&) = delete;

    bool Usable() const { return m_usable; }

    wl_display* (*connect)(const char*) = nullptr;
    void (*disconnect)(wl_display*) = nullptr;
    int (*roundtrip)(wl_display*) = nullptr;
    wl_proxy* (*marshalConstructor)(wl_proxy*, std::uint32_t, const wl_interface*, ...) = nullptr;
    wl_proxy* (*marshalConstructorVersioned)(wl_proxy*, std::uint32_t, const wl_interface*,
                                             std::uint32_t, ...) = nullptr;
    int (*addListener)(wl_proxy*, void (**)(void), void*) = nullptr;
    void (*destroy)(wl_proxy*) = nullptr;
    const wl_interface* registryInterface = nullptr;
    const wl_interface* outputInterface = nullptr;

private:
    void* m_library;
    bool m_usable = false;
};

// What the registry and the outputs tell, gathered as their events come.
struct Probe {
    WaylandClient* Client;
    // Proxies[0] is the registry and Proxies[i] the output whose values are in Outputs[i - 1], so
    // an output is added to both or to neither.
    std::vector<wl_proxy*> Proxies;
    std::vector<WaylandOutput> Outputs;
};

// wl_registry's events: global, global_remove.
struct RegistryListener {
    void (*Global)(void*, wl_proxy*, std::uint32_t, const char*, std::uint32_t);
    void (*GlobalRemove)(void*, wl_proxy*, std::uint32_t);
};

// wl_output's events up to version 2: geometry, mode, done, scale.
struct OutputListener {
    // The library picks the member by the event's number, so order and signatures must follow the
    // protocol.
    void (*Geometry)(void*, wl_proxy*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                     std::int32_t, const char*, const char*, std::int32_t);
    void (*Mode)(void*, wl_proxy*, std::uint32_t, std::int32_t, std::int32_t, std::int32_t);
    void (*Done)(void*, wl_proxy*);
    void (*Scale)(void*, wl_proxy*, std::int32_t);
};

constexpr std::uint32_t DisplayGetRegistry = 1;
constexpr std::uint32_t RegistryBind = 0;
constexpr std::uint32_t ModeCurrent = 1;

// The output's slot in the probe, found by the proxy that reports it.
WaylandOutput& OutputOf(Probe& probe, wl_proxy* output) {
    // Searched by proxy instead of keeping a pointer to the slot, since Outputs may move its
    // elements as further outputs are added.
    for (std::size_t i = 0; i < probe.Proxies.size(); ++i)
        if (probe.Proxies[i] == output)
            return probe.Outputs[i - 1];
    return probe.Outputs.front();
}

const OutputListener Outputs{
    [](void*, wl_proxy*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
       const char*, const char*, std::int32_t) {},
    [](void* data, wl_proxy* output, std::uint32_t flags, std::int32_t width, std::int32_t height,
       std::int32_t) {
        // An output may announce several modes; only the current one counts.
        if (flags & ModeCurrent)
            OutputOf(*static_cast<Probe*>(data), output).Mode = QSize(width, height);
    },
    [](void*, wl_proxy*) {},
    [](void* data, wl_proxy* output, std::int32_t factor) {
        OutputOf(*static_cast<Probe*>(data), output).Scale = factor;
    },
};

const RegistryListener Registry{
    [](void* data, wl_proxy* registry, std::uint32_t name, const char* interface,
       std::uint32_t version) {
        auto& probe = *static_cast<Probe*>(data);
        const wl_interface* output = probe.Client->outputInterface;
        if (QByteArray(interface) != output->name)
            return;
        // Version 2 brings the scale event, and binding no higher keeps out events that
        // OutputListener has no member for. A version 1 output sends no scale and stays at 1.
        const std::uint32_t bound = std::min<std::uint32_t>(version, 2);
        // The null at the end holds the place of the new object's id, which the library fills in.
        wl_proxy* proxy = probe.Client->marshalConstructorVersioned(
            registry, RegistryBind, output, bound, name, output->name, bound, nullptr);
        if (!proxy)
            return;
        probe.Proxies.push_back(proxy);
        probe.Outputs.push_back({});
        probe.Client->addListener(
            proxy, reinterpret_cast<void (**)(void)>(const_cast<OutputListener*>(&Outputs)), data);
    },
    [](void*, wl_proxy*, std::uint32_t) {},
};

} // namespace

std::optional<std::vector<WaylandOutput>> WaylandOutputs(const QByteArray& display) {
    WaylandClient client;
    if (!client.Usable())
        return std::nullopt;
    wl_display* connection = client.connect(display.isEmpty() ? nullptr : display.constData());
    if (!connection)
        return std::nullopt;
    Probe probe{&client, {}, {}};
    wl_proxy* registry =
        client.marshalConstructor(reinterpret_cast<wl_proxy*>(connection), DisplayGetRegistry,
                                  client.registryInterface, nullptr);
    bool answered = false;
    if (registry) {
        probe.Proxies.push_back(registry);
        client.addListener(
            registry, reinterpret_cast<void (**)(void)>(const_cast<RegistryListener*>(&Registry)),
            &probe);
        // The globals, then what each output bound among them says.
        answered = true;
        // The binds are sent while the first roundtrip dispatches the globals, after its own
        // request, so only the second is sure to bring their answers. A negative result ends the
        // loop and discards what was gathered.
        for (int round = 0; round < 2 && answered; ++round)
            answered = client.roundtrip(connection) >= 0;
    }
    // The proxies go before the connection they belong to, after a failed roundtrip too.
    for (wl_proxy* proxy : probe.Proxies)
        client.destroy(proxy);
    client.disconnect(connection);
    if (!answered)
        return std::nullopt;
    return probe.Outputs;
}

std::optional<QSize> XRootSize(const QByteArray& display) {
    int screen = 0;
    // xcb_connect returns an object even on failure, so it is checked for an error and
    // disconnected either way. The display name's screen number lands in screen: ":0.1" gives 1,
    // and the loop below steps once.
    xcb_connection_t* connection =
        xcb_connect(display.isEmpty() ? nullptr : display.constData(), &screen);
    std::optional<QSize> size;
    if (!xcb_connection_has_error(connection)) {
        xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
        for (int i = 0; i < screen && roots.rem > 0; ++i)
            xcb_screen_next(&roots);
        // With no screen of that number the iterator has run out, and the result stays empty.
        if (roots.rem > 0)
            size = QSize(roots.data->width_in_pixels, roots.data->height_in_pixels);
    }
    xcb_disconnect(connection);
    return size;
}

} // namespace vcl
