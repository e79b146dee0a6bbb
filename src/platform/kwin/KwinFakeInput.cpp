#include "platform/kwin/KwinFakeInput.h"

#include "fake-input-client.h"

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstring>

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>

namespace qs::kwin {

struct KwinFakeInput::State {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    org_kde_kwin_fake_input* fake = nullptr;
    wl_seat* seat = nullptr;
    wl_keyboard* keyboard = nullptr;
    xkb_context* context = nullptr;
    xkb_keymap* keymap = nullptr;

    ~State() {
        if (keymap != nullptr) {
            xkb_keymap_unref(keymap);
        }
        if (context != nullptr) {
            xkb_context_unref(context);
        }
        if (keyboard != nullptr) {
            wl_keyboard_destroy(keyboard);
        }
        if (seat != nullptr) {
            wl_seat_destroy(seat);
        }
        if (fake != nullptr) {
            org_kde_kwin_fake_input_destroy(fake);
        }
        if (registry != nullptr) {
            wl_registry_destroy(registry);
        }
        if (display != nullptr) {
            wl_display_disconnect(display);
        }
    }
};

namespace {

void onGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version) {
    auto* s = static_cast<KwinFakeInput::State*>(data);
    if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && s->fake == nullptr) {
        // Keys came with version 4.
        s->fake = static_cast<org_kde_kwin_fake_input*>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, std::min(version, 4U)));
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && s->seat == nullptr) {
        s->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    }
}

void onGlobalRemove(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener kRegistryListener{onGlobal, onGlobalRemove};

void onKeymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size) {
    auto* s = static_cast<KwinFakeInput::State*>(data);
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
        void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (text != MAP_FAILED) {
            xkb_keymap* keymap = xkb_keymap_new_from_string(s->context, static_cast<const char*>(text),
                                                            XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
            munmap(text, size);
            if (keymap != nullptr) {
                if (s->keymap != nullptr) {
                    xkb_keymap_unref(s->keymap);
                }
                s->keymap = keymap;
            }
        }
    }
    close(fd);
}

void onEnter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {}
void onLeave(void*, wl_keyboard*, std::uint32_t, wl_surface*) {}
void onKey(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {}
void onModifiers(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {}
void onRepeat(void*, wl_keyboard*, std::int32_t, std::int32_t) {}

const wl_keyboard_listener kKeyboardListener{onKeymap, onEnter, onLeave, onKey, onModifiers, onRepeat};

} // namespace

KwinFakeInput::KwinFakeInput() = default;
KwinFakeInput::~KwinFakeInput() = default;

bool KwinFakeInput::connected() const {
    return m_state != nullptr;
}

bool KwinFakeInput::connect(std::string& error) {
    if (m_state) {
        return true;
    }
    auto s = std::make_unique<State>();
    s->display = wl_display_connect(nullptr);
    if (s->display == nullptr) {
        error = "KWin ne répond pas (WAYLAND_DISPLAY) : ni clics rendus ni texte tapé.";
        return false;
    }
    s->context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    s->registry = wl_display_get_registry(s->display);
    wl_registry_add_listener(s->registry, &kRegistryListener, s.get());
    wl_display_roundtrip(s->display);
    if (s->fake == nullptr) {
        error = "KWin refuse l'entrée simulée (org_kde_kwin_fake_input) : le fichier "
                "org.quillstorm.Quillstorm.desktop installé doit la demander (X-KDE-Wayland-Interfaces) ; "
                "ni clics rendus ni texte tapé.";
        return false;
    }
    org_kde_kwin_fake_input_authenticate(s->fake, "Quillstorm", "gestes de souris");
    if (s->seat != nullptr && s->context != nullptr) {
        s->keyboard = wl_seat_get_keyboard(s->seat);
        wl_keyboard_add_listener(s->keyboard, &kKeyboardListener, s.get());
    }
    if (wl_display_roundtrip(s->display) < 0) {
        error = "KWin a fermé la connexion de l'entrée simulée.";
        return false;
    }
    m_state = std::move(s);
    return true;
}

void KwinFakeInput::moveTo(double x, double y) {
    if (m_state) {
        org_kde_kwin_fake_input_pointer_motion_absolute(m_state->fake, wl_fixed_from_double(x),
                                                        wl_fixed_from_double(y));
        wl_display_flush(m_state->display);
    }
}

void KwinFakeInput::button(std::uint32_t code, bool pressed) {
    if (m_state) {
        org_kde_kwin_fake_input_button(m_state->fake, code,
                                       pressed ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
        wl_display_flush(m_state->display);
    }
}

void KwinFakeInput::key(std::uint32_t code, bool pressed) {
    if (m_state) {
        org_kde_kwin_fake_input_keyboard_key(m_state->fake, code,
                                             pressed ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
        wl_display_flush(m_state->display);
    }
}

bool KwinFakeInput::sync() {
    if (m_state && wl_display_roundtrip(m_state->display) >= 0) {
        return true;
    }
    // A lost connection is made afresh at the next connect().
    m_state.reset();
    return false;
}

std::optional<KwinFakeInput::Key> KwinFakeInput::keyFor(std::uint32_t keysym) const {
    if (!m_state || m_state->keymap == nullptr || keysym == 0) {
        return std::nullopt;
    }
    xkb_keymap* keymap = m_state->keymap;
    const xkb_mod_index_t shiftIndex = xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_SHIFT);
    const xkb_mod_mask_t shiftMask = shiftIndex == XKB_MOD_INVALID ? 0 : (1U << shiftIndex);
    std::optional<Key> shifted;
    for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap); code <= xkb_keymap_max_keycode(keymap); ++code) {
        const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap, code, 0);
        for (xkb_level_index_t level = 0; level < levels && level < 2; ++level) {
            const xkb_keysym_t* syms = nullptr;
            if (xkb_keymap_key_get_syms_by_level(keymap, code, 0, level, &syms) != 1 || syms[0] != keysym) {
                continue;
            }
            xkb_mod_mask_t masks[4] = {};
            const std::size_t n = xkb_keymap_key_get_mods_for_level(keymap, code, 0, level, masks, 4);
            for (std::size_t i = 0; i < n; ++i) {
                if (masks[i] == 0) {
                    return Key{code - 8, false};
                }
                if (masks[i] == shiftMask && !shifted) {
                    shifted = Key{code - 8, true};
                }
            }
        }
    }
    return shifted;
}

std::uint32_t KwinFakeInput::shiftCode() const {
    return KEY_LEFTSHIFT;
}

} // namespace qs::kwin
