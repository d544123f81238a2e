// One operation at a time in a game folder: the first-time backup, the
// recovery, a conversion and a restore each hold the folder's lock for
// their whole length, and never across a question to the user.
#pragma once

#include <memory>
#include <string>

#include "platform/file_system.h"
#include "switching/file_replacement.h"

namespace korvelle::switching {

// Whether a folder another copy holds is waited for a few seconds, or
// refused at once (a window starting up shows itself first).
enum class LockWait { AFewSeconds, Never };

struct LockedFolder {
    std::unique_ptr<platform::FolderLock> lock;
    // Why the lock could not be had; ok() when it is held.
    ReplaceOutcome refusal;
    bool held() const { return lock != nullptr; }
};

// The lock file's name, for messages.
inline constexpr wchar_t kLockFileName[] = L"korvelle.lock";

inline LockedFolder lockGameFolder(platform::FileSystem& files, const std::wstring& folder,
                                   LockWait wait = LockWait::AFewSeconds) {
    auto lock = wait == LockWait::Never ? files.tryLockFolder(folder) : files.lockFolder(folder);
    if (lock) return LockedFolder{std::move(*lock), {}};
    const platform::ErrorCode code = lock.error();
    const bool blocked =
        code == platform::error::kLockBlocked || code == platform::error::kLinkRefused;
    // Held: by another copy of the tool, not by the game.
    ReplaceOutcome refusal{platform::error::isInUse(code) ? ReplaceFailure::FolderBusy
                           : blocked                      ? ReplaceFailure::LockBlocked
                                                          : classifyRefusal(code),
                           blocked ? std::wstring(kLockFileName) : L"", code};
    return LockedFolder{nullptr, refusal};
}

}  // namespace korvelle::switching
