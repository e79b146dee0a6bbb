#include "core/actions/ActionDispatcher.h"

#include "core/actions/KeyboardLocks.h"
#include "core/actions/KeystrokeNotation.h"
#include "core/recognition/Rounding.h"

#include <array>
#include <cstdint>

namespace qs {
namespace {

// A broken window tree (a cycle reported by a confused desktop) must not hang the dispatcher.
constexpr int kMaxParentSteps = 64;

constexpr std::uint32_t kDown = keyflag::kDown;
constexpr std::uint32_t kUp = keyflag::kUp;
constexpr std::uint32_t kExtDown = keyflag::kExtended;
constexpr std::uint32_t kExtUp = keyflag::kExtended | keyflag::kUp;

enum class Command {
    Couper,
    Copier,
    Coller,
    Tout,
    Agrandir,
    Diminuer,
    Bureau,
    Fermer,
    Precedent,
    Suivant,
    Session,
    Fin,
    Executer,
    Cascade,
    Horizontal,
    Vertical,
    QuillStorm,
    None,
};

struct CommandName {
    std::string_view name;
    Command command;
};

constexpr std::array kCommands{
    CommandName{"Couper", Command::Couper},          CommandName{"Copier", Command::Copier},
    CommandName{"Coller", Command::Coller},          CommandName{"Tout", Command::Tout},
    CommandName{"Agrandir", Command::Agrandir},      CommandName{"Diminuer", Command::Diminuer},
    CommandName{"Bureau", Command::Bureau},          CommandName{"Fermer", Command::Fermer},
    CommandName{"Précédent", Command::Precedent},    CommandName{"Suivant", Command::Suivant},
    CommandName{"Session", Command::Session},        CommandName{"Fin", Command::Fin},
    CommandName{"Exécuter", Command::Executer},      CommandName{"Cascade", Command::Cascade},
    CommandName{"Horizontal", Command::Horizontal},  CommandName{"Vertical", Command::Vertical},
    CommandName{"Quill-Storm", Command::QuillStorm},
};

Command commandByName(std::string_view name) {
    for (const CommandName& c : kCommands) {
        if (c.name == name) {
            return c.command;
        }
    }
    return Command::None;
}

} // namespace

ActionDispatcher::ActionDispatcher(Desktop& desktop, KeySender& keys, Shell& shell, Callbacks callbacks)
    : m_desktop(desktop), m_keys(keys), m_shell(shell), m_callbacks(std::move(callbacks)) {}

WindowId ActionDispatcher::topLevelOf(WindowId w) const {
    for (int i = 0; i < kMaxParentSteps && w != 0; ++i) {
        const WindowId parent = m_desktop.parentOf(w);
        if (parent == 0 || parent == w) {
            break;
        }
        w = parent;
    }
    return w;
}

void ActionDispatcher::RunAction(const std::string& action, const Patron* slotPatron) {
    const bool logged = static_cast<bool>(m_callbacks.log);
    const WindowId strokeWindow = logged && slotPatron != nullptr && !slotPatron->x.empty() && !slotPatron->y.empty()
                                      ? m_desktop.windowAt({Nearest(slotPatron->x[0]), Nearest(slotPatron->y[0])})
                                      : 0;
    const WindowId atPointer = m_desktop.windowAtPointer();
    const WindowId target = topLevelOf(atPointer);
    const bool overMainWindow = m_mainWindow != 0 && target == m_mainWindow;
    m_ranLast = !overMainWindow;
    if (logged) {
        // No line for the window of the null device context the inherited log also named: no
        // window belongs to it on any desktop, so it could only ever say 0.
        std::vector<std::string> lines{"fenetreDLL:" + std::to_string(strokeWindow),
                                       "QS:" + std::to_string(m_mainWindow), "PPfp:" + std::to_string(atPointer)};
        if (!overMainWindow) {
            lines.push_back("fenetre parent:" + std::to_string(topLevelOf(strokeWindow)));
        }
        m_callbacks.log(lines);
    }
    if (overMainWindow) {
        return;
    }

    if (action.size() < 2) {
        return;
    }
    const std::string_view prefix = std::string_view(action).substr(0, 2);
    const std::string_view payload = std::string_view(action).substr(2);
    if (prefix == "P:") {
        open(payload);
    } else if (prefix == "T:") {
        if (m_callbacks.typeText) {
            KeystrokeParse parsed = ParseKeystrokes(payload);
            if (!parsed.ok()) {
                report(parsed.error);
            } else if (!parsed.strokes.empty()) {
                m_callbacks.typeText(std::move(parsed.strokes));
            }
            return;
        }
        std::string error;
        if (!SendKeysKeepLocks(m_keys, payload, &error)) {
            report(error);
        }
    } else if (prefix == "C:") {
        runCommand(payload, target);
    }
}

void ActionDispatcher::open(std::string_view payload) {
    if (payload.empty()) {
        report("Aucun programme, document ou chemin à ouvrir.");
        return;
    }
    if (const Result opened = m_shell.open(std::string(payload)); !opened) {
        report(opened.message());
    }
}

void ActionDispatcher::keys(std::initializer_list<std::pair<std::uint16_t, std::uint32_t>> events) {
    for (const auto& [key, flags] : events) {
        m_keys.keyEvent(key, 0, flags);
    }
}

void ActionDispatcher::chord(std::uint16_t letter) {
    keys({{vk::kControl, kDown}, {letter, kDown}, {letter, kUp}, {vk::kControl, kUp}});
}

void ActionDispatcher::runCommand(std::string_view name, WindowId target) {
    Result done = Result::Ok();
    switch (commandByName(name)) {
    case Command::Couper:
        chord(0x58);
        break;
    case Command::Copier:
        chord(0x43);
        break;
    case Command::Coller:
        chord(0x56);
        break;
    case Command::Tout:
        chord(0x41);
        break;
    case Command::Agrandir:
        switch (m_desktop.showState(target)) {
        case ShowState::Normal:
            m_desktop.showWindow(target, ShowState::Maximised);
            break;
        case ShowState::Maximised:
            m_desktop.showWindow(target, ShowState::Normal);
            break;
        default:
            break;
        }
        break;
    case Command::Diminuer:
        m_desktop.showWindow(target, ShowState::Minimised);
        break;
    case Command::Bureau:
        done = m_desktop.showDesktop(!m_desktopShown);
        m_desktopShown = !m_desktopShown;
        break;
    case Command::Fermer:
        if (!m_desktop.closeWindow(target)) {
            keys({{vk::kMenu, kExtDown}, {0x73, kDown}, {0x73, kUp}, {vk::kMenu, kExtUp}});
        }
        break;
    case Command::Precedent:
        keys({{0xA6, kExtDown}, {0xA6, kExtUp}});
        break;
    case Command::Suivant:
        keys({{0xA7, kExtDown}, {0xA7, kExtUp}});
        break;
    case Command::Session:
        // Not the Super+L of some desktops: most bind nothing to it and nothing would lock.
        m_shell.lockSession([this](const Result& locked) {
            if (!locked) {
                report(locked.message());
            }
        });
        break;
    case Command::Fin:
        done = m_shell.shutdownDialog();
        break;
    case Command::Executer:
        done = m_shell.runDialog();
        break;
    case Command::Cascade:
        done = m_desktop.cascade();
        break;
    case Command::Horizontal:
        done = m_desktop.tile(true);
        break;
    case Command::Vertical:
        done = m_desktop.tile(false);
        break;
    case Command::QuillStorm:
        if (m_callbacks.showMainWindow) {
            m_callbacks.showMainWindow();
        }
        break;
    case Command::None:
        // Shown as plainly as a real action would be otherwise: say that nothing ran.
        done = Result::Failed("Commande inconnue : « " + std::string(name) + " » ; rien n'est exécuté.");
        break;
    }
    if (!done) {
        report(done.message());
    }
}

void ActionDispatcher::report(const std::string& message) {
    if (m_callbacks.report && !message.empty()) {
        m_callbacks.report(message);
    }
}

} // namespace qs
