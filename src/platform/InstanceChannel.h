#pragma once

#include "platform/Result.h"

#include <functional>
#include <memory>
#include <string>

namespace qs {

// What a command line or a second start asks of the program already running in the session.
// Import and Export carry the path of a patron file.
enum class InstanceCommand { Show, Pause, Resume, Quit, Options, Import, Export };

constexpr bool InstanceCommandTakesFile(InstanceCommand command) {
    return command == InstanceCommand::Import || command == InstanceCommand::Export;
}

// The command's name on the channel, also the method a session bus exports.
constexpr const char* InstanceCommandName(InstanceCommand command) {
    switch (command) {
    case InstanceCommand::Show:
        return "Show";
    case InstanceCommand::Pause:
        return "Pause";
    case InstanceCommand::Resume:
        return "Resume";
    case InstanceCommand::Quit:
        return "Quit";
    case InstanceCommand::Options:
        return "Options";
    case InstanceCommand::Import:
        return "Import";
    case InstanceCommand::Export:
        return "Export";
    }
    return "";
}

// What a caller is told by a program on its way out.
inline constexpr const char* kEndingMessage = "Quillstorm se ferme : la commande n'a pas été exécutée";

// How long a command line waits for the running program: long enough for a program busy with a
// fade or a box, short enough for a command line.
inline constexpr int kInstanceCallTimeoutMs = 5000;

// The way into the running program of this user's session. Needs the application object (a
// QCoreApplication is enough) for either side.
class InstanceChannel {
public:
    virtual ~InstanceChannel() = default;
    // The running program's side: takes the session's name for this program. Each command that
    // arrives runs handler on the event loop once the caller has its answer, so a quit never leaves
    // the caller waiting; anything else than a command is refused. Fails with the reason when the
    // session has no channel or another program holds the name: the program then runs on without
    // being reachable. file is the path a command that takes one carries (UTF-8), else empty.
    virtual Result publish(std::function<void(InstanceCommand, const std::string& file)> handler) = 0;
    // The running program is on its way out: a command that arrives from now on is refused and
    // its caller told so (kEndingMessage), never answered as if it had been carried out.
    virtual void withdraw() = 0;
    // The other side: ok once the running program took the command; otherwise why not (no
    // channel, no program running, no answer within kInstanceCallTimeoutMs). file goes with the
    // commands that take one.
    virtual Result call(InstanceCommand command, const std::string& file = {}) = 0;
};

// The session's channel of the system this build is made for: the session bus on a
// freedesktop.org system, a named pipe of the user's session on Windows.
std::unique_ptr<InstanceChannel> MakeInstanceChannel();

} // namespace qs
