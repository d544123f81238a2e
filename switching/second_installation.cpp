#include "switching/second_installation.h"

#include <algorithm>
#include <array>
#include <cwctype>
#include <memory>
#include <optional>
#include <string_view>

#include "switching/conversion.h"
#include "switching/edition.h"
#include "switching/game_paths.h"
#include "switching/game_state.h"
#include "switching/replacement_temporaries.h"
#include "switching/unfinished_copy.h"

namespace korvelle::switching {

namespace {

using platform::ErrorCode;
namespace error = platform::error;

using game_paths::kBackupFolder;
constexpr std::wstring_view kLockFile = L"korvelle.lock";
constexpr std::array<std::wstring_view, 3> kTemporarySuffixes = {L".korvelle-new", L".korvelle-old",
                                                                 L".korvelle-none"};
constexpr std::array<std::wstring_view, 3> kWrittenInPlace = {L"characters", L"save",
                                                              L"maps\\replays"};
constexpr wchar_t kPayloadType[] = L"myexe";

std::wstring folded(std::wstring_view text) {
    std::wstring result(text);
    for (wchar_t& c : result) c = static_cast<wchar_t>(std::towlower(c));
    return result;
}

bool sameName(std::wstring_view a, std::wstring_view b) { return folded(a) == folded(b); }

bool endsWithFolded(std::wstring_view text, std::wstring_view suffix) {
    return text.size() >= suffix.size() &&
           sameName(text.substr(text.size() - suffix.size()), suffix);
}

bool isTemporary(std::wstring_view name) {
    return std::any_of(kTemporarySuffixes.begin(), kTemporarySuffixes.end(),
                       [&](std::wstring_view suffix) { return endsWithFolded(name, suffix); });
}

bool isGameFile(std::wstring_view name) {
    return std::any_of(kConversionFileNames.begin(), kConversionFileNames.end(),
                       [&](const std::wstring& file) { return sameName(name, file); });
}

// "c:\games\sc" for "C:\Games\SC\", for comparing folders.
std::wstring folderKey(const std::wstring& folder) {
    std::wstring key = folded(folder);
    while (key.size() > 1 && key.back() == L'\\') key.pop_back();
    return key;
}

bool isInside(const std::wstring& inner, const std::wstring& outer) {
    return inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0 &&
           inner[outer.size()] == L'\\';
}

bool isNotFound(ErrorCode code) {
    return code == error::kFileNotFound || code == error::kPathNotFound;
}

std::wstring parentOf(const std::wstring& folder) {
    const std::wstring trimmed = folder.substr(0, folder.find_last_not_of(L'\\') + 1);
    const std::size_t cut = trimmed.find_last_of(L'\\');
    return cut == std::wstring::npos ? std::wstring() : trimmed.substr(0, cut + 1);
}

// Where the names of the game folder are looked at as themselves.
enum class Look {
    // By the listing, each name opened: the plan alone (a dry run).
    InThePlan,
    // Only folders in the plan; each file by the one open that copies or links it.
    InTheCopy,
};

class Planner {
public:
    // gameFinal: the game folder's final path, for a look in the copy.
    Planner(platform::FileSystem& files, const std::wstring& gameDir, CopyPlan& plan, Look look,
            const std::wstring& gameFinal)
        : files_(files), gameDir_(gameDir), plan_(plan), look_(look), gameFinal_(gameFinal) {}

