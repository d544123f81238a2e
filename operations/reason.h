// Why an operation or a command did not end as asked, as data. Scripts read
// the code of each in the JSON's "reason"; the elevated copy's JSON is read
// back through the same table.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace korvelle::operations {

enum class Reason {
    // The five game files not replaced (or an undo that could not finish).
    FileInUse,
    AccessDenied,
    DiskFull,
    PayloadMissing,
    WriteFailed,
    WrittenFileDiffers,
    FolderLocked,
    LockBlocked,
    FileTooLarge,
    FileLink,
    Remastered,
    // The backup.
    NoBackup,
    BackupUnchecked,
    BackupInUse,
    BackupDamaged,
    BackupLink,
    BackupIsAFile,  // only as why the first-time backup was not taken
    // The folder.
    GameNotFound,
    BackupFolder,
    FolderChanged,
    UnfinishedCopy,
    // --identify
    UnknownExecutable,
    MixedFiles,
    // --start, --export-registry
    StartFailed,
    PathTooLong,
    ExportFileUnwritable,
    // --into
    SourceBusy,
    TargetNotEmpty,
    TargetInsideGame,
    // Usage errors.
    NoCommand,
    SeveralCommands,
    UnknownArgument,
    MissingValue,
    RepeatedOption,
    UnknownLevel,
    QuoteInPath,
    DevicePath,
    LongPathNotNormalised,
    UnknownLanguage,
    IntoWithoutTo,
    DryRunNeedsToOrRestore,
    BadArguments,
    ResultFileUnwritable,
    ResultFileGuarded,
    ExportFileGuarded,
    // Anything else.
    Exception,
};

inline constexpr std::size_t kReasonCount = static_cast<std::size_t>(Reason::Exception) + 1;

// The JSON's spelling: "file-in-use", "no-backup", ...
std::string_view reasonCode(Reason reason);
// The reason spelt so; nullopt for a code no reason has.
std::optional<Reason> reasonFromCode(std::string_view code);

}  // namespace korvelle::operations
