// A game folder made for one test: the five game files of one version, copied from the
// payload files, and optionally korvelle.exe beside them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace korvelle::e2e {

// File number 1..5 -> the game file it is installed as.
inline constexpr std::array<const wchar_t*, 5> kGameFileNames = {
    L"BATTLE.SNP", L"Patch_rt.mpq", L"STANDARD.SNP", L"StarCraft.exe", L"STORM.DLL"};

// The resource name of a payload: version index 0..12, file number 1..5 -> "91EXE".
std::wstring payloadName(int versionIndex, int fileNumber);

// Path of that payload in the payload folder (KORVELLE_PAYLOADS unless given).
std::wstring payloadFile(int versionIndex, int fileNumber, const std::wstring& folder = {});

struct GameFolderSetup {
    // Sub-folder of the test's fresh folder (see freshTestFolder).
    std::wstring name = L"game";
    // The version whose five files are installed; none: an empty folder.
    std::optional<int> versionIndex = std::nullopt;
    // Copy korvelle.exe into the folder.
    bool withKorvelle = false;
    // Where the payload files are; empty: KORVELLE_PAYLOADS.
    std::wstring payloadFolder = {};
};

class GameFolder {
public:
    // Creates the folder afresh; fails when a payload or korvelle.exe is missing.
    static GameFolder create(const GameFolderSetup& setup);

    // The folder, without a trailing backslash.
    const std::wstring& path() const { return path_; }
    // The folder with a trailing backslash, as the program shows a game directory.
    std::wstring pathWithBackslash() const { return path_ + L"\\"; }

    std::wstring file(const std::wstring& name) const;
    // The game file of a file number 1..5.
    std::wstring gameFile(int fileNumber) const;
    // korvelle.exe inside the folder (present only when created withKorvelle).
    std::wstring korvelleExe() const { return file(L"korvelle.exe"); }

    std::vector<unsigned char> read(const std::wstring& name) const;

    // File numbers (1..5) whose game file differs from the version's payload (missing
    // files count as different); empty when the folder holds exactly that version.
    std::vector<int> filesDifferingFrom(int versionIndex) const;
    bool holdsVersion(int versionIndex) const { return filesDifferingFrom(versionIndex).empty(); }

private:
    GameFolder(std::wstring path, std::wstring payloads)
        : path_(std::move(path)), payloads_(std::move(payloads)) {}

    std::wstring path_;
    std::wstring payloads_;
};

}  // namespace korvelle::e2e
