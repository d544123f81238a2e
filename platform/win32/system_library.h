// DLLs that the first window does not need, loaded at their first use rather
// than at start-up: each import the loader resolves before wWinMain is time
// the user waits for an empty screen.
#pragma once

#include <windows.h>

#include <string>

#include "platform/error.h"
#include "platform/win32/handles.h"

namespace korvelle::platform::win32 {

// One DLL, loaded from the system folder on the first request and kept for
// the life of the object. A full path, not a bare name: the program's own
// folder (a game folder that anything may write to) is never searched.
class SystemLibrary {
public:
    enum class Search {
        systemFolder,
        // By name, for a DLL the program's manifest names as a dependent
        // assembly: the activation context then loads the side-by-side copy
        // (common controls 6) before any folder is searched, and a full path
        // would bypass it and load the old version.
        sideBySide,
    };

    explicit SystemLibrary(const wchar_t* fileName, Search search = Search::systemFolder)
        : fileName_(fileName), search_(search) {}

    // The exported function, or null with error() telling why.
    template <class Function>
    Function* find(const char* name) {
        // Through void*: FARPROC's own type says nothing of the real one.
        return reinterpret_cast<Function*>(reinterpret_cast<void*>(procedure(name)));
    }
    // Why the last find() failed: the load's or GetProcAddress's error.
    ErrorCode error() const { return error_; }

private:
    FARPROC procedure(const char* name);
    const wchar_t* fileName_;
    Search search_;
    ModuleHandle module_;
    bool tried_ = false;
    ErrorCode error_ = error::kSuccess;
};

// The process's shared instances.
SystemLibrary& shell32();
SystemLibrary& ole32();
SystemLibrary& comdlg32();
SystemLibrary& comctl32();
SystemLibrary& mpr();
// For a screen reader only: loaded at the first WM_GETOBJECT.
SystemLibrary& oleacc();
SystemLibrary& oleaut32();

// Takes the program's folder (a game folder anyone may write to) and the current folder
// out of the search for every DLL loaded from now on, dependencies of system DLLs
// included: SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32), looked up at run
// time since Windows 7 without KB2533623 lacks it. False where the system lacks it.
bool searchDllsInSystemFolderOnly();

// The full path of a file in the system folder ("C:\Windows\System32\x.dll";
// SysWOW64 for this 32-bit program on 64-bit Windows), or empty.
std::wstring systemFolderPath(const wchar_t* fileName);

}  // namespace korvelle::platform::win32
