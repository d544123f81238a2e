// The contract tables (contract/) run against the in-memory platform.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/memory/memory_file_system.h"
#include "platform/memory/memory_platform.h"
#include "platform/memory/memory_registry.h"
#include "tests/platform/contract/desktop_contract.h"
#include "tests/platform/contract/elevation_contract.h"
#include "tests/platform/contract/file_system_contract.h"
#include "tests/platform/contract/registry_contract.h"

namespace korvelle::platform::contract {
namespace {

using memory::FileLock;
using memory::MemoryFileSystem;

// Set-up and inspection speak to files_ directly, while the case works through files() on the same
// object, so both see one disk. Names from a case are relative and are joined to folder_ or
// outside_ here.
class MemoryFileSystemFixture final : public FileSystemFixture {
public:
    // The folder is added before it is locked, and the lock is kept in lock_ so that it lasts as
    // long as the fixture. outside_ gets no lock, as the contract asks.
    MemoryFileSystemFixture() {
        files_.requireFolderLock(true);
        files_.addDirectory(folder_);
        files_.addDirectory(outside_);
        auto lock = files_.lockFolder(folder_);
        if (lock.ok()) lock_ = std::move(lock.value());
    }

    FileSystem& files() override { return files_; }
    const std::wstring& folder() const override { return folder_; }

    // The bytes are stored as given even for a runnable file; no real program has to be put in
    // their place here.
    void putFile(const std::wstring& name, const std::string& bytes, std::uint32_t attrs,
                 bool /*runnable*/) override {
        files_.addFile(folder_ + L"\\" + name, bytes, attrs);
    }

    void hold(const std::wstring& name, Holder holder) override {
        const std::wstring path = folder_ + L"\\" + name;
        // Remembered before the switch, so release() knows the path for every kind of holder. For
        // None and MappedHere it then merely sets a lock of None.
        held_ = path;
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
            // Both become the same lock, so a case sees no difference here between a running
            // program and a loaded module.
            case Holder::RunningImage:
            case Holder::LoadedModule:
                return files_.setLock(path, FileLock::RunningImage);
        }
    }

    const std::wstring& outside() const override { return outside_; }
    void putFileOutside(const std::wstring& name, const std::string& bytes) override {
        files_.addFile(outside_ + L"\\" + name, bytes);
    }
    FolderState outsideState() override { return stateOf(outside_); }
    void putLink(const std::wstring& name, const std::wstring& target) override {
        files_.addLink(folder_ + L"\\" + name, target);
    }

    // A second drive letter for C: and a short name for the folder above this one.
    std::vector<std::wstring> otherSpellings(const std::wstring& path) override {
        // The aliases are added on the first request only, so a case that never asks for other
        // spellings runs without them.
        if (!aliased_) {
            files_.addAlias(L"Y:", L"C:\\");
            files_.addAlias(L"C:\\GAMES~1", L"C:\\Games");
            aliased_ = true;
        }
        // The cuts drop C: (2 characters) and C:\Games (8 characters). C:\Games\SC thus becomes
        // Y:\Games\SC and C:\GAMES~1\SC. The path must begin with C:\Games, or the second spelling
        // names something else; one shorter than 8 characters makes substr throw.
        return {L"Y:" + path.substr(2), L"C:\\GAMES~1" + path.substr(8)};
    }

    std::optional<std::string> whyNoSmallVolume() override { return std::nullopt; }
    // The result is a plain directory below folder(), and the limit on free space is not tied to
    // it.
    std::wstring smallVolume(const std::wstring& name, std::uint32_t bytes) override {
        const std::wstring path = folder_ + L"\\" + name;
        files_.addDirectory(path);
        files_.setFreeSpace(bytes);  // one disk for everything here
        return path;
    }

