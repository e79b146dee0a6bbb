#include "platform/win32/Win32Shell.h"

#include "platform/win32/WinText.h"

#include <windows.h>

#include <shellapi.h>
#include <shldisp.h>

namespace qs::win32 {

namespace {

std::string openError(INT_PTR code) {
    switch (code) {
    case 0:
    case SE_ERR_OOM:
        return "mémoire insuffisante";
    case ERROR_FILE_NOT_FOUND:
        return "fichier introuvable";
    case ERROR_PATH_NOT_FOUND:
        return "chemin introuvable";
    case ERROR_BAD_FORMAT:
        return "ce n'est pas un programme Windows valide";
    case SE_ERR_ACCESSDENIED:
        return "accès refusé";
    case SE_ERR_NOASSOC:
    case SE_ERR_ASSOCINCOMPLETE:
        return "aucun programme n'est associé à ce type de fichier";
    default:
        return "erreur " + std::to_string(code);
    }
}

} // namespace

Result Win32Shell::open(const std::string& target) {
    if (target.empty()) {
        return Result::Failed("rien à ouvrir");
    }
    const std::wstring wide = Wide(target);
    const auto code =
        reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (code > 32) {
        return Result::Ok();
    }
    return Result::Failed("« " + target + " » ne s'ouvre pas : " + openError(code));
}

Result Win32Shell::shutdownDialog() {
    IShellDispatch* shell = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_Shell, nullptr, CLSCTX_INPROC_SERVER, IID_IShellDispatch,
                                  reinterpret_cast<void**>(&shell));
    if (SUCCEEDED(hr) && shell != nullptr) {
        hr = shell->ShutdownWindows();
        shell->Release();
    }
    // Where the shell has none (a reduced shell, Wine's "not implemented"), the program's own.
    if (FAILED(hr)) {
        m_dialogs.showShutdown(m_end);
    }
    return Result::Ok();
}

Result Win32Shell::runDialog() {
    // shell32 exports its Run dialog by ordinal only.
    using RunFileDlg = void(WINAPI*)(HWND, HICON, LPCWSTR, LPCWSTR, LPCWSTR, UINT);
    HMODULE shell32 = GetModuleHandleW(L"shell32.dll");
    if (shell32 == nullptr) {
        shell32 = LoadLibraryW(L"shell32.dll");
    }
    const auto run =
        shell32 != nullptr
            ? reinterpret_cast<RunFileDlg>(reinterpret_cast<void*>(GetProcAddress(shell32, MAKEINTRESOURCEA(61))))
            : nullptr;
    if (run == nullptr) {
        return Result::Failed("le dialogue « Exécuter » de Windows n'est pas disponible");
    }
    run(nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    return Result::Ok();
}

void Win32Shell::lockSession(std::function<void(const Result&)> done) {
    // Windows locks at once or refuses; an injected Win+L never locks.
    if (LockWorkStation() == FALSE) {
        done(Result::Failed("la session ne peut être verrouillée : " + Describe(GetLastError())));
        return;
    }
    done(Result::Ok());
}

} // namespace qs::win32
