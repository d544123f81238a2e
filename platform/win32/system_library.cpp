/*
 * Loads system DLLs on demand and looks up their functions by name. Each accessor hands out one
 * shared SystemLibrary; its first lookup loads the DLL, and later lookups reuse the module or the
 * remembered failure. The OLE wrappers at the end take the same path through ole32(), which is how
 * the owning types in handles.h reach OLE. The process-wide search restriction is separate and
 * affects only loads made after it.
 */
#include "platform/win32/system_library.h"

#include <string>

namespace korvelle::platform::win32 {

std::wstring systemFolderPath(const wchar_t* fileName) {
    wchar_t folder[MAX_PATH];
    const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
    // A buffer that is too small yields the size needed, not a copied length, so a result of
    // MAX_PATH or more means the folder was not written.
    if (length == 0 || length >= MAX_PATH) return {};
    std::wstring path(folder, length);
    if (path.back() != L'\\') path += L'\\';
    return path + fileName;
}

namespace {

using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);

SetDefaultDllDirectoriesFunction setDefaultDllDirectories() {
    HMODULE kernel32 = ::GetModuleHandleW(L"kernel32.dll");
    if (!kernel32) return nullptr;
    return reinterpret_cast<SetDefaultDllDirectoriesFunction>(
        reinterpret_cast<void*>(::GetProcAddress(kernel32, "SetDefaultDllDirectories")));
}

// The LOAD_LIBRARY_SEARCH_* flags come with SetDefaultDllDirectories; without it
// LoadLibraryExW refuses them.
DWORD systemFolderSearchFlag() {
    // Looked up once per process. With 0 the DLL is still named by its full path, but its
    // dependencies follow the default search order.
    static const DWORD flag = setDefaultDllDirectories() ? LOAD_LIBRARY_SEARCH_SYSTEM32 : 0;
    return flag;
}

}  // namespace

bool searchDllsInSystemFolderOnly() {
    SetDefaultDllDirectoriesFunction set = setDefaultDllDirectories();
    return set && set(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

FARPROC SystemLibrary::procedure(const char* name) {
    if (!tried_) {
        // Set before the attempt, so a failed load is not repeated and its error stays for later
        // calls.
        tried_ = true;
        const std::wstring path =
            search_ == Search::sideBySide ? std::wstring(fileName_) : systemFolderPath(fileName_);
        if (path.empty()) {
            error_ = ::GetLastError();
        } else {
            // The DLL's own dependencies from the system folder too; a name the
            // manifest redirects still loads its side-by-side copy.
            module_.reset(::LoadLibraryExW(path.c_str(), nullptr, systemFolderSearchFlag()));
            if (!module_) error_ = ::GetLastError();
        }
        // Keeps a failed load from reporting success; oleInitialize relies on a nonzero code here.
        if (!module_ && error_ == error::kSuccess) error_ = ERROR_MOD_NOT_FOUND;
    }
    if (!module_) return nullptr;
    FARPROC found = ::GetProcAddress(module_.get(), name);
    if (!found) {
        const DWORD code = ::GetLastError();
        error_ = code == ERROR_SUCCESS ? ERROR_PROC_NOT_FOUND : code;
    }
    return found;
}

SystemLibrary& shell32() {
    // Constructing the object loads nothing; the DLL waits for the first find().
    static SystemLibrary library(L"shell32.dll");
    return library;
}

SystemLibrary& ole32() {
    static SystemLibrary library(L"ole32.dll");
    return library;
}

SystemLibrary& comdlg32() {
    static SystemLibrary library(L"comdlg32.dll");
    return library;
}

SystemLibrary& mpr() {
    static SystemLibrary library(L"mpr.dll");
    return library;
}

SystemLibrary& oleacc() {
    static SystemLibrary library(L"oleacc.dll");
    return library;
}

SystemLibrary& oleaut32() {
    static SystemLibrary library(L"oleaut32.dll");
    return library;
}

SystemLibrary& comctl32() {
    static SystemLibrary library(L"comctl32.dll", SystemLibrary::Search::sideBySide);
    return library;
}

HRESULT oleInitialize() {
    auto* initialize = ole32().find<decltype(::OleInitialize)>("OleInitialize");
    // The code is nonzero after a failed find(), so this is a failing HRESULT. A zero would become
    // S_OK, and OleScope would then count OLE as initialised.
    if (!initialize) return HRESULT_FROM_WIN32(ole32().error());
    return initialize(nullptr);
}

void oleUninitialize() {
    if (auto* uninitialize = ole32().find<decltype(::OleUninitialize)>("OleUninitialize"))
        uninitialize();
}

void freeTaskMemory(void* block) {
    if (auto* free = ole32().find<decltype(::CoTaskMemFree)>("CoTaskMemFree")) free(block);
}

}  // namespace korvelle::platform::win32