    // Lists the game folder below relative ("" or ending with '\'); false
    // when a listing failed (the plan says which).
    bool walk(const std::wstring& relative) {
        auto listed = look_ == Look::InThePlan ? files_.listDirectory(gameDir_ + relative)
                                               : files_.listNames(gameDir_ + relative);
        if (!listed) {
            plan_.refusal = CopyFailure::CopyFailed;
            plan_.fileName = relative.empty() ? gameDir_ : relative;
            plan_.code = listed.error();
            return false;
        }
        std::vector<platform::DirectoryEntry> entries = std::move(*listed);
        std::sort(entries.begin(), entries.end(),
                  [](const auto& a, const auto& b) { return folded(a.name) < folded(b.name); });
        for (const platform::DirectoryEntry& entry : entries) {
            const std::wstring path = relative + entry.name;
            if (relative.empty() && leftOutAtRoot(entry.name)) continue;
            if (isTemporary(entry.name)) continue;
            if (entry.isReparsePoint() || (entry.isDirectory() && !folderIsItself(path))) {
                plan_.leftOut.push_back(entry.isDirectory() ? path + L"\\" : path);
                continue;
            }
            if (entry.isDirectory()) {
                plan_.items.push_back({path, CopyMode::Folder, 0});
                if (!walk(path + L"\\")) return false;
                continue;
            }
            // A linked name shares its attributes with the original, and a
            // read-only one could not be deleted again after a failure.
            const bool copy =
                gameWritesInPlace(path) || (entry.attrs & platform::attributes::kReadOnly) != 0;
            plan_.items.push_back({path, copy ? CopyMode::Copy : CopyMode::HardLink, entry.size});
            ++plan_.files;
            plan_.bytes += entry.size;
        }
        return true;
    }

private:
    // The backup, the lock and the five files (written afresh at the level).
    static bool leftOutAtRoot(const std::wstring& name) {
        return sameName(name, kBackupFolder) || sameName(name, kLockFile) || isGameFile(name) ||
               sameName(name, kUnfinishedCopyMarker);
    }

    // A folder the listing did not open: entered only when it leads where its name says.
    bool folderIsItself(const std::wstring& relative) {
        if (look_ == Look::InThePlan) return true;
        const auto resolved = files_.resolvedPath(gameDir_ + relative);
        return resolved && sameName(*resolved, gameFinal_ + L"\\" + relative);
    }

    platform::FileSystem& files_;
    const std::wstring& gameDir_;
    CopyPlan& plan_;
    Look look_;
    const std::wstring& gameFinal_;
};

// Links and folders in walk order: each level's names sorted, a folder before
// what it holds.
bool walkOrder(std::wstring_view a, std::wstring_view b) {
    const auto part = [](std::wstring_view path, std::size_t& at) {
        const std::size_t end = std::min(path.find(L'\\', at), path.size());
        const std::wstring_view name = path.substr(at, end - at);
        at = end + 1;
        return name;
    };
    std::size_t atA = 0;
    std::size_t atB = 0;
    while (atA < a.size() && atB < b.size()) {
        const std::wstring nameA = folded(part(a, atA));
        const std::wstring nameB = folded(part(b, atB));
        if (nameA != nameB) return nameA < nameB;
    }
    return atA >= a.size() && atB < b.size();
}

// A mark that does not read, with nothing but the lock beside it.
bool onlyACutMark(const std::vector<platform::DirectoryEntry>& entries) {
    bool mark = false;
    for (const platform::DirectoryEntry& entry : entries) {
        if (sameName(entry.name, kUnfinishedCopyMarker) && !entry.isDirectory()) {
            mark = true;
        } else if (!sameName(entry.name, kLockFile)) {
            return false;
        }
    }
    return mark;
}

void refuse(CopyPlan& plan, CopyFailure failure, std::wstring fileName = {},
            ErrorCode code = error::kSuccess) {
    plan.refusal = failure;
    plan.fileName = std::move(fileName);
    plan.code = code;
}

// What was made in the new folder, so that a failure removes exactly that.
// Names inside it are written only while its lock is held, as in a game folder.
class Made {
public:
    Made(platform::FileSystem& files, std::wstring targetDir)
        : files_(files), targetDir_(std::move(targetDir)) {}

    // inside: a folder in the new folder; else the new folder itself or a
    // parent level made for it.
    void folder(const std::wstring& path, bool inside) {
        made_.push_back({path, CopyMode::Folder, inside});
    }
    void file(const std::wstring& path, CopyMode mode) { made_.push_back({path, mode, true}); }
    // The mark of the unfinished copy: removed last of what lies inside.
    void marker(const std::wstring& path) { marker_ = path; }

