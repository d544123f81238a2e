#include "switching/file_replacement.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "digest/md5.h"
#include "switching/replacement_temporaries.h"

namespace korvelle::switching {

using platform::ErrorCode;
namespace error = platform::error;

ReplaceFailure classifyRefusal(ErrorCode code) {
    if (error::isInUse(code)) return ReplaceFailure::FileInUse;
    if (error::isDiskFull(code)) return ReplaceFailure::DiskFull;
    if (code == error::kAccessDenied) return ReplaceFailure::AccessDenied;
    if (code == error::kLinkRefused) return ReplaceFailure::LinkRefused;
    if (code == error::kResourceNameNotFound || code == error::kResourceTypeNotFound)
        return ReplaceFailure::PayloadMissing;
    return ReplaceFailure::Other;
}

namespace {

std::wstring leafOf(const std::wstring& path) { return path.substr(path.find_last_of(L'\\') + 1); }

ReplaceOutcome failed(const std::wstring& fileName, ErrorCode code) {
    return ReplaceOutcome{classifyRefusal(code), fileName, code};
}

// What has been done to one target so far, so that a failure can undo
// exactly that.
struct Progress {
    replacement::TemporaryPaths paths;
    bool freshWritten = false;
    bool attributesReset = false;
    std::uint32_t attributes = 0;
    bool setAside = false;
    bool absentMarked = false;
    bool swappedIn = false;
    // The target, held with writes denied since its digest was taken, until
    // it is deleted.
    std::unique_ptr<platform::HeldOwnFile> heldTarget = nullptr;
    std::optional<VerifiedFile> verified = std::nullopt;
};

class Replacement {
public:
    Replacement(platform::FileSystem& files, const std::wstring& folder,
                std::span<const ReplacementItem> items,
                std::vector<std::unique_ptr<platform::HeldOwnFile>> heldTargets)
        : files_(files), items_(items) {
        progress_.reserve(items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            progress_.push_back(Progress{replacement::temporaryPaths(folder, items[i].fileName)});
            if (i < heldTargets.size()) progress_.back().heldTarget = std::move(heldTargets[i]);
        }
    }

    ReplaceOutcome run() {
        if (auto outcome = checkNothingInUse(); !outcome.ok()) return outcome;
        if (auto outcome = writeFresh(); !outcome.ok()) {
            deleteTemporaries();
            return outcome;
        }
        if (auto outcome = swap(); !outcome.ok()) {
            outcome.rollbackIncomplete = !rollBack();
            return outcome;
        }
        commit();
        ReplaceOutcome done;
        done.replaced = true;
        for (Progress& p : progress_) {
            if (p.verified) done.verified.push_back(std::move(*p.verified));
        }
        return done;
    }

private:
    // Nothing is touched while the game (or anyone) holds one of the files.
    ReplaceOutcome checkNothingInUse() {
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (progress_[i].heldTarget) continue;  // checked before it was held
            if (ErrorCode code = files_.checkNotInUse(progress_[i].paths.target);
                code != error::kSuccess) {
                return failed(items_[i].fileName, code);
            }
        }
        return {};
    }

    // Every new file is complete and flushed before the first target moves.
    ReplaceOutcome writeFresh() {
        for (std::size_t i = 0; i < items_.size(); ++i) {
            Progress& p = progress_[i];
            // A stale one was removed by the recovery beforehand; one that
            // could not be makes the write fail.
            p.freshWritten = true;  // a failed write may leave part of it behind
            if (ErrorCode code = items_[i].writeTemp(p.paths.fresh); code != error::kSuccess) {
                // A link under the temporary's name is named as itself.
                if (code == error::kLinkRefused) return failed(leafOf(p.paths.fresh), code);
                return failed(items_[i].fileName, code);
            }
            if (auto outcome = readBack(items_[i], p); !outcome.ok()) return outcome;
        }
        return {};
    }

    // What reached the disk is what the swap puts in place, so it is read
    // back rather than trusted: once, after its flush.
    ReplaceOutcome readBack(const ReplacementItem& item, Progress& p) {
        if (item.expectedMd5.empty()) return {};
        auto held = files_.holdForReading(p.paths.fresh);
        if (!held) return failed(item.fileName, held.error());
        const auto written = digest::HeldDigestHex(**held);
        if (!written) return failed(item.fileName, written.error());
        if (*written != item.expectedMd5)
            return ReplaceOutcome{ReplaceFailure::WrittenFileDiffered, item.fileName,
                                  error::kWriteFault};
        p.verified = VerifiedFile{item.fileName, (*held)->identity(), (*held)->size(), *written};
        return {};
    }

