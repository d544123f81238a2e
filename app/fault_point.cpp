#include "app/fault_point.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace korvelle::app {

// KORVELLE_FAULT_MESSAGE, when set, is the exception's text (UTF-8).
void faultPoint(const char* handlerName) {
    const char* target = std::getenv("KORVELLE_FAULT_IN");
    if (!target || std::strcmp(target, handlerName) != 0) return;
    const char* message = std::getenv("KORVELLE_FAULT_MESSAGE");
    throw std::runtime_error(message ? std::string(message)
                                     : std::string("在 ") + handlerName + " 中注入的故障");
}

}  // namespace korvelle::app

namespace korvelle::app {
namespace {

class PausingFileSystem final : public platform::FileSystem {
public:
    PausingFileSystem(platform::FileSystem& inner, long pauseAt, unsigned long pauseMs)
        : inner_(inner), pauseAt_(pauseAt), pauseMs_(pauseMs) {}

    std::wstring ownExeDirectory() override { return inner_.ownExeDirectory(); }
    std::wstring currentDirectory() override { return inner_.currentDirectory(); }
    bool fileExists(const std::wstring& p) override { return inner_.fileExists(p); }
    bool directoryExists(const std::wstring& p) override { return inner_.directoryExists(p); }
    platform::ErrorCode createDirectoryPath(const std::wstring& p) override {
        return inner_.createDirectoryPath(p);
    }
    platform::Result<std::unique_ptr<platform::HeldForReading>> holdForReading(
        const std::wstring& p) override {
        return inner_.holdForReading(p);
    }
    // By name, so that its renames meet the pause too.
    platform::Result<std::unique_ptr<platform::HeldOwnFile>> holdOwnFile(
        const std::wstring& p) override {
        return platform::holdOwnFileByName(*this, p);
    }
    platform::Result<std::unique_ptr<platform::MappedFile>> mapReadOnly(
        const std::wstring& p) override {
        return inner_.mapReadOnly(p);
    }
    platform::Result<std::uint32_t> getAttributes(const std::wstring& p) override {
        return inner_.getAttributes(p);
    }
    platform::Result<platform::FileIdentity> fileIdentity(const std::wstring& p) override {
        return inner_.fileIdentity(p);
    }
    platform::ErrorCode setAttributes(const std::wstring& p, std::uint32_t a) override {
        return inner_.setAttributes(p, a);
    }
    platform::ErrorCode deleteFile(const std::wstring& p) override { return inner_.deleteFile(p); }
    platform::ErrorCode writeNewFile(const std::wstring& p,
                                     std::span<const std::uint8_t> b) override {
        return inner_.writeNewFile(p, b);
    }
    platform::ErrorCode copyFile(const std::wstring& f, const std::wstring& t, bool o,
                                 bool fl) override {
        return inner_.copyFile(f, t, o, fl);
    }
    platform::ErrorCode moveFile(const std::wstring& f, const std::wstring& t) override {
        if (++moves_ == pauseAt_) Sleep(pauseMs_);
        return inner_.moveFile(f, t);
    }
    platform::ErrorCode checkNotInUse(const std::wstring& p) override {
        return inner_.checkNotInUse(p);
    }
    platform::ErrorCode checkOwnName(const std::wstring& p) override {
        return inner_.checkOwnName(p);
    }
    std::optional<std::wstring> resolvedPath(const std::wstring& p) override {
        return inner_.resolvedPath(p);
    }
    platform::Result<std::unique_ptr<platform::FolderLock>> lockFolder(
        const std::wstring& p) override {
        return inner_.lockFolder(p);
    }
    platform::ErrorCode removeDirectory(const std::wstring& p) override {
        return inner_.removeDirectory(p);
    }
    platform::Result<std::vector<platform::DirectoryEntry>> listDirectory(
        const std::wstring& p) override {
        return inner_.listDirectory(p);
    }
    platform::ErrorCode createHardLink(const std::wstring& e, const std::wstring& l) override {
        return inner_.createHardLink(e, l);
    }
    platform::Result<std::vector<platform::DirectoryEntry>> listNames(
        const std::wstring& p) override {
        return inner_.listNames(p);
    }
    platform::CopiedName copyAsItself(const std::wstring& f, const std::wstring& ff,
                                      const std::wstring& t) override {
        return inner_.copyAsItself(f, ff, t);
    }
    platform::CopiedName linkAsItself(const std::wstring& f, const std::wstring& ff,
                                      const std::wstring& t) override {
        return inner_.linkAsItself(f, ff, t);
    }
    bool folderLockHeld(const std::wstring& p) override { return inner_.folderLockHeld(p); }
    platform::Result<std::unique_ptr<platform::FolderLock>> tryLockFolder(
        const std::wstring& p) override {
        return inner_.tryLockFolder(p);
    }
    platform::ErrorCode appendLocked(const std::wstring& p,
                                     std::span<const std::uint8_t> b) override {
        return inner_.appendLocked(p, b);
    }

private:
    platform::FileSystem& inner_;
    long pauseAt_;
    unsigned long pauseMs_;
    long moves_ = 0;
};

}  // namespace

platform::FileSystem& withPausePoint(platform::FileSystem& files) {
    const char* at = std::getenv("KORVELLE_PAUSE_BEFORE_MOVE");
    if (!at) return files;
    const char* ms = std::getenv("KORVELLE_PAUSE_MS");
    static PausingFileSystem pausing(files, std::atol(at),
                                     ms ? std::strtoul(ms, nullptr, 10) : 4000);
    return pausing;
}

}  // namespace korvelle::app
