// A second installation beside the first: a new folder that becomes a copy
// of the game folder at one level. The game folder is only read: no lock, no
// recovery, no backup, nothing written there.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/file_system.h"
#include "platform/payload_store.h"
#include "switching/file_replacement.h"
#include "switching/version_catalogue.h"

namespace korvelle::switching {

enum class CopyFailure {
    None,
    // The game folder holds an interrupted run's leftovers (fileName), or
    // another copy of the tool holds its lock (fileName empty).
    SourceBusy,
    Remastered,
    TargetInsideGame,  // the new folder is the game folder or lies inside it
    // It holds something (the game folder itself, perhaps) or is a file; or
    // it is a copy left unfinished from another game folder (unfinishedFrom),
    // or one whose names could not all be removed.
    TargetNotEmpty,
    GameInsideTarget,  // the game folder lies inside the new folder
    PayloadMissing,    // fileName: the payload this build lacks
    // A name in the game folder could not be read, or made in the new folder
    // (fileName: relative to the folders; code: why).
    CopyFailed,
    // The five files could not be replaced in the new folder (replace).
    ConversionFailed,
};

// How a name of the game folder reaches the new folder.
enum class CopyMode {
    Folder,    // made anew
    HardLink,  // a second name for the same file, where the volume allows
    Copy,      // the bytes copied (folders the game writes into, read-only files)
};

struct CopyItem {
    std::wstring relative;  // inside the folders, e.g. L"maps\\(2)Lost Temple.scm"
    CopyMode mode = CopyMode::Copy;
    std::uint64_t size = 0;
};

struct CopyPlan {
    CopyFailure refusal = CopyFailure::None;
    std::wstring fileName;
    platform::ErrorCode code = platform::error::kSuccess;
    bool targetExists = false;  // an empty folder already there
    // The new folder is a copy of this game folder left unfinished (a kill):
    // what it made is removed first, then the copy starts again.
    bool resumesUnfinished = false;
    // TargetNotEmpty for a copy left unfinished: the game folder it copied.
    std::wstring unfinishedFrom;
    // In the order they are made: a folder before what it holds.
    std::vector<CopyItem> items;
    // Links in the game folder, not followed (a folder's name ends with '\').
    std::vector<std::wstring> leftOut;
    // The five game files, written in the new folder at the level.
    std::vector<std::wstring> replaced;
    std::uint64_t files = 0;
    std::uint64_t bytes = 0;
};

struct CopyProgress {
    std::uint64_t filesDone = 0;
    std::uint64_t filesTotal = 0;
    std::uint64_t bytesDone = 0;
    std::uint64_t bytesTotal = 0;
};
using CopyProgressSink = std::function<void(const CopyProgress&)>;

struct CopyOutcome {
    CopyFailure failure = CopyFailure::None;
    std::wstring fileName;
    platform::ErrorCode code = platform::error::kSuccess;
    ReplaceOutcome replace;       // ConversionFailed
    std::wstring unfinishedFrom;  // see CopyPlan
    // After a failure: something made in the new folder could not be removed.
    bool removeIncomplete = false;
    std::vector<std::wstring> leftOut;
    std::uint64_t linkedFiles = 0;
    std::uint64_t copiedFiles = 0;
    bool ok() const { return failure == CopyFailure::None; }
};

// Folders the game writes into in place: always copied, never linked, so
// that playing one installation cannot change the other.
bool gameWritesInPlace(const std::wstring& relative);

// Every check of the copy and what it would make; reads only. gameDir and
// targetDir are full paths ending with a backslash.
CopyPlan planInstallationCopy(platform::FileSystem& files, platform::PayloadStore& payloads,
                              VersionCatalogue catalogue, const std::wstring& gameDir,
                              const std::wstring& targetDir, int versionIndex);

// Makes targetDir a copy of gameDir at versionIndex, all or nothing: after a
// failure what was made in targetDir is removed (targetDir too, when it was
// made), and the game folder is as it was.
CopyOutcome copyInstallation(platform::FileSystem& files, platform::PayloadStore& payloads,
                             VersionCatalogue catalogue, const std::wstring& gameDir,
                             const std::wstring& targetDir, int versionIndex,
                             const CopyProgressSink& progress = {});

}  // namespace korvelle::switching
