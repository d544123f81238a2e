/*
 * Keeps a Windows-like tree in maps keyed by case-folded full paths with links followed; the
 * spelling to show is stored beside the key. A recorded call passes record() first, which logs it,
 * runs a planted action and picks a fault. Then resolve() turns the path into keys, guard(), where
 * a call uses it, refuses names reached through links or outside the locked folder, and the maps
 * are read or changed. New content goes through storeBytes(), which keeps free space and
 * hard-linked names in step. Set-up and inspection methods skip record(), so they do not shift the
 * numbers that planted faults wait for.
 */
#include "platform/memory/memory_file_system.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <utility>

#include "platform/memory/path_text.h"

namespace korvelle::platform::memory {

namespace {

// A copy of the bytes at the time of mapping. A real view would show later
// writes by others; callers must not rely on either behaviour.
class MemoryMappedFile : public MappedFile {
public:
    // The two pointers are held for their use counts, not for the ints behind them: destroying the
    // view lowers the counts without any call back to the file system. liveMappingCount() reads
    // the count of allViews.
    MemoryMappedFile(std::vector<std::uint8_t> bytes, std::shared_ptr<int> fileViews,
                     std::shared_ptr<int> allViews)
        : bytes_(std::move(bytes)),
          fileViews_(std::move(fileViews)),
          allViews_(std::move(allViews)) {}
    // The span points into bytes_, so it is valid only while this object lives.
    std::span<const std::uint8_t> bytes() const override { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
    std::shared_ptr<int> fileViews_;
    std::shared_ptr<int> allViews_;
};

// Reads a copy taken when the file was held: nobody may change it meanwhile.
class MemoryHeldForReading : public HeldForReading {
public:
    // The size comes apart from the bytes because a file marked huge reports kHugeSize while it
    // holds far fewer bytes.
    MemoryHeldForReading(std::vector<std::uint8_t> bytes, FileIdentity identity, std::uint64_t size,
                         std::shared_ptr<int> holds)
        : bytes_(std::move(bytes)), identity_(identity), size_(size), holds_(std::move(holds)) {}
    FileIdentity identity() const override { return identity_; }
    std::uint64_t size() const override { return size_; }
    Result<std::size_t> read(std::span<std::uint8_t> into) override {
        // offset_ never passes bytes_.size(), so the subtraction cannot wrap. Reading 10 bytes
        // with a buffer of 4 gives 4, 4, 2 and then 0; the end of the file is a success with 0,
        // not an error.
        const std::size_t count = std::min(into.size(), bytes_.size() - offset_);
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset_), count, into.begin());
        offset_ += count;
        return Result<std::size_t>(count);
    }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t offset_ = 0;
    FileIdentity identity_;
    std::uint64_t size_;
    std::shared_ptr<int> holds_;
};

// Every file of the in-memory volumes is on one volume.
constexpr std::uint32_t kVolumeSerial = 0x4B4F5256;

// These two flags are not stored: a file with no flags left reads back as kNormal, and folders are
// known from directories_.
constexpr std::uint32_t kStoredAttributeMask = ~(attributes::kNormal | attributes::kDirectory);

// The separator test keeps "c:\ab" from counting as inside "c:\a", and the size test before it
// keeps the index in range. A folder is not under itself.
bool isUnder(const std::wstring& key, const std::wstring& folderKey) {
    return key.size() > folderKey.size() && key.compare(0, folderKey.size(), folderKey) == 0 &&
           key[folderKey.size()] == L'\\';
}

// "c:" for "c:\a\b"; "\\server\share" for a network path.
std::wstring volumeOf(const std::wstring& key) {
    if (key.rfind(L"\\\\", 0) != 0) return key.substr(0, key.find(L'\\'));
    // The search starts behind the two leading backslashes: the first hit ends the server name,
    // the next one ends the share. If either is missing, the whole key is the volume.
    const std::size_t share = key.find(L'\\', 2);
    if (share == std::wstring::npos) return key;
    return key.substr(0, key.find(L'\\', share + 1));
}
}  // namespace

// Holding this object is holding the lock; its destructor releases it. The weak pointer covers a
// lock that outlives its file system: lock() then gives null and nothing is called.
class MemoryFolderLock : public FolderLock {
public:
    MemoryFolderLock(std::weak_ptr<MemoryFileSystem*> files, std::wstring finalKey)
        : files_(std::move(files)), finalKey_(std::move(finalKey)) {}
    ~MemoryFolderLock() override {
        if (auto files = files_.lock()) (*files)->releaseFolderLock(finalKey_);
    }

private:
    std::weak_ptr<MemoryFileSystem*> files_;
    std::wstring finalKey_;
};

namespace {
// Has to go through foldCase() wherever it becomes part of a key.
constexpr wchar_t kLockFileName[] = L"korvelle.lock";
}  // namespace

MemoryFileSystem::MemoryFileSystem() {
    // Both calls create the folder they name, so a new file system already has one folder besides
    // the drive root.
    setOwnExeDirectory(L"C:\\Korvelle\\");
    setCurrentDirectory(L"C:\\Korvelle");
}

MemoryFileSystem::~MemoryFileSystem() = default;

// --- Path handling -------------------------------------------------------

MemoryFileSystem::Resolved MemoryFileSystem::resolve(const std::wstring& path) const {
    // spelled is the folded path as the caller gave it; key and finalKey are the folded path with
    // links followed. guard() compares the two sides to see whether a link was crossed. An empty
    // path ends with an empty key, for which directoryKeyExists() is false and missingCode() gives
    // kPathNotFound.
    NormalPath normal = normalisePath(path, currentDirectory_);
    Resolved r;
    r.spelled = foldCase(normal.text);
    r.trailingSeparator = normal.trailingSeparator;
    // Links and other spellings are followed as Windows follows them, a few levels deep.
    std::wstring text = std::move(normal.text);
    // One hop replaces the leading part that matches a link or, failing that, an alias. With c:\l
    // leading to C:\real, "C:\L\a.txt" becomes "C:\real\a.txt", and the next hop looks again,
    // since the target may lie under another link. The limit of 8 ends a ring of links; the text
    // reached by then stands.
    for (int hop = 0; hop < 8 && !(links_.empty() && aliases_.empty()); ++hop) {
        const std::wstring key = foldCase(text);
        const auto leadsThere = [&](const auto& l) {
            return key == l.first || isUnder(key, l.first);
        };
        auto link = std::find_if(links_.begin(), links_.end(), leadsThere);
        if (link == links_.end()) {
            link = std::find_if(aliases_.begin(), aliases_.end(), leadsThere);
            if (link == aliases_.end()) break;
        }
        // The length of the folded link name cuts the unfolded text, so foldCase() has to keep
        // lengths as they are.
        text = normalisePath(link->second + text.substr(link->first.size()), L"").text;
    }
    r.key = foldCase(text);
    r.text = std::move(text);
    r.finalKey = r.key;
    if (path.empty()) r.key.clear();
    return r;
}

ErrorCode MemoryFileSystem::guard(const Resolved& r) const {
    // The first locked folder that holds the spelled path decides. The map leads from the folder's
    // final key to its spelling when it was locked. For a folder locked as c:\l that is really
    // c:\real, "c:\l\a.txt" must resolve to "c:\real\a.txt"; if it ends at "c:\else\a.txt", the
    // answer is kLinkRefused.
    for (const auto& [finalKey, spelledKey] : heldFolders_) {
        if (!isUnder(r.spelled, spelledKey) && r.spelled != spelledKey) continue;
        // Inside the locked folder by its spelling: then its final path must
        // be the folder's own, followed by the same name.
        const std::wstring expected = finalKey + r.spelled.substr(spelledKey.size());
        return r.finalKey == expected ? error::kSuccess : error::kLinkRefused;
    }
    if (requireFolderLock_) return error::kOutsideFolder;
    // Outside every locked folder, where tests set files up: still never
    // through a link.
    return r.finalKey == r.spelled ? error::kSuccess : error::kLinkRefused;
}

