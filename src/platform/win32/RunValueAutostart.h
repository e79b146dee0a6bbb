#pragma once

#include "platform/Autostart.h"

#include <string>

namespace qs::win32 {

// The start at login as a value of the user's Run key, which the shell reads at each login: the
// value holds the program's quoted path.
class RunValueAutostart final : public Autostart {
public:
    // key: under HKEY_CURRENT_USER; tests name a key of their own.
    explicit RunValueAutostart(std::wstring key = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run",
                               std::wstring name = L"Quillstorm");
    Result set(bool on, const std::string& executable, std::string& done) override;

private:
    std::string where() const;

    std::wstring m_key;
    std::wstring m_name;
};

} // namespace qs::win32
