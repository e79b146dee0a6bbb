#include "hook/wayland/PointerOverlay.h"

#include "wlr-virtual-pointer-unstable-v1-client.h"
#include "xdg-shell-client.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

// The generated header names an argument "namespace", which C++ reserves; everything it includes
// comes before.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wkeyword-macro"
#endif
#define namespace layerNamespace
#include "wlr-layer-shell-unstable-v1-client.h"
#undef namespace
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

namespace qs::hook::wayland {

namespace {

std::uint32_t nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::uint32_t>(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

} // namespace

struct PointerOverlay::State {
    explicit State(Listener& l) : listener(l) {}

    Listener& listener;
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    wl_seat* seat = nullptr;
    wl_pointer* pointer = nullptr;
    zwlr_layer_shell_v1* layerShell = nullptr;
    zwlr_virtual_pointer_manager_v1* pointerManager = nullptr;
    zwlr_virtual_pointer_v1* virtualPointer = nullptr;

    wl_surface* surface = nullptr;
    zwlr_layer_surface_v1* layerSurface = nullptr;
    // One transparent buffer the size of the output, kept between strokes.
    wl_buffer* buffer = nullptr;
    std::uint32_t bufferWidth = 0;
    std::uint32_t bufferHeight = 0;

    void destroySurface() {
        if (layerSurface != nullptr) {
            zwlr_layer_surface_v1_destroy(layerSurface);
            layerSurface = nullptr;
        }
        if (surface != nullptr) {
            wl_surface_destroy(surface);
            surface = nullptr;
        }
    }

    // A buffer of fully transparent pixels: the overlay is there for the pointer, not the eye.
    bool makeBuffer(std::uint32_t width, std::uint32_t height) {
        if (buffer != nullptr && width == bufferWidth && height == bufferHeight) {
            return true;
        }
        if (buffer != nullptr) {
            wl_buffer_destroy(buffer);
            buffer = nullptr;
        }
        const std::size_t stride = static_cast<std::size_t>(width) * 4;
        const std::size_t size = stride * height;
        const int fd = memfd_create("quillstorm-overlay", MFD_CLOEXEC);
        if (fd < 0) {
            return false;
        }
        if (ftruncate(fd, static_cast<off_t>(size)) != 0) {
            close(fd);
            return false;
        }
        wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(size));
        buffer = wl_shm_pool_create_buffer(pool, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height),
                                           static_cast<std::int32_t>(stride), WL_SHM_FORMAT_ARGB8888);
        wl_shm_pool_destroy(pool);
        close(fd);
        bufferWidth = width;
        bufferHeight = height;
        return buffer != nullptr;
    }
};

namespace {

using State = PointerOverlay::State;

// The events the overlay has no use for.
template <typename... Args> void ignore(void*, Args...) {}

void layerConfigure(void* data, zwlr_layer_surface_v1* layerSurface, std::uint32_t serial, std::uint32_t width,
                    std::uint32_t height) {
    auto* s = static_cast<State*>(data);
    zwlr_layer_surface_v1_ack_configure(layerSurface, serial);
    if (s->surface == nullptr || !s->makeBuffer(std::max(width, 1U), std::max(height, 1U))) {
        return;
    }
    wl_surface_attach(s->surface, s->buffer, 0, 0);
    wl_surface_damage(s->surface, 0, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
    wl_surface_commit(s->surface);
}

void layerClosed(void* data, zwlr_layer_surface_v1*) {
    static_cast<State*>(data)->destroySurface();
}

const zwlr_layer_surface_v1_listener kLayerListener{layerConfigure, layerClosed};

void pointerEnter(void* data, wl_pointer*, std::uint32_t, wl_surface*, wl_fixed_t x, wl_fixed_t y) {
    static_cast<State*>(data)->listener.overlayEntered(wl_fixed_to_int(x), wl_fixed_to_int(y));
}

void pointerMotion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
    static_cast<State*>(data)->listener.overlayMoved(wl_fixed_to_int(x), wl_fixed_to_int(y));
}

void pointerButton(void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t button, std::uint32_t state) {
    static_cast<State*>(data)->listener.overlayButton(button, state == WL_POINTER_BUTTON_STATE_PRESSED);
}

const wl_pointer_listener kPointerListener{
    pointerEnter,
    ignore<wl_pointer*, std::uint32_t, wl_surface*>,
    pointerMotion,
    pointerButton,
    ignore<wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t>,
    ignore<wl_pointer*>,
    ignore<wl_pointer*, std::uint32_t>,
    ignore<wl_pointer*, std::uint32_t, std::uint32_t>,
    ignore<wl_pointer*, std::uint32_t, std::int32_t>,
    ignore<wl_pointer*, std::uint32_t, std::int32_t>,
};

void seatCapabilities(void* data, wl_seat* seat, std::uint32_t capabilities) {
    auto* s = static_cast<State*>(data);
    if ((capabilities & WL_SEAT_CAPABILITY_POINTER) != 0 && s->pointer == nullptr) {
        s->pointer = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(s->pointer, &kPointerListener, s);
    }
}

const wl_seat_listener kSeatListener{seatCapabilities, ignore<wl_seat*, const char*>};

void registryGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                    std::uint32_t version) {
    auto* s = static_cast<State*>(data);
    const auto is = [interface](const wl_interface& i) { return std::strcmp(interface, i.name) == 0; };
    if (is(wl_compositor_interface)) {
        s->compositor = static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 1));
    } else if (is(wl_shm_interface)) {
        s->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    } else if (is(wl_seat_interface) && s->seat == nullptr) {
        s->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, 5U)));
        wl_seat_add_listener(s->seat, &kSeatListener, s);
    } else if (is(zwlr_layer_shell_v1_interface)) {
        s->layerShell = static_cast<zwlr_layer_shell_v1*>(
            wl_registry_bind(registry, name, &zwlr_layer_shell_v1_interface, std::min(version, 3U)));
    } else if (is(zwlr_virtual_pointer_manager_v1_interface)) {
        s->pointerManager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    }
}

