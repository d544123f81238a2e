// A process killed at one call: every call up to killAt passes through; that
// call does part of its work (a write or a copy leaves half of the bytes
// under the target's name), and no later call changes anything.
#pragma once

#include <cstddef>
#include <limits>
#include <memory>

#include "platform/file_system.h"

namespace korvelle::platform::memory {

// killAt_ is the zero-based number of the fatal call. With killAt 2, calls 0 and 1 pass, call 2 is
// the killed one and later ones are refused with kDead. Each counted operation must move calls_ by
// exactly one, or the numbers of the calls after it shift.
class DyingFileSystem : public FileSystem {
public:
    // No call is killed with this value, so such a run can measure callCount(). If it gives n, the
    // values 0 to n - 1 of killAt stop the same run at each of its counted calls in turn.
    static constexpr std::size_t kNever = std::numeric_limits<std::size_t>::max();

    DyingFileSystem(FileSystem& inner, std::size_t killAt) : inner_(inner), killAt_(killAt) {}

    // Calls made, the killed one included.
    std::size_t callCount() const { return calls_; }
    // With killAt 2, calls_ is 2 after two passed calls, which is still false, and 3 once the
    // killed call has been counted.
    bool killed() const { return calls_ > killAt_; }

    // These two do not ask the counter: they leave the kill point where it is and still answer
    // after it.
    std::wstring ownExeDirectory() override { return inner_.ownExeDirectory(); }
    std::wstring currentDirectory() override { return inner_.currentDirectory(); }
    bool fileExists(const std::wstring& path) override {
        // alive() has to stand on the left: it counts the call, and once it is false inner_ is not
        // asked. After the kill a path therefore reads as missing.
        return alive() && inner_.fileExists(path);
    }
    bool directoryExists(const std::wstring& path) override {
        return alive() && inner_.directoryExists(path);
    }
    ErrorCode createDirectoryPath(const std::wstring& path) override {
        return alive() ? inner_.createDirectoryPath(path) : kDead;
    }
    Result<std::unique_ptr<HeldForReading>> holdForReading(const std::wstring& path) override {
        if (!alive()) return Result<std::unique_ptr<HeldForReading>>::failure(kDead);
        return inner_.holdForReading(path);
    }
    // Its renames and delete are this object's calls, killed as any.
    Result<std::unique_ptr<HeldOwnFile>> holdOwnFile(const std::wstring& path) override {
        // Taking the hold is not counted here; what counts is the calls holdOwnFileByName makes on
        // this object.
        return holdOwnFileByName(*this, path);
    }
    Result<std::unique_ptr<MappedFile>> mapReadOnly(const std::wstring& path) override {
        if (!alive()) return Result<std::unique_ptr<MappedFile>>::failure(kDead);
        return inner_.mapReadOnly(path);
    }
    Result<std::uint32_t> getAttributes(const std::wstring& path) override {
        if (!alive()) return Result<std::uint32_t>::failure(kDead);
        return inner_.getAttributes(path);
    }
    Result<FileIdentity> fileIdentity(const std::wstring& path) override {
        if (!alive()) return Result<FileIdentity>::failure(kDead);
        return inner_.fileIdentity(path);
    }
    ErrorCode setAttributes(const std::wstring& path, std::uint32_t attrs) override {
        return alive() ? inner_.setAttributes(path, attrs) : kDead;
    }
    ErrorCode deleteFile(const std::wstring& path) override {
        return alive() ? inner_.deleteFile(path) : kDead;
    }
    ErrorCode writeNewFile(const std::wstring& path, std::span<const std::uint8_t> bytes) override {
        // dyingNow() must be asked before alive(). It counts the call only when this is the fatal
        // one and otherwise leaves that to alive(), so a write counts once. In the other order
        // alive() would already have moved the counter past killAt_.
        if (dyingNow()) {
            // Of 5 bytes the first 2 are written; 1 byte leaves an empty file. The inner result is
            // dropped because the caller gets kDead either way.
            inner_.writeNewFile(path, bytes.first(bytes.size() / 2));
            return kDead;
        }
        return alive() ? inner_.writeNewFile(path, bytes) : kDead;
    }
    // Killed part-way, the target holds the first half of the source: what
    // an interrupted CopyFile leaves.
    ErrorCode copyFile(const std::wstring& from, const std::wstring& to, bool overwrite,
                       bool flush) override {
        if (dyingNow()) {
            // The steps of a killed copy go to inner_ directly, so they are not counted as calls.
            // A source that cannot be mapped ends the copy with the target as it was.
            auto source = inner_.mapReadOnly(from);
            if (!source) return kDead;
            if (inner_.fileExists(to)) {
                // Without overwrite an existing target keeps its content. With it, the old file
                // has to go first, since the memory file system's writeNewFile refuses a name that
                // exists.
                if (!overwrite) return kDead;
                if (inner_.deleteFile(to) != error::kSuccess) return kDead;
            }
            const auto bytes = (*source)->bytes();
            inner_.writeNewFile(to, bytes.first(bytes.size() / 2));
            return kDead;
        }
        return alive() ? inner_.copyFile(from, to, overwrite, flush) : kDead;
    }
    ErrorCode moveFile(const std::wstring& from, const std::wstring& to) override {
        // A rename has no half-done state here: when it is the killed call, both names stay as
        // they were.
        return alive() ? inner_.moveFile(from, to) : kDead;
    }
    ErrorCode checkNotInUse(const std::wstring& path) override {
        return alive() ? inner_.checkNotInUse(path) : kDead;
    }
    ErrorCode checkOwnName(const std::wstring& path) override {
        return alive() ? inner_.checkOwnName(path) : kDead;
    }
    std::optional<std::wstring> resolvedPath(const std::wstring& path) override {
        if (!alive()) return std::nullopt;
        return inner_.resolvedPath(path);
    }
    Result<std::unique_ptr<FolderLock>> lockFolder(const std::wstring& folder) override {
        if (!alive()) return Result<std::unique_ptr<FolderLock>>::failure(kDead);
        return inner_.lockFolder(folder);
    }
    ErrorCode removeDirectory(const std::wstring& path) override {
        return alive() ? inner_.removeDirectory(path) : kDead;
    }
    Result<std::vector<DirectoryEntry>> listDirectory(const std::wstring& folder) override {
        if (!alive()) return Result<std::vector<DirectoryEntry>>::failure(kDead);
        return inner_.listDirectory(folder);
    }
    ErrorCode createHardLink(const std::wstring& existing, const std::wstring& link) override {
        return alive() ? inner_.createHardLink(existing, link) : kDead;
    }
    Result<std::vector<DirectoryEntry>> listNames(const std::wstring& folder) override {
        if (!alive()) return Result<std::vector<DirectoryEntry>>::failure(kDead);
        return inner_.listNames(folder);
    }
    // Killed part-way, as copyFile.
    CopiedName copyAsItself(const std::wstring& from, const std::wstring& fromFinal,
                            const std::wstring& to) override {
        // Nothing is deleted first, unlike in copyFile: this operation has no overwrite, so an
        // existing target is left for writeNewFile to refuse.
        if (dyingNow()) {
            auto source = inner_.mapReadOnly(from);
            if (!source) return {kDead};
            const auto bytes = (*source)->bytes();
            inner_.writeNewFile(to, bytes.first(bytes.size() / 2));
            return {kDead};
        }
        return alive() ? inner_.copyAsItself(from, fromFinal, to) : CopiedName{kDead};
    }
    CopiedName linkAsItself(const std::wstring& from, const std::wstring& fromFinal,
                            const std::wstring& to) override {
        return alive() ? inner_.linkAsItself(from, fromFinal, to) : CopiedName{kDead};
    }
    ErrorCode appendLocked(const std::wstring& path, std::span<const std::uint8_t> bytes) override {
        return alive() ? inner_.appendLocked(path, bytes) : kDead;
    }
    bool folderLockHeld(const std::wstring& folder) override {
        // The one question that a dead process answers with true: the folder reads as locked,
        // which is also what MemoryFileSystem::folderLockHeld answers on a fault.
        return !alive() || inner_.folderLockHeld(folder);
    }
    Result<std::unique_ptr<FolderLock>> tryLockFolder(const std::wstring& folder) override {
        if (!alive()) return Result<std::unique_ptr<FolderLock>>::failure(kDead);
        return inner_.tryLockFolder(folder);
    }

private:
    static constexpr ErrorCode kDead = error::kWriteFault;
    // True for a single call, which it then counts itself. On false the counter is untouched,
    // because the alive() that follows counts the call.
    bool dyingNow() {
        if (calls_ != killAt_) return false;
        ++calls_;
        return true;
    }
    // Compares the value before the increment: with killAt 2 three calls see 0, 1 and 2 and get
    // true, true, false. It changes the counter, so an operation may ask it once only.
    bool alive() { return calls_++ < killAt_; }

    // Not owned; it has to outlive this object.
    FileSystem& inner_;
    std::size_t killAt_;
    std::size_t calls_ = 0;
};

}  // namespace korvelle::platform::memory
