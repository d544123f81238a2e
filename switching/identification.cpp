#include "switching/identification.h"

#include <exception>
#include <string>

#include "digest/md5.h"
#include "switching/conversion.h"
#include "switching/game_paths.h"

namespace korvelle::switching {

namespace {

constexpr wchar_t kGameKey[] = L"SOFTWARE\\Blizzard Entertainment\\Starcraft";
constexpr wchar_t kNotFoundText[] = L"没有找到《星际争霸》请把本工具复制到游戏根目下录运行";
constexpr wchar_t kUnknownVersion[] = L"未知";
// One entry whose description and pattern are both the file name.
constexpr wchar_t kDialogFilter[] = L"starcraft.exe|starcraft.exe";

std::wstring gameExePath(const std::wstring& gameDir) {
    return gameDir + std::wstring(game_paths::kGameExe);
}

// The installer's "InstallPath", or nullopt when it cannot be had. Read-only
// access, so a standard user (who may not write under HKLM) still finds it.
std::optional<std::wstring> readInstallPath(platform::Registry& registry) {
    try {
        auto key = registry.openLocalMachineKey(kGameKey, platform::RegistryAccess::Read, false);
        if (!key) return std::nullopt;
        auto value = (*key)->readString(L"InstallPath");
        if (!value) return std::nullopt;
        // An absent value means an empty directory, as the game's installer left it.
        return value->value_or(std::wstring());
    } catch (const std::exception&) {
        // A broken registry must never keep the tool from starting.
        return std::nullopt;
    }
}

std::wstring labelForDigest(const std::string& digestText, VersionCatalogue catalogue) {
    for (const VersionEntry& entry : catalogue) {
        if (entry.digest == digestText) return std::wstring(entry.label);
    }
    return kUnknownVersion;
}

}  // namespace

void FindGameDir(GameState& state, platform::FileSystem& files, platform::Registry& registry) {
    state.GameDir = files.ownExeDirectory();
    state.GameFound = false;
    // A conversion cut off here may have left the executable set aside; it is
    // put back first, so the game is still found in the tool's own folder.
    recoverGameFolder(files, state);
    if (files.fileExists(gameExePath(state.GameDir))) return;
    if (auto installPath = readInstallPath(registry)) state.GameDir = std::move(*installPath);
}

IdentificationTexts vList(GameState& state, platform::FileSystem& files,
                          VersionCatalogue catalogue) {
    // An empty GameDir becomes a lone backslash: the root of the current drive.
    if (state.GameDir.empty() || state.GameDir.back() != L'\\') state.GameDir += L'\\';

    const std::wstring exePath = gameExePath(state.GameDir);
    state.GameFound = files.fileExists(exePath);

    IdentificationTexts texts;
    if (!state.GameFound) {
        texts.directoryText = kNotFoundText;
        return texts;
    }

    digest::TDigest fileDigest{};
    digest::FileDigest(files, exePath, fileDigest);
    texts.versionText = labelForDigest(digest::DigestHex(fileDigest), catalogue);
    texts.directoryText = state.GameDir;
    texts.directoryHint = state.GameDir;
    return texts;
}

std::optional<IdentificationTexts> openDlg(GameState& state, platform::FileSystem& files,
                                           platform::FileDialog& dialog,
                                           VersionCatalogue catalogue) {
    if (state.GameFound) return std::nullopt;

    const auto chosen = dialog.chooseFile(kDialogFilter, files.currentDirectory());
    if (!chosen) return std::nullopt;

    // Only the folder matters: vList looks for the executable there, whatever
    // file the user picked.
    const auto lastSeparator = chosen->find_last_of(L'\\');
    state.GameDir =
        lastSeparator == std::wstring::npos ? std::wstring() : chosen->substr(0, lastSeparator + 1);
    return vList(state, files, catalogue);
}

}  // namespace korvelle::switching