const wl_registry_listener kRegistryListener{registryGlobal, ignore<wl_registry*, std::uint32_t>};

} // namespace

PointerOverlay::PointerOverlay(Listener& listener) : m_state(std::make_unique<State>(listener)) {}

PointerOverlay::~PointerOverlay() {
    State& s = *m_state;
    if (s.display == nullptr) {
        return;
    }
    s.destroySurface();
    if (s.buffer != nullptr) {
        wl_buffer_destroy(s.buffer);
    }
    if (s.virtualPointer != nullptr) {
        zwlr_virtual_pointer_v1_destroy(s.virtualPointer);
    }
    // Closing the connection lets the compositor free everything else it holds for us.
    wl_display_disconnect(s.display);
}

bool PointerOverlay::connect(std::string& error) {
    State& s = *m_state;
    s.display = wl_display_connect(nullptr);
    if (s.display == nullptr) {
        error = "Le compositeur Wayland ne répond pas (WAYLAND_DISPLAY) : la capture des gestes est impossible.";
        return false;
    }
    s.registry = wl_display_get_registry(s.display);
    wl_registry_add_listener(s.registry, &kRegistryListener, &s);
    // The globals, then the seat's capabilities.
    if (wl_display_roundtrip(s.display) < 0 || wl_display_roundtrip(s.display) < 0) {
        error = "Le compositeur Wayland a fermé la connexion de la capture.";
        return false;
    }
    if (s.compositor == nullptr || s.shm == nullptr || s.seat == nullptr) {
        error = "Le compositeur Wayland n'offre ni siège ni surfaces : la capture des gestes est impossible.";
        return false;
    }
    if (s.layerShell == nullptr || s.pointerManager == nullptr) {
        error = "Le compositeur Wayland n'offre pas les protocoles wlroots « layer shell » et « virtual pointer » "
                "dont la capture des gestes a besoin.";
        return false;
    }
    // The virtual pointer is a pointer of the seat too: a seat without a mouse yet gets its
    // pointer from it.
    s.virtualPointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(s.pointerManager, s.seat);
    if (wl_display_roundtrip(s.display) < 0 || wl_display_roundtrip(s.display) < 0) {
        error = "Le compositeur Wayland a fermé la connexion de la capture.";
        return false;
    }
    if (s.pointer == nullptr) {
        error = "Le siège Wayland n'a pas de pointeur : la capture des gestes est impossible.";
        return false;
    }
    return true;
}

int PointerOverlay::fd() const {
    return m_state->display != nullptr ? wl_display_get_fd(m_state->display) : -1;
}

bool PointerOverlay::beforePoll() {
    wl_display* d = m_state->display;
    while (wl_display_prepare_read(d) != 0) {
        if (wl_display_dispatch_pending(d) < 0) {
            return false;
        }
    }
    // A full socket (EAGAIN) is flushed at the next turn.
    if (wl_display_flush(d) < 0 && errno != EAGAIN) {
        wl_display_cancel_read(d);
        return false;
    }
    return true;
}

bool PointerOverlay::afterPoll(bool readable) {
    wl_display* d = m_state->display;
    if (readable) {
        if (wl_display_read_events(d) < 0) {
            return false;
        }
    } else {
        wl_display_cancel_read(d);
    }
    return wl_display_dispatch_pending(d) >= 0;
}

void PointerOverlay::show() {
    State& s = *m_state;
    if (s.surface != nullptr) {
        return;
    }
    s.surface = wl_compositor_create_surface(s.compositor);
    s.layerSurface = zwlr_layer_shell_v1_get_layer_surface(s.layerShell, s.surface, nullptr,
                                                           ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "quillstorm-stroke");
    zwlr_layer_surface_v1_set_anchor(s.layerSurface,
                                     ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                         ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    // Over panels too, and never the keyboard's: the focused window keeps typing.
    zwlr_layer_surface_v1_set_exclusive_zone(s.layerSurface, -1);
    zwlr_layer_surface_v1_set_keyboard_interactivity(s.layerSurface, 0);
    zwlr_layer_surface_v1_add_listener(s.layerSurface, &kLayerListener, &s);
    wl_surface_commit(s.surface);
    wl_display_flush(s.display);
}

void PointerOverlay::hide() {
    m_state->destroySurface();
    wl_display_flush(m_state->display);
}

bool PointerOverlay::shown() const {
    return m_state->surface != nullptr;
}

void PointerOverlay::nudge() {
    State& s = *m_state;
    zwlr_virtual_pointer_v1_motion(s.virtualPointer, nowMs(), wl_fixed_from_int(0), wl_fixed_from_int(0));
    zwlr_virtual_pointer_v1_frame(s.virtualPointer);
    wl_display_flush(s.display);
}

void PointerOverlay::sendButton(std::uint32_t button, bool pressed) {
    State& s = *m_state;
    zwlr_virtual_pointer_v1_button(s.virtualPointer, nowMs(), button,
                                   pressed ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(s.virtualPointer);
    wl_display_flush(s.display);
}

bool PointerOverlay::sync() {
    return wl_display_roundtrip(m_state->display) >= 0;
}

} // namespace qs::hook::wayland
