// The names of every text the program shows. A language is one table with a
// text for each name (see language.h).
#pragma once

#include <cstddef>

namespace korvelle::texts {

// Patterns hold {0}, {1} where their arguments go, so another language can
// place them where its grammar wants them.
enum class TextId : std::size_t {
    // The window.
    WindowCaption,
    SampleBuildMark,
    GameDirLabel,
    GameVersionLabel,
    ConvertToButton,  // {0}: the level as the button names it
    RegistryButton,
    RestoreButton,
    RunGameButton,
    NoticeCaption,
    NoticeText,
    SiteLink,  // {0}: the site address without its scheme
    // What a screen reader names as the default action of a button and of a link.
    PressAction,
    OpenAction,
    // Identification.
    GameNotFoundDirectory,
    UnknownVersion,
    GameNotFound,
    // Files that are not the named level's: {0} the level, {1} how many.
    VersionWithFilesNotMatching,
    FileHintLine,  // {0}: the file name, {1}: what it is
    LevelSeparator,
    FileMissing,
    FileOfNoLevel,
    FileUnreadable,
    FileTooLarge,  // 4 GiB or more: never read
    // A StarCraft: Remastered installation, in the version display and its hint.
    RemasteredVersion,
    RemasteredHint,
    // Conversion and restore.
    ConversionDone,
    ConversionNotDone,     // {0}: the reason
    ConversionIncomplete,  // {0}: the reason
    Restored,
    RestoredLeavingFiles,  // {0}: the game files the backup holds no copy of
    RestoreNotDone,        // {0}: the reason
    RestoreIncomplete,     // {0}: the reason
    // A backup whose list does not name all five files, whose copies are not one level's.
    UncheckedRestoreQuestion,
    // After a conversion made without a backup.
    NoBackupToRestore,
    // Before converting files found nowhere else; {0}: why the backup failed.
    ConversionWithoutBackupQuestion,
    // A line after a conversion made without a backup; {0}: why it could not be taken.
    ConversionBackupNotTaken,
    // Why the backup failed, as part of that question.
    BackupReasonDiskFull,
    BackupReasonAccessDenied,
    BackupReasonBackupIsAFile,
    BackupReasonFileInUse,  // {0}: the quoted file name, or nothing
    BackupReasonOther,      // {0}: as above; {1}: the system's text
    BackupReasonBackupLink,
    BackupReasonLockBlocked,
    BackupReasonCopyMissing,    // {0}: the copy's name in 备份
    BackupReasonBackupDamaged,  // {0}: the name in 备份
    BackupReasonFileTooLarge,   // {0}: the quoted file name, {1}: its size in bytes, {2}: in GiB
    // In the version display while another copy holds the game folder.
    FolderBusyDisplay,
    // In the version display for a game's backup folder, and its hint ({0}: the game folder).
    BackupFolderDisplay,
    BackupFolderHint,
    // A backup folder given as the game folder; {0}: it, {1}: the game folder.
    BackupFolderRefused,
    // Reasons a replacement did not happen; {0}: the quoted file name, or nothing.
    QuotedFileName,  // {0}: the file name
    ReasonFileInUse,
    ReasonAccessDenied,
    ReasonDiskFull,
    ReasonPayloadMissing,
    ReasonFolderBusy,
    ReasonBackupInUse,  // {0}: the backup copy's name
    ReasonBackupDamaged,
    ReasonBackupCopyMissing,  // {0}: the copy's name in 备份      // {0}: the backup copy's name
    ReasonBackupListDamaged,  // {0}: the list's name
    ReasonWrittenFileDiffered,
    ReasonRemastered,
    ReasonLinkRefused,  // {0}: the quoted file name
    ReasonBackupLink,
    ReasonLockBlocked,
    ReasonFileTooLarge,  // {0}: the quoted file name, {1}: its size in bytes, {2}: in GiB
    ReasonOther,         // {1}: the system's text for the error code
    // Registry import.
    RegistryWriteFailed,  // {0}: the value name
    // Starting the game; {0}: the executable's path, {1}: the system's text.
    GameStartFailed,
    // The game's path is longer than Windows starts a program from; {0}: the executable's path.
    GameStartPathTooLong,
    // The retry as administrator after a refusal for access rights.
    ElevationFilesQuestion,     // {0}: the game folder
    ElevationRegistryQuestion,  // {0}: the game folder
    ElevationNotStarted,        // {0}: the system's text for the error code
    ElevatedNoResult,           // {0}: the elevated program's exit code
    // An error code the system has no text for.
    UnknownErrorCode,  // {0}: the code in hexadecimal and decimal
    // The offer at close.
    SiteShortcutQuestion,
    SiteShortcutCaption,
    // Failures that stop a handler.
    UnexpectedError,
    CannotRegisterApplicationClass,
    CannotCreateApplicationWindow,
    CannotRegisterMainWindowClass,
    CannotCreateMainWindow,
    CannotCreateControl,
    // The command line.
    CommandLineHelp,      // {0}: the levels; one line per "\n"
    LevelListSeparator,   // between the levels of a list
    LevelWithButtonName,  // {0}: the label, {1}: the button's form
    CommandLineNoCommand,
    CommandLineSeveralCommands,  // {0}: the commands given
    CommandLineUnknownArgument,  // {0}: the argument
    CommandLineMissingValue,     // {0}: the option
    CommandLineRepeatedOption,   // {0}: the option
    CommandLineUnknownLevel,     // {0}: the level given, {1}: the valid ones
    CommandLineQuoteInPath,      // {0}: the option, {1}: the value as received
    CommandLineUnknownLanguage,  // {0}: the language given
    // Both: {0}: the option, {1}: the value as received.
    CommandLineDevicePath,
    CommandLineLongPathNotNormalised,
    CommandLineDryRunWithoutChange,
    CommandLineOtherUsageError,  // {0}: the parser's own words
    CommandLineSeeHelp,
    CommandLineResultFileUnwritable,  // {0}: the path, {1}: the system's reason
    CommandLineResultFileGuarded,     // {0}: the path, {1}: why (one of the three below)
    CommandLineFolderChanged,         // {0}: the game folder
    ResultFileGuardedFile,
    ResultFileNotAResult,
    ResultFileStream,
    CommandLineResultFileNotWritten,  // {0}: the path, {1}: the system's reason
    CommandLineLogNotWritten,
    CommandLineExportFileGuarded,  // {0}: the path, {1}: why         // {0}: the path, {1}: the
                                   // system's reason
    CommandLineFolder,             // {0}: the game folder
    CommandLineLevel,              // {0}: the level
    CommandLineNoGameIn,           // {0}: the folder looked in
    CommandLineFile,               // {0}: file name, {1}: MD5, {2}: what it matched
    CommandLineFileMissing,
    CommandLineFileUnreadable,
    CommandLineAlreadyAtLevel,  // {0}: the level
    CommandLineNothingToRestore,
    CommandLineNoBackupRefused,  // {0}: why the backup failed
    CommandLineUncheckedBackupRefused,
    CommandLineRegistryWritten,
    CommandLineRegistryFailed,   // {0}: what failed, {1}: the system's reason
    CommandLineUnexpectedError,  // {0}: what happened
    CommandLineVersion,          // --version; {0}: the version
    CommandLineSampleVersion,    // --version of a sample build; {0}: the version
    // --to with --into: a second installation in a new folder.
    CommandLineIntoWithoutTo,
    CommandLineIntoDone,     // {0}: the new folder, {1}: its level, {2}: files linked, {3}: copied
    CommandLineIntoFolder,   // {0}: the new folder
    CommandLineIntoLeftOut,  // {0}: a link in the game folder, not followed
    CommandLineIntoNotDone,  // {0}: the reason
    CommandLineIntoNotRemoved,        // {0}: the new folder, {1}: the reason
    CommandLineIntoProgress,          // {0}/{1}: files done and in all, {2}/{3}: MB done and in all
    IntoReasonLeftover,               // {0}: the leftover's name
    IntoReasonTargetInsideGame,       // {0}: the new folder
    IntoReasonGameInsideTarget,       // {0}: the new folder
    IntoReasonTargetNotEmpty,         // {0}: the new folder
    IntoReasonCopyFailed,             // {0}: the name, {1}: the system's text
    CommandLineRegistryExported,      // {0}: the file
    CommandLineRegistryExportFailed,  // {0}: the file, {1}: the system's reason
    CommandLineGameStarted,           // {0}: the executable's path
    CommandLineStartRefused,          // {0}: why
    // --dry-run: {0} the level, {1} the files, one list.
    CommandLineDryRunConversion,
    CommandLineDryRunAlreadyAtLevel,  // {0}: the level
    CommandLineDryRunBackup,
    CommandLineDryRunRestore,  // {0}: the files
    // {0}: the new folder, {1}: the level, {2}/{3}: files to link and to copy, {4}: the five files
    CommandLineDryRunInto,
    // Finishing an interrupted run at start.
    StartLinkedTemporary,  // {0}: the temporary's name
    StartKeptAside,        // {0}: the names the files are kept under, one list
    // A second installation whose copy was cut off.
    UnfinishedCopyDisplay,
    UnfinishedCopyHint,             // {0}: the game folder it was copied from
    CommandLineUnfinishedCopy,      // {0}: the folder, {1}: the game folder it was copied from
    IntoReasonUnfinishedElsewhere,  // {0}: the new folder, {1}: the game folder it was copied from
    IntoReasonUnfinishedLeft,       // {0}: the new folder, {1}: a name the copy did not make
    Count,
};

inline constexpr std::size_t kTextCount = static_cast<std::size_t>(TextId::Count);

}  // namespace korvelle::texts
