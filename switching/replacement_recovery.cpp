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

}  // namespace

// A replacement writes every ".korvelle-new" first, then sets the originals
// aside as ".korvelle-old" (or marks a missing one with ".korvelle-none"),
// then renames each ".korvelle-new" onto its target, then deletes the
// set-aside files. So what is left tells how far it got:
//   nothing set aside      -> the targets are untouched: delete the new files;
//   set aside and some new -> the swap was cut short: put the originals back;
//   set aside and no new   -> the swap finished: delete the set-aside files.
// When rolling back, the new files go last, so that a recovery cut short in
// turn is still read as an unfinished swap.
void recoverInterruptedReplacement(platform::FileSystem& files, const std::wstring& folder,
                                   std::span<const std::wstring> fileNames) {
    std::vector<Leftovers> found;
    bool anySetAside = false;
    bool anyFresh = false;
    for (const std::wstring& name : fileNames) {
        Leftovers l{replacement::temporaryPaths(folder, name)};
        l.fresh = files.fileExists(l.paths.fresh);
        l.old = files.fileExists(l.paths.old);
        l.absent = files.fileExists(l.paths.absent);
        anySetAside = anySetAside || l.old || l.absent;
        anyFresh = anyFresh || l.fresh;
        found.push_back(std::move(l));
    }

    if (!anySetAside) {
        for (const Leftovers& l : found) {
            if (l.fresh) replacement::deleteOwnFile(files, l.paths.fresh);
        }
        return;
    }

    if (!anyFresh) {
        for (const Leftovers& l : found) {
            if (l.old) files.deleteFile(l.paths.old);
            if (l.absent) files.deleteFile(l.paths.absent);
        }
        return;
    }

    bool restored = true;
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        const Leftovers& l = *it;
        if (!l.fresh) {
            // Swapped in already: the target holds new content.
            if (!l.old && !l.absent) continue;  // this replacement never touched it
            if (files.fileExists(l.paths.target) &&
                replacement::deleteOwnFile(files, l.paths.target) != error::kSuccess) {
                restored = false;
                continue;
            }
        }
        if (l.old && !files.fileExists(l.paths.target) &&
            files.moveFile(l.paths.old, l.paths.target) != error::kSuccess) {
            restored = false;
        }
    }
    if (!restored) return;
    for (const Leftovers& l : found) {
        if (l.fresh) replacement::deleteOwnFile(files, l.paths.fresh);
        if (l.absent) files.deleteFile(l.paths.absent);
    }
}

}  // namespace korvelle::switching
