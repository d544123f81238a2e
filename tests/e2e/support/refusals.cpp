#include "tests/e2e/support/refusals.h"

#include <vector>

#include "tests/e2e/support/failure.h"
#include "tests/e2e/support/text.h"

namespace korvelle::e2e {
namespace {

// Wine's own export: the Unix path of a Windows path, allocated on the process heap.
std::string unixPathOf(const std::wstring& windowsPath) {
    using GetUnixFileName = char*(CDECL*)(LPCWSTR);
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    const auto get = reinterpret_cast<GetUnixFileName>(
        reinterpret_cast<void*>(GetProcAddress(kernel, "wine_get_unix_file_name")));
    if (!get) fail(L"not running under Wine: no wine_get_unix_file_name");
    char* path = get(windowsPath.c_str());
    if (!path) fail(L"no Unix path for " + windowsPath);
    std::string result(path);
    HeapFree(GetProcessHeap(), 0, path);
    return result;
}

// Runs a Unix program through Wine's start.exe.
void runUnix(const std::wstring& arguments) {
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    const std::wstring start = std::wstring(system) + L"\\start.exe";
    std::wstring commandLine = L"start.exe /wait /unix " + arguments;
    std::vector<wchar_t> mutableLine(commandLine.begin(), commandLine.end());
    mutableLine.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(start.c_str(), mutableLine.data(), nullptr, nullptr, FALSE,
                        CREATE_NO_WINDOW, nullptr, nullptr, &startup, &info)) {
        failWithLastError(L"CreateProcessW(" + commandLine + L")");
    }
    CloseHandle(info.hThread);
    const platform::win32::KernelHandle process(info.hProcess);
    if (WaitForSingleObject(process.get(), 30000) != WAIT_OBJECT_0)
        fail(L"timed out running " + commandLine);
}

// Whether a new file can be made in the folder; the probe is removed again.
DWORD createProbe(const std::wstring& folder) {
    const std::wstring probe = folder + L"\\.korvelle-probe";
    const HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetLastError();
    CloseHandle(file);
    DeleteFileW(probe.c_str());
    return ERROR_SUCCESS;
}

// start.exe may return before the Unix program has done its work: the folder
// is probed until it answers `wanted`, for a few seconds at most.
DWORD probeUntil(const std::wstring& folder, DWORD wanted) {
    DWORD answer = createProbe(folder);
    for (int attempt = 0; attempt < 100 && answer != wanted; ++attempt) {
        Sleep(50);
        answer = createProbe(folder);
    }
    return answer;
}

}  // namespace

RefusedRegistryKey::RefusedRegistryKey(const std::wstring& path) {
    HKEY key = nullptr;
    const LSTATUS created =
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0,
                        READ_CONTROL | WRITE_DAC | KEY_WOW64_32KEY, nullptr, &key, nullptr);
    if (created != ERROR_SUCCESS) fail(L"cannot open " + path + L" to change its DACL");
    key_.reset(key);

    DWORD size = 0;
    RegGetKeySecurity(key_.get(), DACL_SECURITY_INFORMATION, nullptr, &size);
    savedDacl_.assign(size, '\0');
    if (RegGetKeySecurity(key_.get(), DACL_SECURITY_INFORMATION, savedDacl_.data(), &size) !=
        ERROR_SUCCESS) {
        fail(L"cannot read the DACL of " + path);
    }

    // An empty DACL grants nothing to anyone (a null one would grant everything).
    ACL empty;
    if (!InitializeAcl(&empty, sizeof(empty), ACL_REVISION)) failWithLastError(L"InitializeAcl");
    SECURITY_DESCRIPTOR descriptor;
    InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION);
    SetSecurityDescriptorDacl(&descriptor, TRUE, &empty, FALSE);
    if (RegSetKeySecurity(key_.get(), DACL_SECURITY_INFORMATION, &descriptor) != ERROR_SUCCESS)
        fail(L"cannot give " + path + L" an empty DACL");

    HKEY probe = nullptr;
    const LSTATUS opened =
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_SET_VALUE | KEY_WOW64_32KEY, &probe);
    if (opened == ERROR_SUCCESS) RegCloseKey(probe);
    if (opened != ERROR_ACCESS_DENIED) fail(L"an empty DACL did not refuse writes to " + path);
}

RefusedRegistryKey::~RefusedRegistryKey() {
    try {
        lift();
    } catch (...) {
        // A destructor cannot report; the next test's set-up removes the key.
    }
}

void RefusedRegistryKey::lift() {
    if (lifted_) return;
    lifted_ = true;
    if (RegSetKeySecurity(key_.get(), DACL_SECURITY_INFORMATION, savedDacl_.data()) !=
        ERROR_SUCCESS) {
        fail(L"cannot put a registry key's DACL back");
    }
    key_.reset();
}

ImmutableFolder::ImmutableFolder(const std::wstring& folder)
    : folder_(folder), unixPath_(toWide(unixPathOf(folder))) {
    runUnix(L"/usr/bin/chattr +i \"" + unixPath_ + L"\"");
    const DWORD refused = probeUntil(folder_, ERROR_ACCESS_DENIED);
    if (refused != ERROR_ACCESS_DENIED) {
        lift();
        fail(L"chattr +i did not make " + folder_ +
             L" refuse new files with access denied (it needs root with CAP_LINUX_IMMUTABLE "
             L"on a file system that supports it); the folder answered " +
             std::to_wstring(refused));
    }
}

ImmutableFolder::~ImmutableFolder() {
    try {
        lift();
    } catch (...) {
        // A destructor cannot report; the harness makes the scratch folders mutable again.
    }
}

void ImmutableFolder::lift() {
    if (lifted_) return;
    lifted_ = true;
    runUnix(L"/usr/bin/chattr -i \"" + unixPath_ + L"\"");
    if (probeUntil(folder_, ERROR_SUCCESS) != ERROR_SUCCESS)
        fail(L"chattr -i did not make " + folder_ + L" take new files again");
}

}  // namespace korvelle::e2e
