// Starts a program the way a desktop shortcut, a menu or Explorer does: from a
// window program with no console, through ShellExecuteExW, so that the program
// has no console to attach to and no standard handles. Writes the started
// process's id to a file, waits for it and ends with its exit code.
//
//   e2e_shortcut_launcher.exe PID_FILE PROGRAM FOLDER PARAMETERS
#include <windows.h>

#include <shellapi.h>

#include <string>

namespace {

// Written beside the file and renamed into place, so a reader never sees half of it.
bool writeProcessId(const std::wstring& path, DWORD processId) {
    const std::wstring temporary = path + L".tmp";
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const std::string text = std::to_string(processId);
    DWORD written = 0;
    const bool ok =
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
        written == text.size();
    CloseHandle(file);
    return ok && MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    if (__argc != 5) return 100;
    // Whatever the test process handed down: a shortcut's program has none.
    for (DWORD which : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE})
        SetStdHandle(which, nullptr);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = __wargv[2];
    info.lpDirectory = __wargv[3];
    info.lpParameters = __wargv[4];
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&info) || !info.hProcess) return 101;
    if (!writeProcessId(__wargv[1], GetProcessId(info.hProcess))) return 102;
    WaitForSingleObject(info.hProcess, INFINITE);
    DWORD exitCode = 103;
    GetExitCodeProcess(info.hProcess, &exitCode);
    CloseHandle(info.hProcess);
    return static_cast<int>(exitCode);
}