    ErrorCode lock() {
        auto lock = files_.lockFolder(targetDir_);
        if (!lock) return lock.error();
        lock_ = std::move(lock.value());
        return error::kSuccess;
    }
    void unlock() { lock_.reset(); }
    // From here on the five files may be in the new folder.
    void converting() { converting_ = true; }

    // Last made first; a name never followed: a linked file loses its name
    // only, and no folder is entered to empty it. What lies inside the new
    // folder goes under its lock; the folder itself once the lock (a file in
    // it) is released.
    bool removeAll() {
        bool complete = true;
        const bool madeInside =
            converting_ ||
            std::any_of(made_.begin(), made_.end(), [](const Name& name) { return name.inside; });
        if (madeInside && !lock_ && lock() != error::kSuccess) complete = false;
        // The replacement cleans up after itself; what it could not is here.
        for (const std::wstring& name : kConversionFileNames) {
            const replacement::TemporaryPaths paths = replacement::temporaryPaths(targetDir_, name);
            for (const std::wstring* path :
                 {&paths.target, &paths.fresh, &paths.old, &paths.absent}) {
                if (files_.fileExists(*path) &&
                    replacement::deleteOwnFile(files_, *path) != error::kSuccess) {
                    complete = false;
                }
            }
        }
        const auto remove = [&](const Name& name) {
            ErrorCode code = error::kSuccess;
            switch (name.mode) {
                case CopyMode::Folder:
                    code = files_.removeDirectory(name.path);
                    break;
                case CopyMode::HardLink:
                    code = files_.deleteFile(name.path);
                    break;
                case CopyMode::Copy:
                    code = replacement::deleteOwnFile(files_, name.path);
                    break;
            }
            if (code != error::kSuccess && !isNotFound(code)) complete = false;
        };
        for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
            if (it->inside) remove(*it);
        }
        // Kept while anything made is left: the next copy removes that.
        if (!marker_.empty() && complete && files_.deleteFile(marker_) != error::kSuccess)
            complete = false;
        unlock();
        for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
            if (!it->inside) remove(*it);
        }
        return complete;
    }

private:
    struct Name {
        std::wstring path;
        CopyMode mode;
        bool inside;
    };
    platform::FileSystem& files_;
    std::wstring targetDir_;
    std::vector<Name> made_;
    std::unique_ptr<platform::FolderLock> lock_;
    bool converting_ = false;
    std::wstring marker_;
};

// Whether one of the folders lies in the other, by what the names lead to:
// a short name, another drive letter or a link leads where the plain path
// does. The target's nearest existing folders (itself first) are met against
// the game folder and its 备份 (which may lead elsewhere), the game folder's
// against the target.
std::optional<CopyFailure> overlapOf(platform::FileSystem& files, const std::wstring& gameDir,
                                     const std::wstring& targetDir) {
    const auto identity =
        [&files](const std::wstring& path) -> std::optional<platform::FileIdentity> {
        auto found = files.fileIdentity(path);
        if (!found) return std::nullopt;
        return *found;
    };
    const auto game = identity(gameDir);
    const auto backup = identity(gameDir + std::wstring(kBackupFolder));
    for (std::wstring level = targetDir; !level.empty(); level = parentOf(level)) {
        const auto here = identity(level);
        if (here && ((game && here == game) || (backup && here == backup)))
            return CopyFailure::TargetInsideGame;
    }
    const auto target = identity(targetDir);
    if (!target) return std::nullopt;
    for (std::wstring level = parentOf(gameDir); !level.empty(); level = parentOf(level)) {
        if (identity(level) == target) return CopyFailure::GameInsideTarget;
    }
    return std::nullopt;
}

