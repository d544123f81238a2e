// What every FileSystem does, written once: the in-memory one runs these
// cases natively, the Win32 one under Wine. Each side defines
// makeFileSystemFixture(). The in-memory platform follows Windows; a case
// that Wine does otherwise carries a mark saying what Wine does and why, and
// the Win32 side expects that under Wine.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace korvelle::platform::contract {

// How another process holds a file while a case runs.
enum class Holder {
    None,
    OpenShareReadWrite,        // open for reading, sharing read and write, not delete
    OpenShareReadWriteDelete,  // open for reading, sharing read, write and delete
    OpenExclusive,             // open for reading, sharing nothing
    RunningImage,              // it is the executable of a running process
    LoadedModule,              // another process has it loaded as a module
    MappedHere,                // this process holds a view of it (mapReadOnly)
};

// A file's bytes and the attributes that mean something on every system
// (read-only, hidden, system): Wine shows every file as archive.
struct FileState {
    std::string bytes;
    std::uint32_t attrs = 0;
    bool operator==(const FileState&) const = default;
};
// The files of a folder by name, the folder's lock file left out.
using FolderState = std::map<std::wstring, FileState>;

inline constexpr std::uint32_t kComparedAttributes =
    attributes::kReadOnly | attributes::kHidden | attributes::kSystem;

// A fresh implementation and what a case needs around it. Set-up and
// inspection go around the interface (the system's own calls, or the
// in-memory platform's set-up), so a fault in it cannot hide itself.
class FileSystemFixture {
public:
    virtual ~FileSystemFixture() = default;
    virtual FileSystem& files() = 0;
    // An empty folder of this case, its lock held through files().
    virtual const std::wstring& folder() const = 0;
    // A file in folder() with these bytes and attributes; runnable: a program
    // that can be started or loaded (the bytes are then the program's own).
    virtual void putFile(const std::wstring& name, const std::string& bytes, std::uint32_t attrs,
                         bool runnable) = 0;
    // Another process takes hold of the file (None and MappedHere: nothing).
    virtual void hold(const std::wstring& name, Holder holder) = 0;
    // A folder outside folder(), not locked, with a file in it.
    virtual const std::wstring& outside() const = 0;
    virtual void putFileOutside(const std::wstring& name, const std::string& bytes) = 0;
    virtual FolderState outsideState() = 0;
    // A symbolic link name in folder() to target (a full path, a file or a folder).
    virtual void putLink(const std::wstring& name, const std::wstring& target) = 0;
    // Other spellings of path (folder() or a name in it) that are no link:
    // another drive letter for the same folder, an 8.3 short name.
    virtual std::vector<std::wstring> otherSpellings(const std::wstring& path) = 0;
    // Why no small volume can be had here; nullopt where smallVolume works.
    virtual std::optional<std::string> whyNoSmallVolume() = 0;
    // A folder name in folder() on a volume that takes only bytes more.
    virtual std::wstring smallVolume(const std::wstring& name, std::uint32_t bytes) = 0;
    // Every holder lets go.
    virtual void release() = 0;
    virtual FolderState state() = 0;
    // Under Wine, not Windows.
    virtual bool wine() const = 0;
    // Whether the file system refuses writing a read-only file to this user
    // (Wine run as root does not: the Unix permission bits do not stop root).
    virtual bool readOnlyEnforced() const = 0;
};

std::unique_ptr<FileSystemFixture> makeFileSystemFixture();

}  // namespace korvelle::platform::contract