void MemoryFileSystem::addLink(const std::wstring& path, const std::wstring& target) {
    const NormalPath normal = normalisePath(path, currentDirectory_);
    // Makes the folders above the link but no entry for the link or its target, so a link may
    // point at nothing. Key and text are all that addDirectoryLevels() reads of a Resolved.
    addDirectoryLevels(Resolved{parentPath(foldCase(normal.text)), parentPath(normal.text)});
    // A relative target is fixed against the current directory now; a later change of that
    // directory does not move it.
    links_[foldCase(normal.text)] = normalisePath(target, currentDirectory_).text;
}

void MemoryFileSystem::addAlias(const std::wstring& alias, const std::wstring& path) {
    // Unlike a link, an alias has to name something that exists, and it keeps the path with links
    // already followed. It is not in links_, so getAttributes() and listNames() do not show it as
    // a reparse point; guard() still refuses a path that goes through one.
    const Resolved named = resolve(path);
    if (!directoryKeyExists(named.key) && !findFile(named))
        throw std::invalid_argument("no such file or folder");
    aliases_[foldCase(normalisePath(alias, currentDirectory_).text)] = named.text;
}

std::uint64_t MemoryFileSystem::nextFileIndex() {
    // Static, so the numbers run on across all file systems of the process and two of them never
    // hand out the same one; atomic, so this also holds when they are used on different threads.
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

void MemoryFileSystem::addHardLink(const std::wstring& path, const std::wstring& existing) {
    Entry* entry = findFile(resolve(existing));
    if (!entry) throw std::invalid_argument("no such file");
    Resolved target = resolve(path);
    addDirectoryLevels(Resolved{parentPath(target.key), parentPath(target.text)});
    // Group 0 stands for a file with one name. The group is set before the copy so that both
    // entries carry it, and the copy also takes the index, which makes fileIdentity() see one
    // file. The views and holds pointers must be fresh: copied ones would share their use counts
    // between the names.
    if (entry->linkGroup == 0) entry->linkGroup = nextLinkGroup_++;
    Entry name = *entry;
    name.listed = listedFor(target);
    name.views = std::make_shared<int>(0);
    name.holds = std::make_shared<int>(0);
    files_[target.key] = std::move(name);
}

std::wstring MemoryFileSystem::finalPath(const std::wstring& path) const {
    return resolve(path).text;
}

std::optional<std::wstring> MemoryFileSystem::resolvedPath(const std::wstring& path) {
    const Resolved r = resolve(path);
    // Not recorded: it takes no call number, and no fault can be planted on it.
    if (!findFile(r) && !directoryKeyExists(r.key)) return std::nullopt;
    return r.text;
}

MemoryFileSystem::Entry* MemoryFileSystem::findFile(const Resolved& r) {
    auto it = files_.find(r.key);
    // A trailing separator hides a file: "C:\a.txt\" finds nothing even when C:\a.txt exists. The
    // pointer leads into the map and holds until that entry is erased or files_ is rebuilt, as
    // moveDirectory() does.
    return it == files_.end() || r.trailingSeparator ? nullptr : &it->second;
}

const MemoryFileSystem::Entry* MemoryFileSystem::findFile(const Resolved& r) const {
    auto it = files_.find(r.key);
    return it == files_.end() || r.trailingSeparator ? nullptr : &it->second;
}

bool MemoryFileSystem::directoryKeyExists(const std::wstring& key) const {
    if (key.empty()) return false;
    // Drive and server roots always exist.
    if (parentPath(key).empty()) return true;
    // Roots are not looked up here, because addDirectoryLevels() stops before them and they have
    // no entry.
    return directories_.count(key) != 0;
}

ErrorCode MemoryFileSystem::missingCode(const Resolved& r) const {
    // For a path already known to name nothing. With the folder C:\a present and C:\b absent,
    // "C:\a\x" gives kFileNotFound and "C:\b\x" gives kPathNotFound.
    if (r.key.empty()) return error::kPathNotFound;
    if (r.trailingSeparator) return windows_error::kInvalidName;
    return directoryKeyExists(parentPath(r.key)) ? error::kFileNotFound : error::kPathNotFound;
}

std::wstring MemoryFileSystem::listedFor(const Resolved& r) const {
    // The parent keeps the spelling it was created with and the last part takes the new one: with
    // a folder listed as C:\Data, "c:\data\New.txt" is listed as "C:\Data\New.txt". A parent
    // without an entry, such as a root, is taken from the path, with its drive letter in upper
    // case.
    const std::wstring parentKey = parentPath(r.key);
    std::wstring parent;
    if (auto it = directories_.find(parentKey); it != directories_.end()) {
        parent = it->second;
    } else {
        parent = parentPath(r.text);
        if (parent.size() == 2 && parent[1] == L':' && parent[0] >= L'a' && parent[0] <= L'z') {
            parent[0] = static_cast<wchar_t>(parent[0] - L'a' + L'A');
        }
    }
    return parent + L"\\" + leafName(r.text);
}

void MemoryFileSystem::addDirectoryLevels(const Resolved& r) {
    std::vector<Resolved> levels;
    // Levels are gathered from the deepest up and created from the top down, since listedFor()
    // reads the parent's spelling from directories_. Levels that exist keep the spelling they
    // have.
    for (Resolved level = r; !parentPath(level.key).empty();) {
        levels.push_back(level);
        level.key = parentPath(level.key);
        level.text = parentPath(level.text);
    }
    for (auto it = levels.rbegin(); it != levels.rend(); ++it) {
        if (!directories_.count(it->key)) directories_[it->key] = listedFor(*it);
    }
}

// --- Set-up and inspection -----------------------------------------------

void MemoryFileSystem::addFile(const std::wstring& path, std::vector<std::uint8_t> bytes,
                               std::uint32_t attrs) {
    Resolved r = resolve(path);
    // Set-up takes a path with a trailing separator as the file's name; left set, the flag would
    // make findFile() miss an old file.
    r.trailingSeparator = false;
    if (directoryKeyExists(r.key)) throw std::invalid_argument("a folder has that name");
    Resolved parent{parentPath(r.key), parentPath(r.text), false};
    addDirectoryLevels(parent);
    // The old file's bytes go back to the free space while its entry is still in files_, where
    // releaseSpace() counts its names. The file is replaced whatever its lock or attributes.
    if (Entry* old = findFile(r)) releaseSpace(*old);
    Entry entry;
    entry.listed = listedFor(r);
    entry.bytes = std::move(bytes);
    entry.attrs = attrs & kStoredAttributeMask;
    // Stops at 0 instead of wrapping the unsigned count: adding 10 bytes with 4 free leaves 0, and
    // set-up does not fail.
    if (freeSpace_) *freeSpace_ -= std::min<std::uint64_t>(*freeSpace_, entry.bytes.size());
    files_[r.key] = std::move(entry);
}

void MemoryFileSystem::addFile(const std::wstring& path, std::string_view bytes,
                               std::uint32_t attrs) {
    addFile(path, std::vector<std::uint8_t>(bytes.begin(), bytes.end()), attrs);
}

void MemoryFileSystem::addDirectory(const std::wstring& path) {
    const Resolved r = resolve(path);
    // Looks at every level up to the root, as a file at any of them would end up with a folder
    // beneath it. An empty parent ends the walk.
    for (std::wstring level = r.key; !level.empty(); level = parentPath(level)) {
        if (files_.count(level)) throw std::invalid_argument("a file is in the way");
    }
    addDirectoryLevels(r);
}

void MemoryFileSystem::setOwnExeDirectory(const std::wstring& directory) {
    addDirectory(directory);
    ownExeDirectory_ = directory;
    // The stored directory ends in a backslash however it was passed in.
    if (ownExeDirectory_.empty() || ownExeDirectory_.back() != L'\\') ownExeDirectory_ += L'\\';
}

void MemoryFileSystem::setCurrentDirectory(const std::wstring& directory) {
    addDirectory(directory);
    // A relative directory is taken from the old current directory, which the assignment then
    // replaces. A root gets its separator back below: "C:" becomes "C:\".
    currentDirectory_ = normalisePath(directory, currentDirectory_).text;
    if (parentPath(currentDirectory_).empty()) currentDirectory_ += L'\\';
}

MemoryFileSystem::Entry& MemoryFileSystem::existingFile(const std::wstring& path) {
    Entry* entry = findFile(resolve(path));
    // A set-up step aimed at nothing would let the test pass for the wrong reason.
    if (!entry) throw std::invalid_argument("no such file in the memory file system");
    return *entry;
}

void MemoryFileSystem::setLock(const std::wstring& path, FileLock lock) {
    Entry& entry = existingFile(path);
    entry.lock = lock;
    // The holder let go of a file deleted meanwhile: now it goes.
    if (entry.deletePending && lock != FileLock::OpenWithShareDelete) {
        // deleteFile() leaves a file pending only under OpenWithShareDelete, so a change to any
        // other lock value, None included, completes the deletion. The entry reference is dead
        // after the erase.
        releaseSpace(entry);
        files_.erase(resolve(path).key);
    }
}

// Sets a flag and leaves the bytes alone: reported sizes become kHugeSize and mapReadOnly()
// refuses the file.
void MemoryFileSystem::markHuge(const std::wstring& path) { existingFile(path).huge = true; }

void MemoryFileSystem::markReparsePoint(const std::wstring& folder) {
    const Resolved r = resolve(folder);
    if (!directoryKeyExists(r.key)) throw std::invalid_argument("no such folder");
    // Affects listings alone: the folder is shown with the reparse flag, while paths through it
    // still resolve as usual.
    reparseFolders_.insert(r.key);
}

void MemoryFileSystem::setHardLinksAllowed(const std::wstring& volume, bool allowed) {
    // Any path on the volume will do, as only its volume part is kept.
    const std::wstring key = volumeOf(resolve(volume).key);
    if (allowed) {
        noHardLinkVolumes_.erase(key);
    } else {
        noHardLinkVolumes_.insert(key);
    }
}

std::size_t MemoryFileSystem::linkCount(const std::wstring& path) const {
    const Entry* entry = findFile(resolve(path));
    return entry ? namesOf(*entry) : 0;
}

std::size_t MemoryFileSystem::namesOf(const Entry& entry) const {
    // Without this test all files that were never linked, which share group 0, would count as
    // names of one another.
    if (entry.linkGroup == 0) return 1;
    return static_cast<std::size_t>(std::count_if(files_.begin(), files_.end(), [&](const auto& f) {
        return f.second.linkGroup == entry.linkGroup;
    }));
}

// The names of one file are separate entries with their own copy of the content, so storeBytes()
// and setAttributes() end with this to keep them alike. Locks, views, holds and pending deletion
// are not copied.
void MemoryFileSystem::shareWithLinks(const Entry& entry) {
    if (entry.linkGroup == 0) return;
    for (auto& [key, other] : files_) {
        if (&other == &entry || other.linkGroup != entry.linkGroup) continue;
        other.bytes = entry.bytes;
        other.attrs = entry.attrs;
        other.huge = entry.huge;
    }
}

// With nullopt space is not counted at all, and no write runs into kDiskFull.
void MemoryFileSystem::setFreeSpace(std::optional<std::uint64_t> bytes) { freeSpace_ = bytes; }

std::optional<std::vector<std::uint8_t>> MemoryFileSystem::fileBytes(
    const std::wstring& path) const {
    // Also gives the content of a file that waits for deletion, which hasFile() reports as gone.
    const Entry* entry = findFile(resolve(path));
    if (!entry) return std::nullopt;
    return entry->bytes;
}

std::optional<std::uint32_t> MemoryFileSystem::fileAttributes(const std::wstring& path) const {
    const Entry* entry = findFile(resolve(path));
    if (!entry) return std::nullopt;
    return entry->attrs;
}

std::optional<std::wstring> MemoryFileSystem::listedPath(const std::wstring& path) const {
    const Entry* entry = findFile(resolve(path));
    if (!entry) return std::nullopt;
    return entry->listed;
}

FileSnapshot MemoryFileSystem::snapshot() const {
    FileSnapshot result;
    // Keyed by the listed spelling, so a rename that changes nothing but case shows as a
    // difference.
    for (const auto& [key, entry] : files_) result[entry.listed] = {entry.bytes, entry.attrs};
    return result;
}

std::vector<std::wstring> MemoryFileSystem::fileNames() const {
    std::vector<std::wstring> names;
    for (const auto& [key, entry] : files_) names.push_back(entry.listed);
    return names;
}

std::vector<std::wstring> MemoryFileSystem::directoryNames() const {
    std::vector<std::wstring> names;
    for (const auto& [key, listed] : directories_) names.push_back(listed);
    return names;
}

std::size_t MemoryFileSystem::liveMappingCount() const {
    // liveViews_ is itself one owner, hence the 1; each living view adds another.
    return static_cast<std::size_t>(liveViews_.use_count() - 1);
}

bool MemoryFileSystem::hasFile(const std::wstring& path) const {
    const Entry* entry = findFile(resolve(path));
    return entry != nullptr && !entry->deletePending;
}

bool MemoryFileSystem::hasDirectory(const std::wstring& path) const {
    return directoryKeyExists(resolve(path).key);
}

// Follows links in the folders above but not in the last part. For a link c:\a\l the key is
// "c:\a\l", where resolve() would give the target's; nameTaken() and nameIsItself() need the name
// itself.
std::wstring MemoryFileSystem::ownKey(const std::wstring& path) const {
    const NormalPath normal = normalisePath(path, currentDirectory_);
    return foldCase(resolve(parentPath(normal.text)).text + L"\\" + leafName(normal.text));
}

bool MemoryFileSystem::nameTaken(const std::wstring& path) const {
    const std::wstring key = ownKey(path);
    return links_.count(key) != 0 || files_.count(key) != 0;
}

bool MemoryFileSystem::nameIsItself(const std::wstring& path) const {
    const std::wstring key = ownKey(path);
    if (links_.count(key) != 0) return false;
    auto it = files_.find(key);
    // A free name counts as itself. A taken one does only if the file has no second hard link and
    // no reparse flag.
    if (it == files_.end()) return true;
    return namesOf(it->second) == 1 && (it->second.attrs & attributes::kReparsePoint) == 0;
}

ErrorCode MemoryFileSystem::saveFile(const std::wstring& path, std::vector<std::uint8_t> bytes) {
    // Replaces an existing file, unlike writeNewFile(), and is neither recorded nor guarded. It
    // writes through links, so MemoryDesktop asks nameIsItself() first.
    const Resolved r = resolve(path);
    if (r.trailingSeparator || r.key.empty()) return windows_error::kInvalidName;
    if (!directoryKeyExists(parentPath(r.key))) return error::kPathNotFound;
    if (directoryKeyExists(r.key)) return error::kAccessDenied;
    if (Entry* old = findFile(r)) {
        if (old->lock != FileLock::None || old->mapped() || old->held())
            return error::kSharingViolation;
        if (old->attrs & attributes::kReadOnly) return error::kAccessDenied;
        // releaseSpace() reads the size from the entry and so has to come before the clear;
        // storeBytes() appends, and the clear is what turns this into a replacement.
        releaseSpace(*old);
        old->bytes.clear();
        return storeBytes(*old, bytes, std::nullopt);
    }
    Entry& entry = files_[r.key];
    entry.listed = listedFor(r);
    return storeBytes(entry, bytes, std::nullopt);
}

// --- Faults --------------------------------------------------------------

void MemoryFileSystem::failCall(std::size_t callsFromNow, ErrorCode code, FaultEffect effect) {
    // 0 means the next recorded call. After 5 calls, numbered 0 to 4, a value of 2 waits for
    // number 7, the third call from now.
    callFaults_.push_back({callCount_ + callsFromNow, {code, effect}});
}

void MemoryFileSystem::failOn(FileOp op, std::wstring pathPart, ErrorCode code, int times,
                              FaultEffect effect) {
    pathFaults_.push_back({op, std::move(pathPart), times, {code, effect}});
}

void MemoryFileSystem::clearFaults() {
    // Planted actions go too. callCount_ runs on, since failCall() counts from it.
    callFaults_.clear();
    pathFaults_.clear();
    actions_.clear();
}

void MemoryFileSystem::runBefore(FileOp op, std::wstring pathPart, std::function<void()> action) {
    actions_.push_back({op, std::move(pathPart), std::move(action)});
}

void MemoryFileSystem::runAction(FileOp op, const std::wstring& path, const std::wstring& target) {
    for (auto it = actions_.begin(); it != actions_.end(); ++it) {
        if (it->op != op) continue;
        // pathPart may match anywhere in either path, whatever the case. Calls with one path pass
        // an empty target, which is not searched.
        if (!containsFolded(path, it->pathPart) &&
            !(target.size() && containsFolded(target, it->pathPart))) {
            continue;
        }
        // Taken out and erased before it runs: the action may call this file system or plant
        // another action, which could change the list under the iterator, and it must not start
        // itself again. A call runs one action at most.
        const std::function<void()> action = std::move(it->run);
        actions_.erase(it);
        action();
        return;
    }
}

std::optional<MemoryFileSystem::Fault> MemoryFileSystem::record(FileOp op, const std::wstring& path,
                                                                const std::wstring& target) {
    // The number is taken before the action runs, so calls made by the action get later numbers
    // and the fault meant for this call still meets it. The caller has to act on the fault
    // returned; nullopt lets the call go on.
    calls_.push_back({op, path, target});
    const std::uint64_t number = callCount_++;
    runAction(op, path, target);

    std::optional<Fault> fault;
    // A fault planted by number comes before those planted by path and is used up. The loop below
    // is then skipped, so a path fault keeps its remaining count.
    auto byNumber = std::find_if(callFaults_.begin(), callFaults_.end(),
                                 [&](const CallFault& f) { return f.callNumber == number; });
    if (byNumber != callFaults_.end()) {
        fault = byNumber->fault;
        callFaults_.erase(byNumber);
    }
    for (auto it = pathFaults_.begin(); !fault && it != pathFaults_.end(); ++it) {
        if (it->op != op) continue;
        if (!containsFolded(path, it->pathPart) &&
            !(target.size() && containsFolded(target, it->pathPart))) {
            continue;
        }
        fault = it->fault;
        // With times 2, the first match leaves 1, and the second reaches 0 and erases the fault.
        // kEveryTime is tested first and so is not counted down. The fault has been copied by now,
        // and the break has to follow because the iterator may be dead.
        if (it->remaining != kEveryTime && --it->remaining == 0) pathFaults_.erase(it);
        break;
    }
    return fault;
}

// --- Writing -------------------------------------------------------------

ErrorCode MemoryFileSystem::storeBytes(Entry& entry, std::span<const std::uint8_t> bytes,
                                       const std::optional<Fault>& fault) {
    // Adds to what the entry holds; callers that replace content empty it first. A HalfWritten
    // fault stores 2 bytes of 5 and returns the fault's code.
    std::size_t count = bytes.size();
    ErrorCode result = error::kSuccess;
    if (fault && fault->effect == FaultEffect::HalfWritten) {
        count = bytes.size() / 2;
        result = fault->code;
    }
    // Works on the count a fault may have halved already. With 3 bytes free and 10 to write, 3 are
    // stored, the free space drops to 0 and kDiskFull replaces any code set above.
    if (freeSpace_ && count > *freeSpace_) {
        count = static_cast<std::size_t>(*freeSpace_);
        result = error::kDiskFull;
    }
    const std::size_t start = entry.bytes.size();
    entry.bytes.insert(entry.bytes.end(), bytes.begin(), bytes.begin() + count);
    if (freeSpace_) *freeSpace_ -= count;
    // This fault leaves the result as it is, so a write that fits reports success with wrong
    // content. One bit changes in the middle of the new bytes: 4 bytes added at offset 10 change
    // at offset 12. Counting from start leaves the older content of an append alone.
    if (fault && fault->effect == FaultEffect::WrittenDiffers) {
        if (entry.bytes.size() > start) {
            entry.bytes[start + (entry.bytes.size() - start) / 2] ^= 0x20;
        } else {
            entry.bytes.push_back(0);  // an empty write gains a byte
        }
    }
    shareWithLinks(entry);
    return result;
}

// Call it while the entry still holds its bytes and is still in files_, as both are read here.
// With two names nothing comes back on the first deletion; the last name returns the bytes.
void MemoryFileSystem::releaseSpace(const Entry& entry) {
    // The bytes stay while another name holds them.
    if (freeSpace_ && namesOf(entry) == 1) *freeSpace_ += entry.bytes.size();
}

// --- FileSystem ----------------------------------------------------------

std::wstring MemoryFileSystem::ownExeDirectory() {
    // The result of record() is dropped because this call has no way to report a failure; a fault
    // that matches is still used up.
    record(FileOp::OwnExeDirectory, {});
    return ownExeDirectory_;
}

std::wstring MemoryFileSystem::currentDirectory() {
    record(FileOp::CurrentDirectory, {});
    return currentDirectory_;
}

bool MemoryFileSystem::fileExists(const std::wstring& path) {
    // A fault reads as "not there", whatever its code.
    if (record(FileOp::FileExists, path)) return false;
    return hasFile(path);
}

bool MemoryFileSystem::directoryExists(const std::wstring& path) {
    if (record(FileOp::DirectoryExists, path)) return false;
    return hasDirectory(path);
}

ErrorCode MemoryFileSystem::createDirectoryPath(const std::wstring& path) {
    if (auto fault = record(FileOp::CreateDirectoryPath, path)) return fault->code;
    const Resolved r = resolve(path);
    if (r.key.empty()) return error::kPathNotFound;
    // A file at any level is in the way of the folder made there.
    for (std::wstring level = r.key; !level.empty(); level = parentPath(level)) {
        if (files_.count(level)) return error::kAlreadyExists;
    }
    // Levels that exist are left alone, so asking for a folder that is already there succeeds.
    addDirectoryLevels(r);
    return error::kSuccess;
}

Result<MemoryFileSystem::Entry*> MemoryFileSystem::readableFile(const Resolved& r) {
    using R = Result<Entry*>;
    // The checks shared by mapping and holding. Folders come first, since findFile() would report
    // them as missing. ExclusiveOpen is the one lock that stops reading.
    if (directoryKeyExists(r.key)) return R::failure(error::kAccessDenied);
    Entry* entry = findFile(r);
    if (!entry) return R::failure(missingCode(r));
    if (entry->deletePending) return R::failure(error::kAccessDenied);
    if (entry->lock == FileLock::ExclusiveOpen) return R::failure(error::kSharingViolation);
    return R(entry);
}

Result<std::unique_ptr<MappedFile>> MemoryFileSystem::mapReadOnly(const std::wstring& path) {
    using R = Result<std::unique_ptr<MappedFile>>;
    if (auto fault = record(FileOp::MapReadOnly, path)) return R::failure(fault->code);
    const Resolved r = resolve(path);
    const Result<Entry*> readable = readableFile(r);
    if (!readable) return R::failure(readable.error());
    Entry* entry = readable.value();
    // Tested before emptiness: a file without bytes that is marked huge is too large, not empty.
    if (entry->huge) return R::failure(error::kFileTooLarge);
    if (entry->bytes.empty()) return R::failure(windows_error::kFileInvalid);
    return R(std::make_unique<MemoryMappedFile>(entry->bytes, entry->views, liveViews_));
}

Result<std::unique_ptr<HeldForReading>> MemoryFileSystem::holdForReading(const std::wstring& path) {
    using R = Result<std::unique_ptr<HeldForReading>>;
    if (auto fault = record(FileOp::HoldForReading, path)) return R::failure(fault->code);
    const Resolved r = resolve(path);
    const Result<Entry*> readable = readableFile(r);
    if (!readable) return R::failure(readable.error());
    Entry* entry = readable.value();
    // The names of one file share its index: the identity fileIdentity gives.
    const std::uint64_t size = entry->huge ? kHugeSize : entry->bytes.size();
    // An empty file can be held, although it cannot be mapped. Passing entry->holds keeps the file
    // marked as held for as long as the returned object lives.
    return R(std::make_unique<MemoryHeldForReading>(
        entry->bytes, FileIdentity{volumeSerialOf(r.key), entry->index}, size, entry->holds));
}

Result<std::uint32_t> MemoryFileSystem::getAttributes(const std::wstring& path) {
    if (auto fault = record(FileOp::GetAttributes, path)) {
        return Result<std::uint32_t>::failure(fault->code);
    }
    const Resolved r = resolve(path);
    // A link's own name shows as a reparse point, as Windows shows it.
    const std::uint32_t link = links_.count(r.spelled) ? attributes::kReparsePoint : 0;
    if (directoryKeyExists(r.key)) return attributes::kDirectory | link;
    const Entry* entry = findFile(r);
    if (!entry) return Result<std::uint32_t>::failure(missingCode(r));
    if (entry->deletePending) return Result<std::uint32_t>::failure(error::kAccessDenied);
    // A stored 0 means no flags, which reads as kNormal; this also covers files added with
    // kNormal, since the mask drops it.
    return (entry->attrs == 0 ? attributes::kNormal : entry->attrs) | link;
}

Result<FileIdentity> MemoryFileSystem::fileIdentity(const std::wstring& path) {
    using R = Result<FileIdentity>;
    if (auto fault = record(FileOp::FileIdentity, path)) return R::failure(fault->code);
    const Resolved r = resolve(path);
    const std::uint32_t serial = volumeSerialOf(r.key);
    if (directoryKeyExists(r.key)) {
        // Apart from every file's index, so that a folder never meets a file.
        auto index = folderIndexes_.try_emplace(r.key, (std::uint64_t{1} << 63) + nextFileIndex());
        // The folder gets its number when first asked for and keeps it afterwards. moveDirectory()
        // carries it to the new name; removeDirectory() forgets it, so a folder made again there
        // has a new identity.
        return FileIdentity{serial, index.first->second};
    }
    const Entry* entry = findFile(r);
    if (!entry) return R::failure(missingCode(r));
    if (entry->deletePending) return R::failure(error::kAccessDenied);
    return FileIdentity{serial, entry->index};
}

std::uint32_t MemoryFileSystem::volumeSerialOf(const std::wstring& key) {
    // Volumes are numbered in the order they are first asked about: the first gets kVolumeSerial,
    // the second that plus 1. The size is read before the new volume is inserted.
    const auto serial = volumeSerials_.try_emplace(
        volumeOf(key), kVolumeSerial + static_cast<std::uint32_t>(volumeSerials_.size()));
    return serial.first->second;
}

// Attribute access is not subject to sharing: works on files others hold.
ErrorCode MemoryFileSystem::setAttributes(const std::wstring& path, std::uint32_t attrs) {
    if (auto fault = record(FileOp::SetAttributes, path)) return fault->code;
    const Resolved r = resolve(path);
    if (ErrorCode code = guard(r); code != error::kSuccess) return code;
    if (directoryKeyExists(r.key)) return error::kSuccess;  // folder attributes are not kept
    Entry* entry = findFile(r);
    if (!entry) return missingCode(r);
    if (entry->deletePending) return error::kAccessDenied;
    // Another name of the file may lie outside the folder.
    if (namesOf(*entry) > 1) return error::kLinkRefused;
    // Setting kNormal stores 0 and so clears the other flags.
    entry->attrs = attrs & kStoredAttributeMask;
    shareWithLinks(*entry);
    return error::kSuccess;
}

ErrorCode MemoryFileSystem::deleteFile(const std::wstring& path) {
    if (auto fault = record(FileOp::DeleteFile, path)) return fault->code;
    const Resolved r = resolve(path);
    if (ErrorCode code = guard(r); code != error::kSuccess) return code;
    if (directoryKeyExists(r.key)) return error::kAccessDenied;
    Entry* entry = findFile(r);
    if (!entry) return missingCode(r);
    if (entry->deletePending) return error::kAccessDenied;
    // A view's file handle shares reading and writing, not deleting.
    if (entry->lock == FileLock::ExclusiveOpen || entry->lock == FileLock::OpenWithoutShareDelete ||
        entry->mapped() || entry->held()) {
        return error::kSharingViolation;
    }
    // In-use answers come before this one: a read-only file with a live view gives
    // kSharingViolation, not kAccessDenied.
    if (entry->lock == FileLock::RunningImage || (entry->attrs & attributes::kReadOnly)) {
        return error::kAccessDenied;
    }
    // Its holder shares deleting: the name stays until the holder lets go.
    if (entry->lock == FileLock::OpenWithShareDelete) {
        // Reported as a success although the entry stays: hasFile() is false from now on,
        // writeNewFile() at the name gets kAccessDenied, and setLock() erases the entry later.
        entry->deletePending = true;
        return error::kSuccess;
    }
    releaseSpace(*entry);
    files_.erase(r.key);
    return error::kSuccess;
}

ErrorCode MemoryFileSystem::writeNewFile(const std::wstring& path,
                                         std::span<const std::uint8_t> bytes) {
    const auto fault = record(FileOp::WriteNewFile, path);
    // Other effects go on to storeBytes(), so that the file exists with partial or changed
    // content. If a check below fails first, its code is returned and the fault is used up all the
    // same.
    if (fault && fault->effect == FaultEffect::Immediate) return fault->code;
    const Resolved r = resolve(path);
    if (ErrorCode code = guard(r); code != error::kSuccess) return code;
    if (r.trailingSeparator) return windows_error::kInvalidName;
    if (!directoryKeyExists(parentPath(r.key))) return error::kPathNotFound;
    if (directoryKeyExists(r.key)) return error::kAccessDenied;
    if (const Entry* existing = findFile(r))
        return existing->deletePending ? error::kAccessDenied : error::kFileExists;
    // The entry stays even when storeBytes() reports a failure: with no space left, an empty file
    // remains under the name.
    Entry& entry = files_[r.key];
    entry.listed = listedFor(r);
    return storeBytes(entry, bytes, fault);
}

ErrorCode MemoryFileSystem::appendLocked(const std::wstring& path,
                                         std::span<const std::uint8_t> bytes) {
    const auto fault = record(FileOp::AppendLocked, path);
    if (fault && fault->effect == FaultEffect::Immediate) return fault->code;
    const Resolved r = resolve(path);
    if (r.trailingSeparator) return windows_error::kInvalidName;
    if (!directoryKeyExists(parentPath(r.key))) return error::kPathNotFound;
    if (directoryKeyExists(r.key)) return error::kAccessDenied;
    Entry* existing = findFile(r);
    if (existing && (existing->deletePending || (existing->attrs & attributes::kReadOnly)))
        return error::kAccessDenied;
    // Live views and the other lock kinds do not stop an append.
    if (existing && (existing->lock == FileLock::ExclusiveOpen || existing->held()))
        return error::kSharingViolation;
    // Finds the existing entry or makes a new one. The listed spelling is set for a new file only,
    // so appending under another spelling does not rename it.
    Entry& entry = files_[r.key];
    if (!existing) entry.listed = listedFor(r);
    return storeBytes(entry, bytes, fault);
}

ErrorCode MemoryFileSystem::copyFile(const std::wstring& from, const std::wstring& to,
                                     bool overwrite, bool /*flush*/) {
    const auto fault = record(FileOp::CopyFile, from, to);
    if (fault && fault->effect == FaultEffect::Immediate) return fault->code;
    // copyRecorded() does not record, so copyFile() and copyAsItself() each count as one call.
    return copyRecorded(from, to, overwrite, fault);
}

CopiedName MemoryFileSystem::lookAsItself(const std::wstring& from,
                                          const std::wstring& fromFinal) const {
    const Resolved source = resolve(from);
    if (directoryKeyExists(source.key)) return {error::kAccessDenied};
    const Entry* entry = findFile(source);
    if (!entry) return {missingCode(source)};
    // Three ways to be a link: the name is one, the file carries the reparse flag, or the path
    // resolves elsewhere than fromFinal. If fromFinal is C:\a\x and the source now ends at D:\x,
    // the folders above have been led elsewhere.
    const bool link = links_.count(source.spelled) != 0 ||
                      (entry->attrs & attributes::kReparsePoint) != 0 ||
                      source.key != foldCase(normalisePath(fromFinal, currentDirectory_).text);
    // The second value sets this refusal apart from the other errors, which leave it out.
    if (link) return {error::kLinkRefused, true};
    return {};
}

CopiedName MemoryFileSystem::copyAsItself(const std::wstring& from, const std::wstring& fromFinal,
                                          const std::wstring& to) {
    const auto fault = record(FileOp::CopyAsItself, from, to);
    if (fault && fault->effect == FaultEffect::Immediate) return {fault->code};
    if (CopiedName looked = lookAsItself(from, fromFinal); !looked.ok()) return looked;
    return {copyRecorded(from, to, false, fault)};
}

CopiedName MemoryFileSystem::linkAsItself(const std::wstring& from, const std::wstring& fromFinal,
                                          const std::wstring& to) {
    // Any effect fails the call at once: a hard link has no partly written state.
    if (auto fault = record(FileOp::LinkAsItself, from, to)) return {fault->code};
    if (CopiedName looked = lookAsItself(from, fromFinal); !looked.ok()) return looked;
    // Not createHardLink(), which would record a second call.
    return {linkRecorded(from, to)};
}

ErrorCode MemoryFileSystem::copyRecorded(const std::wstring& from, const std::wstring& to,
                                         bool overwrite, const std::optional<Fault>& fault) {
    // The source is checked in full before the target, so when both are wrong the caller gets the
    // source's code.
    const Resolved source = resolve(from);
    if (directoryKeyExists(source.key)) return error::kAccessDenied;
    const Entry* sourceEntry = findFile(source);
    if (!sourceEntry) return missingCode(source);
    if (sourceEntry->deletePending) return error::kAccessDenied;
    if (sourceEntry->lock == FileLock::ExclusiveOpen) return error::kSharingViolation;

    const Resolved target = resolve(to);
    // Only the target is guarded; the source is just read and may lie outside the locked folder.
    if (ErrorCode code = guard(target); code != error::kSuccess) return code;
    if (target.trailingSeparator) return windows_error::kInvalidName;
    if (!directoryKeyExists(parentPath(target.key))) return error::kPathNotFound;
    if (directoryKeyExists(target.key)) return error::kAccessDenied;

    if (const Entry* existing = findFile(target); existing && existing->deletePending)
        return error::kAccessDenied;
    // Taken by value before anything changes: if both paths name one entry that has several hard
    // links, the erase below removes the entry sourceEntry points to.
    const std::vector<std::uint8_t> bytes = sourceEntry->bytes;
    const std::uint32_t attrs = sourceEntry->attrs;
    const bool huge = sourceEntry->huge;

    if (Entry* existing = findFile(target); existing && overwrite && namesOf(*existing) > 1) {
        // Overwritten in place only with one name: this name goes and a new
        // file takes its place (opened for writing, then deleted).
        if ((existing->lock != FileLock::None && existing->lock != FileLock::OpenWithShareDelete) ||
            existing->held())
            return error::kSharingViolation;
        // Erasing first gives a fresh entry outside the link group, so the other names keep the
        // old content. No space is released, because they still hold the bytes.
        files_.erase(target.key);
        Entry& entry = files_[target.key];
        entry.listed = listedFor(target);
        entry.attrs = attrs;
        entry.huge = huge;
        return storeBytes(entry, bytes, fault);
    }
    if (Entry* existing = findFile(target)) {
        if (!overwrite) return error::kFileExists;
        // Keys are resolved, so this catches a copy onto itself under any spelling or through a
        // link in the source path.
        if (target.key == source.key) return error::kSharingViolation;
        // Opened for writing only: a holder that shares writing does not stop it.
        if (existing->lock == FileLock::ExclusiveOpen || existing->lock == FileLock::RunningImage ||
            existing->held())
            return error::kSharingViolation;
        if (existing->mapped()) return windows_error::kUserMappedFile;
        // Opened for writing as it is: a read-only target refuses that; a
        // hidden one does not (only creating over it would be refused).
        if (existing->attrs & attributes::kReadOnly) return error::kAccessDenied;
        // The old content goes before the new is stored: a copy that fails part-way leaves a
        // shortened target, not the former file.
        releaseSpace(*existing);
        existing->bytes.clear();
        existing->attrs = attrs;
        existing->huge = huge;
        return storeBytes(*existing, bytes, fault);
    }
    Entry& entry = files_[target.key];
    entry.listed = listedFor(target);
    entry.attrs = attrs;
    entry.huge = huge;
    return storeBytes(entry, bytes, fault);
}

// A running executable may be renamed; a file held open without delete
// sharing may not. Never replaces the target.
ErrorCode MemoryFileSystem::moveFile(const std::wstring& from, const std::wstring& to) {
    if (auto fault = record(FileOp::MoveFile, from, to)) return fault->code;
    const Resolved source = resolve(from);
    const Resolved target = resolve(to);
    if (target.key.empty()) return error::kPathNotFound;
    // Both ends are guarded because both names change.
    if (ErrorCode code = guard(source); code != error::kSuccess) return code;
    if (ErrorCode code = guard(target); code != error::kSuccess) return code;
    // A root has no parent and is not moved as a folder; it falls through to the file checks.
    if (directoryKeyExists(source.key) && !parentPath(source.key).empty()) {
        return moveDirectory(source, target);
    }
    Entry* entry = findFile(source);
    if (!entry) return missingCode(source);
    if (entry->deletePending) return error::kAccessDenied;
    if (entry->lock == FileLock::ExclusiveOpen || entry->lock == FileLock::OpenWithoutShareDelete ||
        entry->mapped()) {
        return error::kSharingViolation;
    }
    if (target.trailingSeparator) return windows_error::kInvalidName;
    if (!directoryKeyExists(parentPath(target.key))) return error::kPathNotFound;
    // Equal keys mean a change of case, such as a.txt to A.TXT. That is allowed, since the entry
    // found at the target is the source itself.
    if (target.key != source.key && (files_.count(target.key) || directoryKeyExists(target.key))) {
        return error::kAlreadyExists;
    }
    // Moved out first because entry points into files_, and erased before the insert because with
    // equal keys a later erase would remove the new entry. Content, index and attributes travel
    // along; only the listed spelling changes.
    Entry moved = std::move(*entry);
    files_.erase(source.key);
    moved.listed = listedFor(target);
    files_[target.key] = std::move(moved);
    return error::kSuccess;
}

ErrorCode MemoryFileSystem::moveDirectory(const Resolved& from, const Resolved& to) {
    if (!directoryKeyExists(parentPath(to.key))) return error::kPathNotFound;
    if (to.key == from.key) return error::kSuccess;
    if (files_.count(to.key) || directoryKeyExists(to.key)) return error::kAlreadyExists;
    // C:\a cannot move to C:\a\b, which would put the folder beneath itself.
    if (isUnder(to.key, from.key)) return error::kSharingViolation;
    // One file in use anywhere below stops the whole move. This is tested before any map changes,
    // so a refusal leaves the tree as it was.
    for (const auto& [key, entry] : files_) {
        if (isUnder(key, from.key) &&
            (entry.lock != FileLock::None || entry.mapped() || entry.held())) {
            return error::kAccessDenied;
        }
    }
    // Both spellings are taken before directories_ is rebuilt. Moving C:\Data to C:\Old turns the
    // key c:\data\x.txt into c:\old\x.txt, cut by the key's length, and the listed C:\Data\X.txt
    // into C:\Old\X.txt, cut by the listed length.
    const std::wstring newListed = listedFor(to);
    const std::wstring oldListed = directories_[from.key];
    auto rebase = [&](const std::wstring& key) { return to.key + key.substr(from.key.size()); };
    auto relist = [&](const std::wstring& listed) {
        return newListed + listed.substr(oldListed.size());
    };

    // Built as a new map because keys cannot be changed in place, and adding while walking could
    // meet the moved entries again.
    std::map<std::wstring, std::wstring> directories;
    for (auto& [key, listed] : directories_) {
        if (key == from.key || isUnder(key, from.key)) {
            directories[rebase(key)] = relist(listed);
        } else {
            directories[key] = listed;
        }
    }
    directories_ = std::move(directories);

    std::map<std::wstring, std::uint64_t> indexes;
    for (auto& [key, index] : folderIndexes_) {
        // Folder numbers move along, so fileIdentity() recognises the renamed folder and those
        // beneath it.
        indexes[key == from.key || isUnder(key, from.key) ? rebase(key) : key] = index;
    }
    folderIndexes_ = std::move(indexes);

    std::map<std::wstring, Entry> files;
    for (auto& [key, entry] : files_) {
        if (isUnder(key, from.key)) {
            entry.listed = relist(entry.listed);
            // Entries are moved with their views, holds and index, so views that are open
            // elsewhere still count. Pointers from findFile() taken before the move must not be
            // used after it.
            files[rebase(key)] = std::move(entry);
        } else {
            files[key] = std::move(entry);
        }
    }
    files_ = std::move(files);
    return error::kSuccess;
}

ErrorCode MemoryFileSystem::checkNotInUse(const std::wstring& path) {
    if (auto fault = record(FileOp::CheckNotInUse, path)) return fault->code;
    const Resolved r = resolve(path);
    // Only the link refusal is passed on; being outside the locked folder does not matter, as
    // nothing is changed here.
    if (guard(r) == error::kLinkRefused) return error::kLinkRefused;
    if (directoryKeyExists(r.key)) return error::kAccessDenied;
    const Entry* entry = findFile(r);
    // A name without a file cannot be in use.
    if (!entry) return error::kSuccess;
    if (entry->deletePending) return error::kAccessDenied;
    if (entry->lock != FileLock::None || entry->mapped() || entry->held())
        return error::kSharingViolation;
    return error::kSuccess;
}

ErrorCode MemoryFileSystem::checkOwnName(const std::wstring& path) {
    // Not recorded: it takes no call number and no fault can be planted on it.
    const Resolved r = resolve(path);
    if (ErrorCode code = guard(r); code != error::kSuccess) return code;
    if (directoryKeyExists(r.key)) return error::kSuccess;
    if (const Entry* entry = findFile(r)) {
        if (entry->deletePending) return error::kAccessDenied;
        // Another name of the file may lie anywhere.
        return namesOf(*entry) > 1 ? error::kLinkRefused : error::kSuccess;
    }
    return missingCode(r);
}

Result<std::unique_ptr<FolderLock>> MemoryFileSystem::lockFolder(const std::wstring& folder) {
    // Does not wait: it counts that a wait would have been needed and then tries once. A
    // runBefore() action on LockFolder runs at the start of the try and can release the lock in
    // between.
    if (folderLocked(folder)) ++waitsForLocks_;
    return tryLockFolder(folder);
}

Result<std::unique_ptr<FolderLock>> MemoryFileSystem::tryLockFolder(const std::wstring& folder) {
    using R = Result<std::unique_ptr<FolderLock>>;
    // Only the action runs; without record() a lock takes no call number and cannot be given a
    // fault.
    runAction(FileOp::LockFolder, folder, {});
    const Resolved r = resolve(folder);
    if (!directoryKeyExists(r.key)) return R::failure(error::kPathNotFound);
    if (heldFolders_.count(r.finalKey)) return R::failure(error::kSharingViolation);

    // The lock file: a folder or a link of its name cannot be a lock.
    const Resolved lockName = resolve(r.text + L"\\" + kLockFileName);
    // The key the lock file's name must resolve to, straight inside the folder's final path. Any
    // other result means that the name leads elsewhere, and marking it hidden would touch a file
    // outside the folder.
    const std::wstring expected = r.finalKey + L"\\" + foldCase(kLockFileName);
    if (links_.count(foldCase(r.text + L"\\" + kLockFileName)) || lockName.finalKey != expected ||
        directoryKeyExists(lockName.key) ||
        (findFile(lockName) && namesOf(*findFile(lockName)) > 1)) {
        return R::failure(error::kLockBlocked);
    }
    if (Entry* stale = findFile(lockName)) {
        // Held by another process of the fake.
        if (stale->lock != FileLock::None) return R::failure(error::kSharingViolation);
        // Left by a kill or copied from read-only media: taken over.
        stale->attrs = attributes::kHidden;
    } else {
        // An ordinary entry without bytes: listings and snapshots show it while the lock is held,
        // and the folder counts as not empty.
        Entry& entry = files_[lockName.key];
        entry.listed = listedFor(lockName);
        entry.attrs = attributes::kHidden;
    }
    // The final key makes two spellings of a folder one lock; the spelling is what guard() matches
    // later paths against.
    heldFolders_[r.finalKey] = r.spelled;
    ++locksTaken_;
    return R(std::make_unique<MemoryFolderLock>(self_, r.finalKey));
}

// Deleted only now, at the end: on Windows a file marked for deletion while
// held is delete-pending at once, and another copy's open of it would then be
// refused for access rights instead of as held, which reads as missing rights.
void MemoryFileSystem::releaseFolderLock(const std::wstring& finalKey) {
    heldFolders_.erase(finalKey);
    // Must be built as the expected key in tryLockFolder() is. The file may have gone meanwhile,
    // so its absence is accepted.
    const std::wstring lockKey = finalKey + L"\\" + foldCase(kLockFileName);
    if (auto it = files_.find(lockKey); it != files_.end()) {
        releaseSpace(it->second);
        files_.erase(it);
    }
}

bool MemoryFileSystem::folderLocked(const std::wstring& folder) const {
    return heldFolders_.count(resolve(folder).finalKey) != 0;
}

bool MemoryFileSystem::folderLockHeld(const std::wstring& folder) {
    // A fault reads as held, the cautious answer.
    if (record(FileOp::FolderLockHeld, folder)) return true;
    return folderLocked(folder);
}

ErrorCode MemoryFileSystem::removeDirectory(const std::wstring& path) {
    if (auto fault = record(FileOp::RemoveDirectory, path)) return fault->code;
    const Resolved r = resolve(path);
    // Outside every locked folder only a folder that is itself, not a link
    // (a copy's new folder once its lock is released), as the Win32 one.
    if (ErrorCode code = guard(r);
        code != error::kSuccess && !(code == error::kOutsideFolder && r.finalKey == r.spelled)) {
        return code;
    }
    // The flag for a trailing separator is cleared for the lookup, so "C:\a.txt\" is recognised as
    // a file and gives kDirectory, not a code for a missing name.
    if (findFile(Resolved{r.key, r.text, false, r.spelled, r.finalKey}))
        return windows_error::kDirectory;
    // Looks in the map, not in directoryKeyExists(): a root counts as existing there but has no
    // entry to remove.
    if (!directories_.count(r.key))
        return missingCode(Resolved{r.key, r.text, false, r.spelled, r.finalKey});
    const auto inside = [&](const auto& item) { return isUnder(item.first, r.key); };
    if (std::any_of(files_.begin(), files_.end(), inside) ||
        std::any_of(directories_.begin(), directories_.end(), inside)) {
        return error::kDirNotEmpty;
    }
    // A locked folder normally fails above, since its lock file counts as content; this covers a
    // lock whose file has gone.
    if (heldFolders_.count(r.finalKey)) return error::kSharingViolation;
    directories_.erase(r.key);
    folderIndexes_.erase(r.key);
    reparseFolders_.erase(r.key);
    return error::kSuccess;
}

Result<std::vector<DirectoryEntry>> MemoryFileSystem::listDirectory(const std::wstring& folder) {
    using R = Result<std::vector<DirectoryEntry>>;
    if (auto fault = record(FileOp::ListDirectory, folder)) return R::failure(fault->code);
    return listedEntries(folder);
}

Result<std::vector<DirectoryEntry>> MemoryFileSystem::listedEntries(
    const std::wstring& folder) const {
    using R = Result<std::vector<DirectoryEntry>>;
    const Resolved r = resolve(folder);
    if (findFile(Resolved{r.key, r.text, false, r.spelled, r.finalKey}))
        return R::failure(windows_error::kDirectory);
    if (!directoryKeyExists(r.key)) return R::failure(error::kPathNotFound);
    std::vector<DirectoryEntry> entries;
    // Direct children only: for C:\a, "c:\a\b" is listed and "c:\a\b\c" is not. Folders come
    // before files, each group in key order.
    for (const auto& [key, listed] : directories_) {
        if (parentPath(key) != r.key) continue;
        std::uint32_t attrs = attributes::kDirectory;
        if (reparseFolders_.count(key)) attrs |= attributes::kReparsePoint;
        entries.push_back({leafName(listed), attrs, 0});
    }
    for (const auto& [key, entry] : files_) {
        if (parentPath(key) != r.key) continue;
        // A file that waits for deletion is still listed, though hasFile() says it is gone.
        entries.push_back({leafName(entry.listed),
                           entry.attrs == 0 ? attributes::kNormal : entry.attrs,
                           entry.huge ? kHugeSize : entry.bytes.size()});
    }
    return entries;
}

Result<std::vector<DirectoryEntry>> MemoryFileSystem::listNames(const std::wstring& folder) {
    using R = Result<std::vector<DirectoryEntry>>;
    if (auto fault = record(FileOp::ListNames, folder)) return R::failure(fault->code);
    auto entries = listedEntries(folder);
    if (!entries) return entries;
    const std::wstring key = resolve(folder).key;
    // Links have no entry in directories_ or files_, so listedEntries() leaves them out. They are
    // shown by their folded name, as links_ keeps no other spelling.
    for (const auto& [name, target] : links_) {
        if (parentPath(name) != key) continue;
        const Resolved to = resolve(target);
        const Entry* file = findFile(to);
        // The answer for a link to a file or to nothing. A link to a folder gets the folder flag
        // instead, and with linksListedAsTargets_ a link to a file shows the target's own
        // attributes and size, without the reparse flag.
        DirectoryEntry entry{leafName(name), attributes::kArchive | attributes::kReparsePoint, 0};
        if (directoryKeyExists(to.key)) {
            entry.attrs = attributes::kDirectory | attributes::kReparsePoint;
        } else if (file && linksListedAsTargets_) {
            entry = {entry.name, file->attrs == 0 ? attributes::kNormal : file->attrs,
                     file->huge ? kHugeSize : file->bytes.size()};
        }
        entries->push_back(std::move(entry));
    }
    return entries;
}

ErrorCode MemoryFileSystem::createHardLink(const std::wstring& existing, const std::wstring& link) {
    if (auto fault = record(FileOp::CreateHardLink, existing, link)) return fault->code;
    return linkRecorded(existing, link);
}

ErrorCode MemoryFileSystem::linkRecorded(const std::wstring& existing, const std::wstring& link) {
    const Resolved source = resolve(existing);
    const Resolved target = resolve(link);
    // Only the new name is guarded; the existing file may lie outside the locked folder.
    if (ErrorCode code = guard(target); code != error::kSuccess) return code;
    if (directoryKeyExists(source.key)) return error::kAccessDenied;
    Entry* entry = findFile(source);
    if (!entry) return missingCode(source);
    // Two volumes are reported before a volume without hard links, and both before anything wrong
    // with the new name itself.
    if (volumeOf(source.key) != volumeOf(target.key)) return windows_error::kNotSameDevice;
    if (noHardLinkVolumes_.count(volumeOf(source.key))) return windows_error::kInvalidFunction;
    if (target.trailingSeparator) return windows_error::kInvalidName;
    if (!directoryKeyExists(parentPath(target.key))) return error::kPathNotFound;
    if (files_.count(target.key) || directoryKeyExists(target.key)) return error::kAlreadyExists;
    // From here on namesOf() counts both names, so setAttributes() and checkOwnName() refuse the
    // existing name too. No free space is taken, as the bytes are shared.
    if (entry->linkGroup == 0) entry->linkGroup = nextLinkGroup_++;
    Entry name = *entry;
    name.listed = listedFor(target);
    name.views = std::make_shared<int>(0);
    name.holds = std::make_shared<int>(0);
    files_[target.key] = std::move(name);
    return error::kSuccess;
}

}  // namespace korvelle::platform::memory