// Takes away what a copy cut off by a kill made in targetDir, as its mark
// names it, last made first and never through a link (a linked name loses
// that name only, a folder goes only when empty), with the five files and
// their temporaries; the mark goes last. The caller holds the folder's lock.
// Returns a name that is left, or nothing when the folder is empty again.
std::optional<std::wstring> undoUnfinishedCopy(platform::FileSystem& files,
                                               const std::wstring& targetDir,
                                               const UnfinishedCopy& unfinished) {
    for (const std::wstring& name : kConversionFileNames) {
        const replacement::TemporaryPaths paths = replacement::temporaryPaths(targetDir, name);
        for (const std::wstring* path : {&paths.fresh, &paths.old, &paths.absent, &paths.target}) {
            if (files.fileExists(*path)) replacement::deleteOwnFile(files, *path);
        }
    }
    for (auto it = unfinished.names.rbegin(); it != unfinished.names.rend(); ++it) {
        const std::wstring path = targetDir + *it;
        if (files.directoryExists(path)) {
            files.removeDirectory(path);
        } else if (files.fileExists(path)) {
            // A copy keeps a read-only source's attribute; a second name keeps its own.
            files.setAttributes(path, platform::attributes::kArchive);
            files.deleteFile(path);
        }
    }
    auto left = files.listDirectory(targetDir);
    if (!left) return targetDir;
    for (const platform::DirectoryEntry& entry : *left) {
        if (!sameName(entry.name, kUnfinishedCopyMarker) && !sameName(entry.name, kLockFile))
            return entry.name;
    }
    if (files.deleteFile(targetDir + kUnfinishedCopyMarker) != error::kSuccess)
        return std::wstring(kUnfinishedCopyMarker);
    return std::nullopt;
}

// Codes that say the volume makes no hard links at all: no point asking again.
bool volumeRefusesLinks(ErrorCode code) {
    constexpr ErrorCode kInvalidFunction = 1;
    constexpr ErrorCode kNotSameDevice = 17;
    constexpr ErrorCode kNotSupported = 50;
    return code == kInvalidFunction || code == kNotSameDevice || code == kNotSupported;
}

}  // namespace

bool gameWritesInPlace(const std::wstring& relative) {
    const std::wstring key = folded(relative);
    return std::any_of(kWrittenInPlace.begin(), kWrittenInPlace.end(), [&](std::wstring_view f) {
        return key == f || isInside(key, std::wstring(f));
    });
}

namespace {

// gameFinal: set for a look in the copy.
CopyPlan planCopy(platform::FileSystem& files, platform::PayloadStore& payloads,
                  VersionCatalogue catalogue, const std::wstring& gameDir,
                  const std::wstring& targetDir, int versionIndex, Look look,
                  std::wstring& gameFinal) {
    CopyPlan plan;
    const std::wstring game = folderKey(gameDir);
    const std::wstring target = folderKey(targetDir);
    if (target == game || isInside(target, game)) {
        refuse(plan, CopyFailure::TargetInsideGame);
        return plan;
    }
    if (isInside(game, target)) {
        refuse(plan, CopyFailure::GameInsideTarget);
        return plan;
    }
    if (const auto overlap = overlapOf(files, gameDir, targetDir)) {
        refuse(plan, *overlap);
        return plan;
    }

    auto existing = files.listDirectory(targetDir);
    if (existing) {
        if (auto unfinished = readUnfinishedCopy(files, targetDir)) {
            // Done again only from the game folder it copied.
            if (folderKey(unfinished->gameDir) != game) {
                refuse(plan, CopyFailure::TargetNotEmpty);
                plan.unfinishedFrom = unfinished->gameDir;
                return plan;
            }
            plan.resumesUnfinished = true;
        } else if (onlyACutMark(*existing)) {
            // Cut off while its mark was written, before anything else was made.
            plan.resumesUnfinished = true;
        } else if (!existing->empty()) {
            refuse(plan, CopyFailure::TargetNotEmpty);
            return plan;
        }
        plan.targetExists = true;
    } else if (!isNotFound(existing.error())) {
        // A file of that name, or a folder that cannot be looked into.
        refuse(plan, CopyFailure::TargetNotEmpty, {}, existing.error());
        return plan;
    }

    if (editionOf(files, gameDir) == Edition::Remastered) {
        refuse(plan, CopyFailure::Remastered);
        return plan;
    }
    if (files.folderLockHeld(gameDir)) {
        refuse(plan, CopyFailure::SourceBusy);
        return plan;
    }
    // Leftovers go by their names alone.
    auto root = look == Look::InThePlan ? files.listDirectory(gameDir) : files.listNames(gameDir);
    if (!root) {
        refuse(plan, CopyFailure::CopyFailed, gameDir, root.error());
        return plan;
    }
    for (const platform::DirectoryEntry& entry : *root) {
        if (isTemporary(entry.name)) {
            refuse(plan, CopyFailure::SourceBusy, entry.name);
            return plan;
        }
    }

    for (int number = 1; number <= 5; ++number) {
        const std::wstring name = payloadName(versionIndex, number);
        const bool known = versionIndex >= 0 &&
                           static_cast<std::size_t>(versionIndex) < catalogue.size() &&
                           !catalogue[static_cast<std::size_t>(versionIndex)]
                                .payloadDigests[static_cast<std::size_t>(number - 1)]
                                .empty();
        if (!known || !payloads.find(kPayloadType, name)) {
            refuse(plan, CopyFailure::PayloadMissing, name, error::kResourceNameNotFound);
            return plan;
        }
    }

    if (look == Look::InTheCopy) {
        const auto resolved = files.resolvedPath(gameDir);
        if (!resolved) {
            refuse(plan, CopyFailure::CopyFailed, gameDir, error::kPathNotFound);
            return plan;
        }
        gameFinal = *resolved;
    }
    if (!Planner(files, gameDir, plan, look, gameFinal).walk(L"")) return plan;
    plan.replaced.assign(kConversionFileNames.begin(), kConversionFileNames.end());
    return plan;
}

}  // namespace

