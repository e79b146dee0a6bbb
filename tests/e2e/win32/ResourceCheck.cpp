// Reads Quillstorm.exe's resources back the way Windows reads them, and says what is wrong:
//   ResourceCheck.exe <exe> <version a.b.c> <company>
// The version through the version API, the manifest through an activation context made from the
// exe (the loader's own parser: a manifest it refuses, or one it reads differently, fails here),
// the icon through the shell's icon extraction.
#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

#include <windows.h>

#include <shellapi.h>

namespace {

int g_failures = 0;

void fail(const wchar_t* what, const std::wstring& detail = {}) {
    std::fwprintf(stderr, L"FAIL: %ls%ls%ls\n", what, detail.empty() ? L"" : L": ", detail.c_str());
    ++g_failures;
}

void checkVersion(const wchar_t* exe, const std::wstring& version, const std::wstring& company) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(exe, &ignored);
    if (size == 0) {
        fail(L"no version resource");
        return;
    }
    std::vector<BYTE> data(size);
    if (GetFileVersionInfoW(exe, 0, size, data.data()) == FALSE) {
        fail(L"the version resource does not read");
        return;
    }
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) == FALSE || fixed == nullptr) {
        fail(L"no fixed file information");
    } else {
        wchar_t numbers[64];
        std::swprintf(numbers, 64, L"%u.%u.%u", HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                      HIWORD(fixed->dwFileVersionLS));
        if (version != numbers) {
            fail(L"file version numbers", numbers);
        }
        if (fixed->dwFileVersionMS != fixed->dwProductVersionMS ||
            fixed->dwFileVersionLS != fixed->dwProductVersionLS) {
            fail(L"product version numbers differ from the file's");
        }
        if (fixed->dwFileType != VFT_APP) {
            fail(L"the file type is not an application");
        }
    }
    struct {
        const wchar_t* name;
        std::wstring expected; // empty: any non-empty text
    } const texts[] = {
        {L"ProductName", L"Quillstorm"},
        {L"FileVersion", version},
        {L"ProductVersion", version},
        {L"CompanyName", company},
        {L"FileDescription", {}},
        {L"LegalCopyright", {}},
        {L"OriginalFilename", L"Quillstorm.exe"},
    };
    // The block the Translation value names is the one Explorer shows.
    struct Translation {
        WORD language;
        WORD codePage;
    }* translation = nullptr;
    if (VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length) ==
            FALSE ||
        length < sizeof(Translation)) {
        fail(L"no translation entry");
        return;
    }
    for (const auto& text : texts) {
        wchar_t path[128];
        std::swprintf(path, 128, L"\\StringFileInfo\\%04x%04x\\%ls", translation->language, translation->codePage,
                      text.name);
        wchar_t* value = nullptr;
        if (VerQueryValueW(data.data(), path, reinterpret_cast<void**>(&value), &length) == FALSE || value == nullptr ||
            *value == L'\0') {
            fail(L"missing text", text.name);
        } else if (!text.expected.empty() && text.expected != value) {
            fail(text.name, value);
        }
    }
}

