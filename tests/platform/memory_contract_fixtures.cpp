// The contract tables (contract/) run against the in-memory platform.
#include <memory>
#include <string>

#include "platform/memory/memory_file_system.h"
#include "tests/platform/contract/file_system_contract.h"

namespace korvelle::platform::contract {
namespace {

using memory::FileLock;
using memory::MemoryFileSystem;

class MemoryFileSystemFixture final : public FileSystemFixture {
public:
    MemoryFileSystemFixture() {
        files_.requireFolderLock(true);
        files_.addDirectory(folder_);
        auto lock = files_.lockFolder(folder_);
        if (lock.ok()) lock_ = std::move(lock.value());
    }

    FileSystem& files() override { return files_; }
    const std::wstring& folder() const override { return folder_; }

    void putFile(const std::wstring& name, const std::string& bytes, std::uint32_t attrs,
                 bool /*runnable*/) override {
        files_.addFile(folder_ + L"\\" + name, bytes, attrs);
    }

    void hold(const std::wstring& name, Holder holder) override {
        const std::wstring path = folder_ + L"\\" + name;
        switch (holder) {
            case Holder::None:
            case Holder::MappedHere:
                return;
            case Holder::OpenShareReadWrite:
                return files_.setLock(path, FileLock::OpenWithoutShareDelete);
            case Holder::OpenShareReadWriteDelete:
                return files_.setLock(path, FileLock::OpenWithShareDelete);
            case Holder::OpenExclusive:
                return files_.setLock(path, FileLock::ExclusiveOpen);
            case Holder::RunningImage:
            case Holder::LoadedModule:
                return files_.setLock(path, FileLock::RunningImage);
        }
    }

    // The holders' locks stay on the entries (they travel with a renamed
    // file); the state below does not show them.
    void release() override {}

    FolderState state() override {
        FolderState state;
        const std::wstring prefix = folder_ + L"\\";
        for (const auto& [path, file] : files_.snapshot()) {
            if (path.compare(0, prefix.size(), prefix) != 0) continue;
            const std::wstring name = path.substr(prefix.size());
            if (name == L"korvelle.lock") continue;
            state[name] = FileState{std::string(file.bytes.begin(), file.bytes.end()),
                                    file.attrs & kComparedAttributes};
        }
        return state;
    }

    bool wine() const override { return false; }
    bool readOnlyEnforced() const override { return true; }

private:
    MemoryFileSystem files_;
    std::wstring folder_ = L"C:\\Games\\SC";
    std::unique_ptr<FolderLock> lock_;
};

}  // namespace

std::unique_ptr<FileSystemFixture> makeFileSystemFixture() {
    return std::make_unique<MemoryFileSystemFixture>();
}

}  // namespace korvelle::platform::contract