    // A lock that travelled with a renamed file stays on it; the state below
    // does not show locks.
    void release() override {
        // Empty means nothing is held. The path is cleared at the end, so a second release() does
        // nothing.
        if (held_.empty()) return;
        try {
            files_.setLock(held_, FileLock::None);
        } catch (const std::invalid_argument&) {
            // deleted or renamed meanwhile
        }
        held_.clear();
    }

    FolderState state() override { return stateOf(folder_); }

    FolderState stateOf(const std::wstring& folder) const {
        FolderState state;
        // The closing backslash keeps neighbours out: C:\Games\SC2\a.txt does not match
        // C:\Games\SC\. A file further down is listed by its relative path, such as Sub\a.txt.
        const std::wstring prefix = folder + L"\\";
        for (const auto& [path, file] : files_.snapshot()) {
            if (path.compare(0, prefix.size(), prefix) != 0) continue;
            const std::wstring name = path.substr(prefix.size());
            // The lock file belongs to the fixture's own lock and would otherwise turn up in every
            // comparison of the folder.
            if (name == L"korvelle.lock") continue;
            // The attributes are masked because FileState compares them exactly; a bit outside
            // kComparedAttributes would make equal files differ.
            state[name] = FileState{std::string(file.bytes.begin(), file.bytes.end()),
                                    file.attrs & kComparedAttributes};
        }
        return state;
    }

    bool wine() const override { return false; }
    bool readOnlyEnforced() const override { return true; }

private:
    MemoryFileSystem files_;
    // otherSpellings() cuts fixed lengths off this path, so a change of its first part must be
    // made there too.
    std::wstring folder_ = L"C:\\Games\\SC";
    std::wstring outside_ = L"C:\\Victim";
    // Declared after files_, so it is destroyed first and the lock is let go while the file system
    // still exists.
    std::unique_ptr<FolderLock> lock_;
    // Full path last given to hold(), empty once released.
    std::wstring held_;
    bool aliased_ = false;
};

// Set-up goes to the set-up calls of registry_, and the case gets the same object as a Registry,
// so a value put in here is what an opened key reads.
class MemoryRegistryFixture final : public RegistryFixture {
public:
    Registry& registry() override { return registry_; }
    const std::wstring& keyPath() const override { return keyPath_; }
    void setString(const std::wstring& key, const std::wstring& name,
                   const std::wstring& value) override {
        registry_.setRegistryString(key, name, value);
    }
    void setExpandString(const std::wstring& key, const std::wstring& name,
                         const std::wstring& value) override {
        registry_.setRegistryExpandString(key, name, value);
    }
    void setDword(const std::wstring& key, const std::wstring& name, std::uint32_t value) override {
        registry_.setRegistryDword(key, name, value);
    }
    std::optional<std::wstring> storedString(const std::wstring& key,
                                             const std::wstring& name) override {
        const auto value = registry_.readRegistryValue(key, name);
        if (!value) return std::nullopt;
        // get_if gives null when the value holds another alternative, so a number comes back as
        // nullopt instead of throwing.
        if (const auto* text = std::get_if<std::wstring>(&*value)) return *text;
        return std::nullopt;
    }
    void setEnvironment(const std::wstring& name, const std::wstring& value) override {
        // An empty value means unset and is not stored. Stored as an empty string, it could make
        // %KorvelleUnset%\SC expand to \SC, where the contract expects the text unchanged.
        if (!value.empty()) registry_.setEnvironmentVariable(name, value);
    }
    void refuseEverything(const std::wstring& key) override {
        // Added first because the contract wants a missing key created; the denial is then laid on
        // a key that exists.
        registry_.addRegistryKey(key);
        registry_.denyRegistry(key, memory::RegistryDenial::OpenRefused);
    }
    bool wine() const override { return false; }

private:
    memory::MemoryRegistry registry_;
    // A fixed path is enough, since each fixture has a registry of its own.
    std::wstring keyPath_ = L"SOFTWARE\\KorvelleTest\\c1";
};

// Passes every call on and keeps what succeeded: what the system would have
// started or opened.
class SucceededCalls final : public Desktop {
public:
    explicit SucceededCalls(Desktop& desktop) : desktop_(desktop) {}
    ErrorCode exploreFolder(const std::wstring& folder) override {
        return desktop_.exploreFolder(folder);
    }
    ErrorCode openDocument(const std::wstring& verb, const std::wstring& target) override {
        const ErrorCode code = desktop_.openDocument(verb, target);
        // Only the target is kept, not the verb, and a target opened twice counts once.
        if (code == error::kSuccess) opened.insert(target);
        return code;
    }
    ErrorCode startProgram(const std::wstring& exePath, const std::wstring& workingDir) override {
        const ErrorCode code = desktop_.startProgram(exePath, workingDir);
        // Starting the same program again replaces the working folder, so the last successful
        // start is the one reported.
        if (code == error::kSuccess) started[exePath] = workingDir;
        return code;
    }
    std::optional<std::wstring> specialFolderPath(int csidl) override {
        return desktop_.specialFolderPath(csidl);
    }
    ErrorCode createShortcut(const std::wstring& target, const std::wstring& arguments,
                             const std::wstring& shortcutFile, const std::wstring& description,
                             const std::wstring& workingDir) override {
        return desktop_.createShortcut(target, arguments, shortcutFile, description, workingDir);
    }
    bool shortcutNameTaken(const std::wstring& shortcutFile) override {
        return desktop_.shortcutNameTaken(shortcutFile);
    }

