#include "switching/game_session.h"

#include <cwctype>

#include "switching/conversion.h"
#include "switching/game_paths.h"

namespace korvelle::switching {

namespace {

std::wstring withBackslash(std::wstring folder) {
    if (folder.empty() || folder.back() != L'\\') folder += L'\\';
    return folder;
}

// Windows folder names ignore case.
std::wstring folderKey(const std::wstring& folder) {
    std::wstring key = withBackslash(folder);
    for (wchar_t& c : key) c = static_cast<wchar_t>(std::towlower(c));
    return key;
}

}  // namespace

GameSession::GameSession(platform::FileSystem& files, platform::Registry& registry,
                         platform::PayloadStore& payloads, platform::Shell& shell,
                         VersionCatalogue catalogue)
    : files_(files),
      registry_(registry),
      payloads_(payloads),
      shell_(shell),
      catalogue_(catalogue) {}

void GameSession::recoverOnce(const std::wstring& folder) {
    if (folder.empty()) return;
    if (!recovered_.insert(folderKey(folder)).second) return;
    recoverGameFolder(files_, GameState{withBackslash(folder), false});
}

Identification GameSession::find() {
    // A conversion cut off in the tool's own folder may have left the
    // executable set aside; it is put back first, so the game is still found there.
    recoverOnce(files_.ownExeDirectory());
    FindGameDir(state_, files_, registry_);
    return identify();
}

StartOutcome GameSession::start() {
    StartOutcome outcome;
    outcome.identification = find();
    if (state_.GameFound) outcome.backup = BackGame(files_, state_, true);
    return outcome;
}

Identification GameSession::identify() {
    recoverOnce(state_.GameDir);
    identification_ = vList(state_, files_, catalogue_);
    return identification_;
}

std::optional<Identification> GameSession::locate(platform::FileDialog& dialog) {
    if (!chooseGameDir(state_, files_, dialog)) return std::nullopt;
    return identify();
}

ReplaceOutcome GameSession::convert(int versionIndex) {
    return convertToVersion(files_, payloads_, state_, versionIndex);
}

BackupOutcome GameSession::restore() { return BackGame(files_, state_, false); }

RegistryImportOutcome GameSession::importRegistry() { return refReg(registry_, state_); }

platform::ErrorCode GameSession::startGame() {
    // Named explicitly and started in the game folder, where the game looks for its files.
    return shell_.startProgram(state_.GameDir + std::wstring(game_paths::kGameExe), state_.GameDir);
}

platform::ErrorCode GameSession::openFolder() {
    if (!files_.directoryExists(state_.GameDir)) return platform::error::kPathNotFound;
    return shell_.exploreFolder(state_.GameDir);
}

void GameSession::clear() { state_.GameDir.clear(); }

}  // namespace korvelle::switching