void checkManifest(const wchar_t* exe) {
    ACTCTXW request{};
    request.cbSize = sizeof(request);
    request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    request.lpSource = exe;
    request.lpResourceName = CREATEPROCESS_MANIFEST_RESOURCE_ID;
    HANDLE context = CreateActCtxW(&request);
    if (context == INVALID_HANDLE_VALUE) {
        fail(L"no manifest the loader accepts", std::to_wstring(GetLastError()));
        return;
    }
    wchar_t value[64] = L"";
    SIZE_T written = 0;
    if (QueryActCtxSettingsW(0, context, L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness",
                             value, 64, &written) == FALSE ||
        std::wstring(value) != L"PerMonitorV2") {
        fail(L"dpiAwareness is not PerMonitorV2", value);
    }
    value[0] = L'\0';
    if (QueryActCtxSettingsW(0, context, nullptr, L"dpiAware", value, 64, &written) == FALSE ||
        std::wstring(value) != L"true/pm") {
        fail(L"dpiAware (before Windows 10 1607) is not true/pm", value);
    }
    ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION level{};
    if (QueryActCtxW(0, context, nullptr, RunlevelInformationInActivationContext, &level, sizeof(level), nullptr) ==
            FALSE ||
        level.RunLevel != ACTCTX_RUN_LEVEL_AS_INVOKER) {
        fail(L"the requested execution level is not asInvoker");
    }
    // The supported systems: header, then one entry per supportedOS element.
    std::vector<BYTE> compatibility(4096);
    bool windows10 = false;
    if (QueryActCtxW(0, context, nullptr, CompatibilityInformationInActivationContext, compatibility.data(),
                     compatibility.size(), nullptr) != FALSE) {
        // The layout of today's Windows SDK (and Wine): mingw-w64's headers still have the one
        // without MaxVersionTested.
        struct Element {
            GUID Id;
            ACTCTX_COMPATIBILITY_ELEMENT_TYPE Type;
            ULONGLONG MaxVersionTested;
        };
        struct Information {
            DWORD ElementCount;
            Element Elements[1];
        };
        const auto* information = reinterpret_cast<const Information*>(compatibility.data());
        const DWORD count = information->ElementCount;
        const Element* entries = information->Elements;
        // Windows 10 and 11.
        const GUID win10 = {0x8e0f7a12, 0xbfb3, 0x4fe8, {0xb9, 0xa5, 0x48, 0xfd, 0x50, 0xa1, 0x5a, 0x9a}};
        for (DWORD i = 0; i < count; ++i) {
            windows10 = windows10 || (entries[i].Type == ACTCTX_COMPATIBILITY_ELEMENT_TYPE_OS &&
                                      IsEqualGUID(entries[i].Id, win10) != FALSE);
        }
    }
    if (!windows10) {
        fail(L"Windows 10 is not among the supported systems");
    }
    // Common Controls 6: inside the context comctl32 comes from the side-by-side assembly of
    // version 6 (Wine's copy there reports 5.81 to DllGetVersion, so the folder is what tells).
    ULONG_PTR cookie = 0;
    if (ActivateActCtx(context, &cookie) != FALSE) {
        wchar_t file[MAX_PATH] = L"";
        HMODULE comctl = LoadLibraryW(L"comctl32.dll");
        if (comctl != nullptr) {
            GetModuleFileNameW(comctl, file, MAX_PATH);
        }
        std::wstring folder = file;
        for (wchar_t& c : folder) {
            c = static_cast<wchar_t>(towlower(c));
        }
        if (folder.find(L"microsoft.windows.common-controls_6595b64144ccf1df_6.") == std::wstring::npos) {
            fail(L"the manifest does not bring Common Controls 6", file);
        }
        DeactivateActCtx(0, cookie);
    } else {
        fail(L"the manifest's context does not activate");
    }
    ReleaseActCtx(context);
}

#pragma pack(push, 2)
struct IconDirectoryEntry {
    BYTE width; // 0 stands for 256
    BYTE height;
    BYTE colours;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

void checkIcon(const wchar_t* exe) {
    if (ExtractIconExW(exe, -1, nullptr, nullptr, 0) < 1) {
        fail(L"the shell finds no icon in the program");
    }
    HMODULE module = LoadLibraryExW(exe, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    HRSRC group = module == nullptr ? nullptr : FindResourceW(module, MAKEINTRESOURCEW(1), RT_GROUP_ICON);
    const auto* directory =
        group == nullptr ? nullptr : static_cast<const BYTE*>(LockResource(LoadResource(module, group)));
    if (directory == nullptr) {
        fail(L"no icon group 1");
        return;
    }
    // Sizes drawn for their size, not scaled from another: the small icon at 100 %, 150 % and
    // 200 % (16, 24, 32), the large ones (48) and Explorer's biggest view (256).
    const WORD count = reinterpret_cast<const WORD*>(directory)[2];
    const auto* entries = reinterpret_cast<const IconDirectoryEntry*>(directory + 3 * sizeof(WORD));
    for (const int size : {16, 24, 32, 48, 256}) {
        bool found = false;
        for (WORD i = 0; i < count; ++i) {
            const int width = entries[i].width == 0 ? 256 : entries[i].width;
            found = found || (width == size && entries[i].bitCount == 32);
        }
        if (!found) {
            fail(L"no 32-bit icon of size", std::to_wstring(size));
        }
    }
    FreeLibrary(module);
}

} // namespace

int wmain(int argc, wchar_t* argv[]) {
    if (argc != 4) {
        std::fwprintf(stderr, L"usage: ResourceCheck.exe <exe> <version> <company>\n");
        return 2;
    }
    checkVersion(argv[1], argv[2], argv[3]);
    checkManifest(argv[1]);
    checkIcon(argv[1]);
    return g_failures == 0 ? 0 : 1;
}
