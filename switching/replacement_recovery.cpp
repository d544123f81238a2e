#include <optional>
#include <string>
#include <vector>

#include "switching/file_replacement.h"
#include "switching/replacement_temporaries.h"

namespace korvelle::switching {

namespace {

namespace error = platform::error;

struct Leftovers {
    replacement::TemporaryPaths paths;
    bool fresh = false;
    bool old = false;
    bool absent = false;
};

std::wstring leafOf(const std::wstring& path) { return path.substr(path.find_last_of(L'\\') + 1); }

// The first free name of "<target>.korvelle-undone", "….korvelle-undone-2", …:
// an earlier undo's file is kept too.
std::optional<std::wstring> keptAsideName(platform::FileSystem& files, const std::wstring& target) {
    constexpr int kMostKept = 99;
    for (int n = 1; n <= kMostKept; ++n) {
        std::wstring name = target + kUndoneSuffix;
        if (n > 1) name += L"-" + std::to_wstring(n);
        if (!files.fileExists(name) && !files.directoryExists(name)) return name;
    }
    return std::nullopt;
}

}  // namespace

// A replacement writes every ".korvelle-new" first, then sets the originals
// aside as ".korvelle-old" (or marks a missing one with ".korvelle-none"),
// then renames each ".korvelle-new" onto its target, then deletes the
// set-aside files. So what is left tells how far it got:
//   nothing set aside      -> the targets are untouched: delete the new files;
//   set aside and some new -> the swap was cut short: put the originals back;
//   set aside and no new   -> the swap finished: delete the set-aside files.
// Nothing in the folder is trusted: a temporary that is a link or has another
// name is never acted on, and a target the undo must clear is renamed aside,
// never deleted. When rolling back, the new files go last, so that a
// recovery cut short in turn is still read as an unfinished swap.
RecoveryOutcome recoverInterruptedReplacement(platform::FileSystem& files,
                                              const std::wstring& folder,
                                              std::span<const std::wstring> fileNames) {
    RecoveryOutcome outcome;
    std::vector<Leftovers> found;
    bool anySetAside = false;
    bool anyFresh = false;
    for (const std::wstring& name : fileNames) {
        Leftovers l{replacement::temporaryPaths(folder, name)};
        l.fresh = files.fileExists(l.paths.fresh);
        l.old = files.fileExists(l.paths.old);
        l.absent = files.fileExists(l.paths.absent);
        for (const auto& [present, path] :
             {std::pair{l.fresh, &l.paths.fresh}, std::pair{l.old, &l.paths.old},
              std::pair{l.absent, &l.paths.absent}}) {
            if (present && files.checkOwnName(*path) == error::kLinkRefused) {
                outcome.linkedTemporary = leafOf(*path);
                return outcome;
            }
        }
        anySetAside = anySetAside || l.old || l.absent;
        anyFresh = anyFresh || l.fresh;
        found.push_back(std::move(l));
    }

    if (!anySetAside) {
        for (const Leftovers& l : found) {
            if (l.fresh) replacement::deleteOwnFile(files, l.paths.fresh);
        }
        return outcome;
    }

    if (!anyFresh) {
        for (const Leftovers& l : found) {
            if (l.old) files.deleteFile(l.paths.old);
            if (l.absent) files.deleteFile(l.paths.absent);
        }
        return outcome;
    }

    bool restored = true;
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        const Leftovers& l = *it;
        if (!l.fresh) {
            // Swapped in already: the target holds new content.
            if (!l.old && !l.absent) continue;  // this replacement never touched it
            if (files.fileExists(l.paths.target)) {
                // Taken away only once the original is sure to go back in its place.
                if (l.old && files.checkOwnName(l.paths.old) != error::kSuccess) {
                    restored = false;
                    continue;
                }
                const auto aside = keptAsideName(files, l.paths.target);
                if (!aside || files.moveFile(l.paths.target, *aside) != error::kSuccess) {
                    restored = false;
                    continue;
                }
                outcome.keptAside.push_back(leafOf(*aside));
            }
        }
        if (l.old && !files.fileExists(l.paths.target) &&
            files.moveFile(l.paths.old, l.paths.target) != error::kSuccess) {
            restored = false;
        }
    }
    if (!restored) return outcome;
    for (const Leftovers& l : found) {
        if (l.fresh) replacement::deleteOwnFile(files, l.paths.fresh);
        if (l.absent) files.deleteFile(l.paths.absent);
    }
    return outcome;
}

}  // namespace korvelle::switching
