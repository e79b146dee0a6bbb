#pragma once

#include "platform/Shell.h"
#include "platform/fake/Transcript.h"

#include <string>
#include <utility>

namespace qs::fake {

// Records each request ("open /x", "desktop minimise", "tile H", "shutdown dialog"...). A test
// can make every request fail with a message.
class FakeShell : public Shell {
public:
    explicit FakeShell(Transcript& transcript) : m_transcript(transcript) {}

    void failWith(std::string message) { m_failure = std::move(message); }

    bool open(const std::string& target, std::string* error) override { return answer("open " + target, error); }
    bool desktop(bool restore, std::string* error) override {
        return answer(restore ? "desktop restore" : "desktop minimise", error);
    }
    bool cascade(std::string* error) override { return answer("cascade", error); }
    bool tile(bool horizontal, std::string* error) override { return answer(horizontal ? "tile H" : "tile V", error); }
    bool shutdownDialog(std::string* error) override { return answer("shutdown dialog", error); }
    bool runDialog(std::string* error) override { return answer("run dialog", error); }

private:
    bool answer(const std::string& entry, std::string* error) {
        m_transcript.add(entry);
        if (m_failure.empty()) {
            return true;
        }
        if (error != nullptr) {
            *error = m_failure;
        }
        return false;
    }

    Transcript& m_transcript;
    std::string m_failure;
};

} // namespace qs::fake
