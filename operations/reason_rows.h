// Every reason beside its code, in one table; the compiler checks that no
// reason is missing or given twice.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#include "operations/reason.h"

namespace korvelle::operations {

using ReasonRow = std::pair<Reason, std::string_view>;
using ReasonCodes = std::array<std::string_view, kReasonCount>;

// clang-format off
inline constexpr ReasonRow kReasonRows[] = {
    {Reason::FileInUse, "file-in-use"},
    {Reason::AccessDenied, "access-denied"},
    {Reason::DiskFull, "disk-full"},
    {Reason::PayloadMissing, "payload-missing"},
    {Reason::WriteFailed, "write-failed"},
    {Reason::WrittenFileDiffers, "written-file-differs"},
    {Reason::FolderLocked, "folder-locked"},
    {Reason::LockBlocked, "lock-blocked"},
    {Reason::FileTooLarge, "file-too-large"},
    {Reason::FileLink, "file-link"},
    {Reason::Remastered, "remastered"},
    {Reason::NoBackup, "no-backup"},
    {Reason::BackupUnchecked, "backup-unchecked"},
    {Reason::BackupInUse, "backup-in-use"},
    {Reason::BackupDamaged, "backup-damaged"},
    {Reason::BackupLink, "backup-link"},
    {Reason::BackupIsAFile, "backup-is-a-file"},
    {Reason::GameNotFound, "game-not-found"},
    {Reason::BackupFolder, "backup-folder"},
    {Reason::FolderChanged, "folder-changed"},
    {Reason::UnfinishedCopy, "unfinished-copy"},
    {Reason::UnknownExecutable, "unknown-executable"},
    {Reason::MixedFiles, "mixed-files"},
    {Reason::StartFailed, "start-failed"},
    {Reason::PathTooLong, "path-too-long"},
    {Reason::ExportFileUnwritable, "export-file-unwritable"},
    {Reason::SourceBusy, "source-busy"},
    {Reason::TargetNotEmpty, "target-not-empty"},
    {Reason::TargetInsideGame, "target-inside-game"},
    {Reason::NoCommand, "no-command"},
    {Reason::SeveralCommands, "several-commands"},
    {Reason::UnknownArgument, "unknown-argument"},
    {Reason::MissingValue, "missing-value"},
    {Reason::RepeatedOption, "repeated-option"},
    {Reason::UnknownLevel, "unknown-level"},
    {Reason::QuoteInPath, "quote-in-path"},
    {Reason::DevicePath, "device-path"},
    {Reason::LongPathNotNormalised, "long-path-not-normalised"},
    {Reason::UnknownLanguage, "unknown-language"},
    {Reason::IntoWithoutTo, "into-without-to"},
    {Reason::DryRunNeedsToOrRestore, "dry-run-needs-to-or-restore"},
    {Reason::BadArguments, "bad-arguments"},
    {Reason::ResultFileUnwritable, "result-file-unwritable"},
    {Reason::ResultFileGuarded, "result-file-guarded"},
    {Reason::ExportFileGuarded, "export-file-guarded"},
    {Reason::Exception, "exception"},
};
// clang-format on

template <std::size_t N>
constexpr ReasonCodes reasonCodesFromRows(const ReasonRow (&rows)[N]) {
    // Each slot starts as an empty view, and that is the mark by which hasEveryCodeOnce later
    // finds a reason that no row filled.
    ReasonCodes codes{};
    // The reason's number picks the slot, so the order of the rows does not matter: DiskFull is 2,
    // and "disk-full" lands in codes[2] wherever its row stands. A later row for the same reason
    // overwrites the earlier one. Exception has to stay the last reason: one added after it would
    // index past the array, which cannot compile as a constant.
    for (const auto& [reason, code] : rows) codes[static_cast<std::size_t>(reason)] = code;
    return codes;
}

// False when a reason has no code, which is also what a reason given twice
// leaves; false too when two reasons share a code.
constexpr bool hasEveryCodeOnce(const ReasonCodes& codes) {
    for (std::size_t i = 0; i < codes.size(); ++i) {
        // With as many rows as reasons, a repeated reason always leaves a gap: a second DiskFull
        // row in place of PayloadMissing's writes slot 2 twice and leaves slot 3 empty.
        if (codes[i].empty()) return false;
        // Starting at i + 1 compares each pair once and no code with itself. Were "file-link" also
        // given to BackupLink, reasonFromCode would stop at FileLink, the lower number, and a
        // BackupLink read back would turn into it.
        for (std::size_t j = i + 1; j < codes.size(); ++j) {
            if (codes[i] == codes[j]) return false;
        }
    }
    return true;
}

}  // namespace korvelle::operations
