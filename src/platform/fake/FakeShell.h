#pragma once

#include "platform/Shell.h"
#include "platform/fake/Transcript.h"

#include <string>
#include <utility>

namespace qs::fake {

// Records each request ("open /x", "shutdown dialog", "run dialog", "lock session"), answering
// at once. A test can make every request fail with a message.
class FakeShell : public Shell {
public:
    explicit FakeShell(Transcript& transcript) : m_transcript(transcript) {}

    void failWith(std::string message) { m_failure = std::move(message); }

    Result open(const std::string& target) override { return answer("open " + target); }
    Result shutdownDialog() override { return answer("shutdown dialog"); }
    Result runDialog() override { return answer("run dialog"); }
    void lockSession(std::function<void(const Result&)> done) override { done(answer("lock session")); }

private:
    Result answer(const std::string& entry) {
        m_transcript.add(entry);
        return m_failure.empty() ? Result::Ok() : Result::Failed(m_failure);
    }

    Transcript& m_transcript;
    std::string m_failure;
};

} // namespace qs::fake
