// The one rule for every change this program makes to a file: the name must
// lie, as itself and not through a link, inside a folder whose lock this
// process holds. A name is opened without following a reparse point, the
// handle is checked (no reparse point, its final path is the root's final
// path followed by the same relative name), and the change is made on that
// handle, never by the path again.
#pragma once

#include <windows.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/win32/handles.h"

namespace korvelle::platform::win32 {

// The folders whose lock is held, each by its full path and its final path.
class GuardedRoots {
public:
    struct Root {
        std::wstring folder;     // full path, no trailing separator
        std::wstring finalPath;  // as GetFinalPathNameByHandleW gives it, no "\\?\" prefix
    };

    void add(Root root);
    void remove(const std::wstring& folder);
    // The root that path (a full path) lies in by its spelling, if any.
    std::optional<Root> rootOf(const std::wstring& path) const;

private:
    mutable std::mutex mutex_;
    std::vector<Root> roots_;
};

// The path without the '\\' or '/' it ends in, if any.
std::wstring withoutTrailingSeparators(std::wstring path);
// GetFullPathNameW; the path itself when it fails.
std::wstring fullPathOf(const std::wstring& path);
// The full path in the "\\?\" form ("\\?\UNC\" for a share), which no
// call cuts at MAX_PATH; every file call takes its path through this. A path
// already in a "\\?\" or "\\.\" form is left as it is.
std::wstring extendedPath(const std::wstring& path);
// The final path of a handle without the "\\?\" prefix ("\\?\UNC\" becomes "\\").
std::optional<std::wstring> finalPathOf(HANDLE handle);
bool sameName(const std::wstring& a, const std::wstring& b);

// A name opened under the rule.
struct GuardedOpen {
    KernelHandle handle;
    ErrorCode code = error::kSuccess;
    bool ok() const { return code == error::kSuccess; }
};

// Opens path (OPEN_EXISTING or CREATE_NEW) without following a reparse point
// and checks the handle against the root path lies in: kLinkRefused when it is
// a reparse point or resolves elsewhere, kOutsideFolder when path lies in no
// locked folder. A new file that fails the check is deleted again through its
// handle, so nothing stays outside.
GuardedOpen openGuarded(const GuardedRoots& roots, const std::wstring& path, DWORD access,
                        DWORD share, DWORD disposition, DWORD flags = 0);
// The check openGuarded makes, on a handle opened under the rule earlier: that
// it is still path, as itself, in a locked folder (it may have been renamed
// meanwhile by whoever shares deleting with it).
ErrorCode checkGuardedHandle(const GuardedRoots& roots, HANDLE handle, const std::wstring& path);
// The folder a name is in, opened under the rule (the root itself passes).
GuardedOpen openGuardedParent(const GuardedRoots& roots, const std::wstring& path);
// kSuccess when the handle is a file with one name; kLinkRefused otherwise.
ErrorCode checkSingleLink(HANDLE handle);
// The checked handle's own operations.
ErrorCode deleteByHandle(HANDLE handle);
ErrorCode setAttributesByHandle(HANDLE handle, DWORD attrs);
// Renames the handle's file to fullTarget (a full path). An existing name is
// replaced only with replaceExisting (the name itself, never a link's target).
ErrorCode renameByHandle(HANDLE handle, const std::wstring& fullTarget,
                         bool replaceExisting = false);
// A second name, fullTarget (a full path, never replacing one), for the handle's file.
ErrorCode linkByHandle(HANDLE handle, const std::wstring& fullTarget);

}  // namespace korvelle::platform::win32