CopyPlan planInstallationCopy(platform::FileSystem& files, platform::PayloadStore& payloads,
                              VersionCatalogue catalogue, const std::wstring& gameDir,
                              const std::wstring& targetDir, int versionIndex) {
    std::wstring unused;
    return planCopy(files, payloads, catalogue, gameDir, targetDir, versionIndex, Look::InThePlan,
                    unused);
}

CopyOutcome copyInstallation(platform::FileSystem& files, platform::PayloadStore& payloads,
                             VersionCatalogue catalogue, const std::wstring& gameDir,
                             const std::wstring& targetDir, int versionIndex,
                             const CopyProgressSink& progress) {
    // The plan lists; each file is looked at once, by the call that copies it.
    std::wstring gameFinal;
    const CopyPlan plan = planCopy(files, payloads, catalogue, gameDir, targetDir, versionIndex,
                                   Look::InTheCopy, gameFinal);
    CopyOutcome outcome;
    outcome.leftOut = plan.leftOut;
    if (plan.refusal != CopyFailure::None) {
        outcome.failure = plan.refusal;
        outcome.fileName = plan.fileName;
        outcome.code = plan.code;
        outcome.unfinishedFrom = plan.unfinishedFrom;
        return outcome;
    }

    Made made(files, targetDir);
    const auto fail = [&](CopyFailure failure, std::wstring fileName, ErrorCode code) {
        outcome.failure = failure;
        outcome.fileName = std::move(fileName);
        outcome.code = code;
        outcome.removeIncomplete = !made.removeAll();
        return outcome;
    };

    if (!plan.targetExists) {
        // Every missing level up to one that exists, so that a failure takes
        // away exactly those.
        std::vector<std::wstring> missing{targetDir};
        for (std::wstring level = parentOf(targetDir); !level.empty(); level = parentOf(level)) {
            auto listed = files.listDirectory(level);
            if (listed) break;
            if (!isNotFound(listed.error()))
                return fail(CopyFailure::CopyFailed, level, listed.error());
            missing.push_back(level);
        }
        for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
            if (ErrorCode code = files.createDirectoryPath(*it); code != error::kSuccess)
                return fail(CopyFailure::CopyFailed, *it, code);
            made.folder(*it, false);
        }
    }

    // Another copy making the same folder meets the lock, or finds it no longer empty.
    if (ErrorCode code = made.lock(); code != error::kSuccess)
        return fail(CopyFailure::CopyFailed, targetDir, code);
    if (plan.resumesUnfinished) {
        // A mark that does not read was cut off before anything else was made.
        const UnfinishedCopy unfinished =
            readUnfinishedCopy(files, targetDir).value_or(UnfinishedCopy{gameDir, {}});
        const std::optional<std::wstring> left = undoUnfinishedCopy(files, targetDir, unfinished);
        if (left) {
            outcome.unfinishedFrom = gameDir;
            return fail(CopyFailure::TargetNotEmpty, *left, error::kDirNotEmpty);
        }
    }

    // Made before anything else in the folder, flushed: what a kill leaves
    // is then known name by name.
    UnfinishedCopy mark{gameDir, {}};
    for (const CopyItem& item : plan.items) mark.names.push_back(item.relative);
    const std::wstring markPath = targetDir + kUnfinishedCopyMarker;
    if (ErrorCode code = files.writeNewFile(markPath, unfinishedCopyBytes(mark));
        code != error::kSuccess) {
        if (files.fileExists(markPath)) made.marker(markPath);
        return fail(CopyFailure::CopyFailed, kUnfinishedCopyMarker, code);
    }
    made.marker(markPath);

    CopyProgress done{0, plan.files, 0, plan.bytes};
    bool linksWork = true;
    for (const CopyItem& item : plan.items) {
        const std::wstring from = gameDir + item.relative;
        const std::wstring to = targetDir + item.relative;
        if (item.mode == CopyMode::Folder) {
            if (ErrorCode code = files.createDirectoryPath(to); code != error::kSuccess)
                return fail(CopyFailure::CopyFailed, item.relative, code);
            made.folder(to, true);
            continue;
        }
        // Read as itself: a link the listing did not show is left out here.
        const std::wstring fromFinal = gameFinal + L"\\" + item.relative;
        platform::CopiedName copied;
        bool linked = false;
        if (item.mode == CopyMode::HardLink && linksWork) {
            copied = files.linkAsItself(from, fromFinal, to);
            linked = copied.ok();
            // Any other refusal (no right to the original's attributes, too
            // many names) is that file's alone: it is copied instead.
            if (volumeRefusesLinks(copied.code)) linksWork = false;
        }
        if (linked) {
            made.file(to, CopyMode::HardLink);
            ++outcome.linkedFiles;
        } else if (!copied.elsewhere) {
            copied = files.copyAsItself(from, fromFinal, to);
            if (!copied.ok() && !copied.elsewhere) {
                // A copy cut short leaves its part behind.
                made.file(to, CopyMode::Copy);
                return fail(CopyFailure::CopyFailed, item.relative, copied.code);
            }
            if (copied.ok()) {
                made.file(to, CopyMode::Copy);
                ++outcome.copiedFiles;
            }
        }
        if (copied.elsewhere) outcome.leftOut.push_back(item.relative);
        ++done.filesDone;
        done.bytesDone += item.size;
        if (progress) progress(done);
    }

    std::sort(outcome.leftOut.begin(), outcome.leftOut.end(), walkOrder);

    // New files renamed into place in the new folder only: a linked original
    // in the game folder never changes. The conversion takes the lock itself.
    made.unlock();
    made.converting();
    const ReplaceOutcome replaced =
        convertToVersion(files, payloads, GameState{targetDir, true}, versionIndex, catalogue);
    if (!replaced.ok()) {
        outcome.replace = replaced;
        return fail(CopyFailure::ConversionFailed, replaced.fileName, replaced.code);
    }
    // A marker the commit could not delete goes now rather than at the new
    // installation's first start; then the copy's mark, which ends it.
    if (ErrorCode code = made.lock(); code != error::kSuccess)
        return fail(CopyFailure::CopyFailed, kUnfinishedCopyMarker, code);
    recoverInterruptedReplacement(files, targetDir, kConversionFileNames);
    if (ErrorCode code = files.deleteFile(markPath); code != error::kSuccess)
        return fail(CopyFailure::CopyFailed, kUnfinishedCopyMarker, code);
    made.unlock();
    return outcome;
}

}  // namespace korvelle::switching