    std::set<std::wstring> opened;
    std::map<std::wstring, std::wstring> started;

private:
    // Not owned: the wrapped desktop must outlive this object.
    Desktop& desktop_;
};

// The case is handed calls_, which forwards to os_ and notes successes. Set-up goes to os_
// directly and so leaves no trace in those notes.
class MemoryDesktopFixture final : public DesktopFixture {
public:
    MemoryDesktopFixture() {
        os_.addDirectory(folder_);
        const std::pair<int, std::wstring> folders[] = {
            {special_folder::kCommonDesktopDirectory, L"C:\\users\\Public\\Desktop"},
            {special_folder::kFavorites, L"C:\\users\\player\\Favorites"},
            {special_folder::kProgramFiles, L"C:\\Program Files"}};
        for (const auto& [csidl, path] : folders) {
            // Each special folder is both made and registered, so the path that is looked up also
            // exists as a directory.
            os_.addDirectory(path);
            os_.setSpecialFolder(csidl, path);
        }
    }
    Desktop& desktop() override { return calls_; }
    const std::wstring& folder() const override { return folder_; }
    void makeFolder(const std::wstring& path) override { os_.addDirectory(path); }
    // MZ is how a Windows executable begins; nothing more of one is written.
    void putProgram(const std::wstring& path) override { os_.addFile(path, "MZ"); }
    std::optional<std::wstring> ranIn(const std::wstring& path) override {
        // The path is matched exactly as it was passed to startProgram; another spelling of it is
        // not found.
        const auto it = calls_.started.find(path);
        if (it == calls_.started.end()) return std::nullopt;
        return it->second;
    }
    // A start that failed was never noted, so the program counts as idle.
    bool stayedIdle(const std::wstring& path) override { return !ranIn(path); }
    bool addressOpened(const std::wstring& address) override {
        return calls_.opened.count(address) != 0;
    }
    std::optional<std::pair<std::wstring, std::wstring>> shortcut(
        const std::wstring& file) override {
        // Two things must hold: the file is there now, and a successful request made it. A file
        // put there by other means, or a shortcut deleted since, gives nullopt.
        if (!os_.hasFile(file)) return std::nullopt;
        for (const auto& request : os_.shortcutRequests()) {
            if (request.shortcutFile == file && request.result == error::kSuccess)
                return std::pair(request.target, request.arguments);
        }
        return std::nullopt;
    }
    bool directoryExists(const std::wstring& path) override { return os_.hasDirectory(path); }
    void putFile(const std::wstring& path, const std::string& bytes) override {
        os_.addFile(path, bytes);
    }
    std::optional<std::string> fileBytes(const std::wstring& path) override {
        const auto bytes = os_.fileBytes(path);
        if (!bytes) return std::nullopt;
        return std::string(bytes->begin(), bytes->end());
    }
    void putLink(const std::wstring& path, const std::wstring& target) override {
        os_.addLink(path, target);
    }
    void putHardLink(const std::wstring& path, const std::wstring& existing) override {
        os_.addHardLink(path, existing);
    }
    bool wine() const override { return false; }

private:
    memory::MemoryPlatform os_;
    // Built from a reference to os_, so os_ has to be declared before it.
    SucceededCalls calls_{static_cast<memory::MemoryDesktop&>(os_)};
    std::wstring folder_ = L"C:\\Users\\player\\c1";
};

// The elevated copy as scripted here: it takes the parameters childParameters
// gave, as the program would be started with them.
class MemoryElevationFixture final : public ElevationFixture {
public:
    MemoryElevationFixture() {
        // Reads four words parted by spaces: helper, pipe, exit code and text in hex. With exit
        // code 5 and 4f4b, the run finishes with 5 and the text OK. The pipe is read only to reach
        // the words after it.
        os_.setElevatedChild([](const std::wstring& parameters) {
            std::wistringstream words(parameters);
            std::wstring helper, pipe, hex;
            std::uint32_t exitCode = 0;
            words >> helper >> pipe >> exitCode >> hex;
            if (helper != L"--helper=elevated") return ElevatedRun{};
            std::string text;
            // A lone - stands for empty text, because an empty word could not be read from the
            // stream. Two digits make one byte: 4f gives O, 4b gives K. Testing i + 1 keeps an odd
            // last digit from being read as a byte.
            for (std::size_t i = 0; hex != L"-" && i + 1 < hex.size(); i += 2)
                text += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
            return ElevatedRun{ElevatedRunStatus::Finished, error::kSuccess, exitCode, text};
        });
    }
    Elevation& elevation() override { return os_; }
    std::wstring childParameters(const std::wstring& pipe, std::uint32_t exitCode,
                                 const std::string& text) override {
        // The words this builds are the ones the scripted child takes apart, so their order and
        // the hex form must change in both together.
        return elevatedChildParameters(pipe, exitCode, text);
    }
    std::optional<std::string> declineNextPrompt() override {
        // Takes away the child scripted in the constructor. Nothing in this class puts it back, so
        // a case that needs a finished run afterwards needs a new fixture.
        os_.setElevatedChild(nullptr);
        return std::nullopt;
    }
    std::optional<std::string> mapNetworkDrive(const std::wstring& drive,
                                               const std::wstring& share) override {
        os_.mapNetworkDrive(drive, share);
        return std::nullopt;
    }
    std::wstring makeFolder(const std::wstring& name) override {
        const std::wstring path = L"C:\\Games\\" + name;
        os_.addDirectory(path);
        return path;
    }

private:
    memory::MemoryPlatform os_;
};

}  // namespace

// The factories stand outside the unnamed namespace because the contract cases call them from
// other source files; the classes they build stay private to this one.
std::unique_ptr<ElevationFixture> makeElevationFixture() {
    return std::make_unique<MemoryElevationFixture>();
}

std::unique_ptr<DesktopFixture> makeDesktopFixture() {
    return std::make_unique<MemoryDesktopFixture>();
}

// Each call builds a new in-memory disk, so the fixed folder names cannot clash between cases.
std::unique_ptr<FileSystemFixture> makeFileSystemFixture() {
    return std::make_unique<MemoryFileSystemFixture>();
}

std::unique_ptr<RegistryFixture> makeRegistryFixture() {
    return std::make_unique<MemoryRegistryFixture>();
}

}  // namespace korvelle::platform::contract
