#pragma once

#include <string>
#include <utility>

namespace qs {

// The answer of a platform call that can fail: ok, or failed with a French message the caller
// may show the user as it is.
class [[nodiscard]] Result {
public:
    static Result Ok() { return Result(); }
    static Result Failed(std::string message) { return Result(std::move(message)); }

    bool ok() const { return m_ok; }
    explicit operator bool() const { return m_ok; }
    // Empty when ok.
    const std::string& message() const { return m_message; }

private:
    Result() = default;
    explicit Result(std::string message) : m_ok(false), m_message(std::move(message)) {}

    bool m_ok = true;
    std::string m_message;
};

} // namespace qs