    ReplaceOutcome swap() {
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (ErrorCode code = setAside(progress_[i]); code != error::kSuccess)
                return failed(items_[i].fileName, code);
        }
        for (std::size_t i = 0; i < items_.size(); ++i) {
            Progress& p = progress_[i];
            if (ErrorCode code = files_.moveFile(p.paths.fresh, p.paths.target);
                code != error::kSuccess) {
                return failed(items_[i].fileName, code);
            }
            p.swappedIn = true;
        }
        return {};
    }

    // Read-only, hidden and system are dropped as the game's own updater
    // does, so the original can be deleted at commit.
    ErrorCode setAside(Progress& p) {
        auto attributes = files_.getAttributes(p.paths.target);
        if (attributes.error() == error::kFileNotFound) {
            // Recovery must be able to tell a new file without an original
            // from a file this run never touched.
            ErrorCode code = files_.writeNewFile(p.paths.absent, {});
            p.absentMarked = code == error::kSuccess || files_.fileExists(p.paths.absent);
            return code;
        }
        if (!attributes) return attributes.error();
        p.attributes = *attributes;
        if (p.attributes != platform::attributes::kArchive) {
            if (ErrorCode code =
                    files_.setAttributes(p.paths.target, platform::attributes::kArchive);
                code != error::kSuccess) {
                return code;
            }
            p.attributesReset = true;
        }
        // Through the hold where there is one: the file set aside is the one read.
        const ErrorCode code = p.heldTarget ? p.heldTarget->moveTo(p.paths.old)
                                            : files_.moveFile(p.paths.target, p.paths.old);
        if (code != error::kSuccess) return code;
        p.setAside = true;
        return error::kSuccess;
    }

    // Puts every file back as it was, last touched first. The temporaries go
    // only when everything is back: while they remain, recovery sees an
    // unfinished swap and rolls it back.
    bool rollBack() {
        // Put back by name, as a recovery would.
        for (Progress& p : progress_) p.heldTarget.reset();
        bool restored = true;
        for (auto it = progress_.rbegin(); it != progress_.rend(); ++it) {
            Progress& p = *it;
            if (p.swappedIn) {
                // The target is ours to delete only while what goes back in
                // its place is still there: if something else (another copy
                // of the tool) has put the original back meanwhile, the
                // target is that original, whatever its bytes.
                const std::wstring& putBack = p.setAside ? p.paths.old : p.paths.absent;
                if (!files_.fileExists(putBack) ||
                    replacement::deleteOwnFile(files_, p.paths.target) != error::kSuccess) {
                    restored = false;
                    continue;
                }
                p.swappedIn = false;
            }
            if (p.setAside) {
                if (files_.moveFile(p.paths.old, p.paths.target) != error::kSuccess) {
                    restored = false;
                    continue;
                }
                p.setAside = false;
            }
            if (p.attributesReset) {
                if (files_.setAttributes(p.paths.target, p.attributes) != error::kSuccess)
                    restored = false;
                p.attributesReset = false;
            }
        }
        if (restored) deleteTemporaries();
        return restored;
    }

    void deleteTemporaries() {
        for (Progress& p : progress_) {
            if (p.freshWritten) replacement::deleteOwnFile(files_, p.paths.fresh);
            if (p.absentMarked) files_.deleteFile(p.paths.absent);
        }
    }

    // The new set is in place. An original that cannot be deleted now is
    // deleted by the next recovery.
    void commit() {
        for (Progress& p : progress_) {
            // Through the hold, which the file was read through: no other open.
            const bool removed =
                p.setAside && p.heldTarget && p.heldTarget->remove() == error::kSuccess;
            p.heldTarget.reset();
            if (p.setAside && !removed) files_.deleteFile(p.paths.old);
            if (p.absentMarked) files_.deleteFile(p.paths.absent);
        }
    }

    platform::FileSystem& files_;
    std::span<const ReplacementItem> items_;
    std::vector<Progress> progress_;
};

}  // namespace

ReplaceOutcome replaceFilesAllOrNothing(
    platform::FileSystem& files, const std::wstring& folder, std::span<const ReplacementItem> items,
    std::vector<std::unique_ptr<platform::HeldOwnFile>> heldTargets, Recovery recovery) {
    if (recovery == Recovery::Here) {
        std::vector<std::wstring> names;
        names.reserve(items.size());
        for (const ReplacementItem& item : items) names.push_back(item.fileName);
        const RecoveryOutcome recovered = recoverInterruptedReplacement(files, folder, names);
        // A linked temporary is never written over, nor taken for a leftover.
        if (!recovered.linkedTemporary.empty())
            return ReplaceOutcome{ReplaceFailure::LinkRefused, recovered.linkedTemporary,
                                  error::kLinkRefused};
    }

    return Replacement(files, folder, items, std::move(heldTargets)).run();
}

}  // namespace korvelle::switching
