#include "platform/win32/RunValueAutostart.h"

#include "platform/win32/WinText.h"

#include <algorithm>
#include <memory>

#include <windows.h>

namespace qs::win32 {
namespace {

struct KeyCloser {
    void operator()(HKEY key) const { RegCloseKey(key); }
};
using Key = std::unique_ptr<std::remove_pointer_t<HKEY>, KeyCloser>;

} // namespace

RunValueAutostart::RunValueAutostart(std::wstring key, std::wstring name)
    : m_key(std::move(key)), m_name(std::move(name)) {}

std::string RunValueAutostart::where() const {
    return "HKCU\\" + Utf8(m_key) + "\\" + Utf8(m_name);
}

Result RunValueAutostart::set(bool on, const std::string& executable, std::string& done) {
    HKEY opened = nullptr;
    if (!on) {
        const LSTATUS status = RegOpenKeyExW(HKEY_CURRENT_USER, m_key.c_str(), 0, KEY_SET_VALUE, &opened);
        if (status == ERROR_FILE_NOT_FOUND) {
            done = "Quillstorm ne démarrait pas à l'ouverture de session (" + where() + " absent).";
            return Result::Ok();
        }
        if (status != ERROR_SUCCESS) {
            return Result::Failed("la clé HKCU\\" + Utf8(m_key) +
                                  " ne s'ouvre pas : " + Describe(static_cast<std::uint32_t>(status)));
        }
        const Key key(opened);
        const LSTATUS removed = RegDeleteValueW(key.get(), m_name.c_str());
        if (removed == ERROR_FILE_NOT_FOUND) {
            done = "Quillstorm ne démarrait pas à l'ouverture de session (" + where() + " absent).";
            return Result::Ok();
        }
        if (removed != ERROR_SUCCESS) {
            return Result::Failed(where() + " ne s'efface pas : " + Describe(static_cast<std::uint32_t>(removed)));
        }
        done = "Quillstorm ne démarrera plus à l'ouverture de session (" + where() + " effacé).";
        return Result::Ok();
    }
    const LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, m_key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                           KEY_SET_VALUE, nullptr, &opened, nullptr);
    if (status != ERROR_SUCCESS) {
        return Result::Failed("la clé HKCU\\" + Utf8(m_key) +
                              " ne peut pas être créée : " + Describe(static_cast<std::uint32_t>(status)));
    }
    const Key key(opened);
    // In Windows' own separators, and quoted: the shell splits an unquoted path at its first space.
    std::wstring path = Wide(executable);
    std::replace(path.begin(), path.end(), L'/', L'\\');
    const std::wstring command = L"\"" + path + L"\"";
    const LSTATUS written =
        RegSetValueExW(key.get(), m_name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                       static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
    if (written != ERROR_SUCCESS) {
        return Result::Failed(where() + " ne s'écrit pas : " + Describe(static_cast<std::uint32_t>(written)));
    }
    done = "Quillstorm démarrera à l'ouverture de session (" + where() + ").";
    return Result::Ok();
}

} // namespace qs::win32

namespace qs {

std::unique_ptr<Autostart> MakeAutostart() {
    return std::make_unique<win32::RunValueAutostart>();
}

} // namespace qs
