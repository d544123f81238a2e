#include "switching/identification.h"

#include <exception>
#include <string>

#include "digest/md5.h"
#include "switching/conversion.h"
#include "switching/game_paths.h"
#include "switching/level_table.h"
#include "switching/unfinished_copy.h"

namespace korvelle::switching {

namespace {

constexpr wchar_t kGameKey[] = L"SOFTWARE\\Blizzard Entertainment\\Starcraft";
// One entry whose description and pattern are both the file name, as the
// conversion spells it.
const std::wstring kDialogFilter = std::wstring(gameExecutable().conversionName) + L"|" +
                                   std::wstring(gameExecutable().conversionName);

std::wstring gameExePath(const std::wstring& gameDir) {
    return gameDir + std::wstring(game_paths::kGameExe);
}

// The installer's "InstallPath", or nullopt when it cannot be had. Read-only
// access, so a standard user (who may not write under HKLM) still finds it.
std::optional<std::wstring> readInstallPath(platform::Registry& registry) {
    try {
        auto key = registry.openLocalMachineKey(kGameKey, platform::RegistryAccess::Read, false);
        if (!key) return std::nullopt;
        // A REG_EXPAND_SZ such as "%SystemDrive%\Games\SC" is expanded first.
        auto value = (*key)->readPath(L"InstallPath");
        if (!value) return std::nullopt;
        // An absent value means an empty directory, as the game's installer left it.
        return value->value_or(std::wstring());
    } catch (const std::exception&) {
        // A broken registry must never keep the tool from starting.
        return std::nullopt;
    }
}

void lookUp(const std::string& digestText, VersionCatalogue catalogue, Identification& facts) {
    for (std::size_t index = 0; index < catalogue.size(); ++index) {
        if (catalogue[index].digest == digestText) {
            facts.levelIndex = static_cast<int>(index);
            facts.levelLabel = catalogue[index].label;
            return;
        }
    }
}

// The executable's payload digest is the level's digest when a catalogue
// lists no payload digests of its own.
std::string_view payloadDigest(const VersionEntry& entry, int number) {
    const std::string_view digest = entry.payloadDigests[static_cast<std::size_t>(number - 1)];
    if (digest.empty() && number == gameExecutable().number) return entry.digest;
    return digest;
}

// The file's digest, or the verified one when the file opened is the one verified.
platform::Result<std::string> digestOf(platform::FileSystem& files, const std::wstring& gameDir,
                                       const GameFile& file,
                                       std::span<const VerifiedFile> verified) {
    const std::wstring path = gameDir + std::wstring(file.conversionName);
    if (verified.empty()) return digest::FileDigestHex(files, path);
    auto held = files.holdForReading(path);
    if (!held) return platform::Result<std::string>::failure(held.error());
    for (const VerifiedFile& known : verified) {
        if (known.fileName == file.conversionName && known.identity == (*held)->identity() &&
            known.size == (*held)->size()) {
            return known.md5;
        }
    }
    return digest::HeldDigestHex(**held);
}

GameFileFacts examine(platform::FileSystem& files, const std::wstring& gameDir,
                      const GameFile& file, VersionCatalogue catalogue,
                      std::span<const VerifiedFile> verified = {}) {
    GameFileFacts facts;
    facts.number = file.number;
    facts.name = file.backupName;
    const auto md5 = digestOf(files, gameDir, file, verified);
    if (!md5) {
        const platform::ErrorCode code = md5.error();
        if (code == platform::error::kFileNotFound || code == platform::error::kPathNotFound) {
            facts.check = FileCheck::Missing;
        } else if (code == platform::error::kFileTooLarge) {
            facts.check = FileCheck::TooLarge;
        } else {
            facts.check = FileCheck::Unreadable;
        }
        return facts;
    }
    facts.md5 = *md5;
    facts.check = FileCheck::Differs;
    for (std::size_t index = 0; index < catalogue.size(); ++index) {
        if (payloadDigest(catalogue[index], file.number) == facts.md5) {
            facts.levels.push_back(static_cast<int>(index));
            facts.levelLabels.emplace_back(catalogue[index].label);
        }
    }
    return facts;
}

void compareWithLevel(Identification& facts) {
    for (GameFileFacts& file : facts.files) {
        if (file.check != FileCheck::Differs || !facts.levelIndex) continue;
        for (int level : file.levels) {
            if (level == *facts.levelIndex) file.check = FileCheck::Matches;
        }
    }
}

}  // namespace

std::optional<std::wstring> gameFolderOfBackup(platform::FileSystem& files,
                                               const std::wstring& gameDir) {
    // Named through a link, the folder is the one the link leads to: its game
    // is that folder's parent, not the link's.
    std::wstring folder = files.resolvedPath(gameDir).value_or(gameDir);
    while (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/')) folder.pop_back();
    const auto cut = folder.find_last_of(L"\\/");
    if (cut == std::wstring::npos) return std::nullopt;
    const std::wstring parent = folder.substr(0, cut + 1);
    const std::wstring leaf = folder.substr(cut + 1);
    if (leaf == game_paths::kBackupFolder && files.fileExists(gameExePath(parent))) return parent;
    if (files.fileExists(folder + L"\\Korvelle.md5")) return parent;
    return std::nullopt;
}

namespace {

// "D:\…" or "\\server\share\…": a relative "SC", an empty value or a
// drive-relative "D:SC" would name a folder that depends on the current one, and a
// REG_SZ "%SystemDrive%\…" is no path at all.
bool isFullPath(const std::wstring& path) {
    const bool drive =
        path.size() >= 3 &&
        ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z')) &&
        path[1] == L':' && (path[2] == L'\\' || path[2] == L'/');
    const bool unc = path.size() > 2 && path[0] == L'\\' && path[1] == L'\\' && path[2] != L'\\' &&
                     path[2] != L'?' && path[2] != L'.';
    return drive || unc;
}

}  // namespace

void FindGameDir(GameState& state, platform::FileSystem& files, platform::Registry& registry) {
    state.GameDir = files.ownExeDirectory();
    state.GameFound = false;
    if (files.fileExists(gameExePath(state.GameDir))) return;
    // Said to be an unfinished copy where the tool stands (its own copy in it).
    if (readUnfinishedCopy(files, state.GameDir)) return;
    // Said to be Remastered where the tool stands, rather than found elsewhere.
    if (editionOf(files, state.GameDir) == Edition::Remastered) return;
    // Anything but a full path counts as not found.
    if (auto installPath = readInstallPath(registry); installPath && isFullPath(*installPath))
        state.GameDir = std::move(*installPath);
}

Identification identifyGame(GameState& state, platform::FileSystem& files,
                            VersionCatalogue catalogue, FileChecking checking,
                            std::span<const VerifiedFile> verified) {
    // An empty GameDir becomes a lone backslash: the root of the current drive.
    if (state.GameDir.empty() || state.GameDir.back() != L'\\') state.GameDir += L'\\';

    Identification facts;
    // Half a copy is no game either: only the copy done again finishes it.
    if (auto unfinished = readUnfinishedCopy(files, state.GameDir)) {
        state.GameFound = false;
        facts.gameDir = state.GameDir;
        facts.unfinishedCopyOf = unfinished->gameDir;
        return facts;
    }
    // A game's backup is never taken for a game: its copies would be converted.
    if (auto game = gameFolderOfBackup(files, state.GameDir)) {
        state.GameFound = false;
        facts.gameDir = state.GameDir;
        facts.backupOf = *game;
        return facts;
    }
    const std::wstring exePath = gameExePath(state.GameDir);
    state.GameFound = files.fileExists(exePath);

    facts.gameFound = state.GameFound;
    facts.gameDir = state.GameDir;
    facts.edition = editionOf(files, state.GameDir);
    if (!state.GameFound) return facts;

    // The executable names the level; an unreadable one names none.
    GameFileFacts executable = examine(files, state.GameDir, gameExecutable(), catalogue);
    if (!executable.md5.empty()) lookUp(executable.md5, catalogue, facts);

    facts.allFilesChecked = checking == FileChecking::AllFiles;
    for (const GameFile& file : gameFiles()) {
        if (file.number == executable.number) {
            facts.files.push_back(executable);
        } else if (facts.allFilesChecked) {
            facts.files.push_back(examine(files, state.GameDir, file, catalogue, verified));
        }
    }
    compareWithLevel(facts);
    return facts;
}

int Identification::filesNotMatching() const {
    int count = 0;
    for (const GameFileFacts& file : files) count += file.check == FileCheck::Matches ? 0 : 1;
    return count;
}

bool chooseGameDir(GameState& state, platform::FileSystem& files, platform::FileDialog& dialog) {
    if (state.GameFound) return false;

    const auto chosen = dialog.chooseFile(kDialogFilter, files.currentDirectory());
    if (!chosen) return false;

    // Only the folder matters: the identification looks for the executable
    // there, whatever file the user picked.
    const auto lastSeparator = chosen->find_last_of(L'\\');
    state.GameDir =
        lastSeparator == std::wstring::npos ? std::wstring() : chosen->substr(0, lastSeparator + 1);
    return true;
}

std::optional<Identification> chooseAndIdentify(GameState& state, platform::FileSystem& files,
                                                platform::FileDialog& dialog,
                                                VersionCatalogue catalogue) {
    if (!chooseGameDir(state, files, dialog)) return std::nullopt;
    // A conversion cut off in this folder may have set the executable aside:
    // put right before the identification looks for it.
    recoverGameFolder(files, state);
    return identifyGame(state, files, catalogue);
}

}  // namespace korvelle::switching
