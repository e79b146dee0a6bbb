#pragma once

#include "platform/Autostart.h"
#include "platform/InstanceChannel.h"
#include "platform/ShellExtensionSwitch.h"
#include "platform/fake/Transcript.h"

#include <string>
#include <utility>

namespace qs::fake {

// The session's channel to the running program: records "publish" and each "call Show", and
// answers at once. A test can make every request fail with a message, and play a command that
// arrives from another start.
class FakeInstanceChannel final : public InstanceChannel {
public:
    explicit FakeInstanceChannel(Transcript& transcript) : m_transcript(transcript) {}

    void failWith(std::string message) { m_failure = std::move(message); }
    // A command from another start, handed to the published handler (nothing before publish).
    void arrive(InstanceCommand command, const std::string& file = {}) const {
        if (m_handler) {
            m_handler(command, file);
        }
    }

    Result publish(std::function<void(InstanceCommand, const std::string&)> handler) override {
        m_handler = std::move(handler);
        return answer("publish");
    }
    void withdraw() override { m_transcript.add("withdraw"); }
    Result call(InstanceCommand command, const std::string& file) override {
        return answer(std::string("call ") + InstanceCommandName(command) + (file.empty() ? "" : " " + file));
    }

private:
    Result answer(const std::string& entry) {
        m_transcript.add(entry);
        return m_failure.empty() ? Result::Ok() : Result::Failed(m_failure);
    }

    Transcript& m_transcript;
    std::string m_failure;
    std::function<void(InstanceCommand, const std::string&)> m_handler;
};

// What both on/off switches below answer: the entry recorded, then the test's failure if it gave
// one, else "on" or "off" as the line told to the user.
class FakeSwitch {
public:
    explicit FakeSwitch(Transcript& transcript) : m_transcript(transcript) {}

    void failWith(std::string message) { m_failure = std::move(message); }

protected:
    Result answer(const std::string& entry, bool on, std::string& done) {
        m_transcript.add(entry);
        if (!m_failure.empty()) {
            return Result::Failed(m_failure);
        }
        done = on ? "on" : "off";
        return Result::Ok();
    }

private:
    Transcript& m_transcript;
    std::string m_failure;
};

// The start at login: records "autostart on /path" and "autostart off".
class FakeAutostart final : public Autostart, public FakeSwitch {
public:
    using FakeSwitch::FakeSwitch;

    Result set(bool on, const std::string& executable, std::string& done) override {
        return answer(on ? "autostart on " + executable : "autostart off", on, done);
    }
};

// Records "extension on" / "extension off".
class FakeShellExtensionSwitch final : public ShellExtensionSwitch, public FakeSwitch {
public:
    using FakeSwitch::FakeSwitch;

    Result set(bool on, std::string& done) override { return answer(on ? "extension on" : "extension off", on, done); }
};

} // namespace qs::fake
