/*
 * Builds a test's game folder from numbered payload files and later compares the folder with them.
 * Version index and file number together name a payload, while the file number alone names the
 * installed file, so one loop number gives both sides of a copy or a comparison. The payload
 * folder chosen at creation stays with the object, and later comparisons read from the same place.
 */
#include "tests/e2e/support/game_folder.h"

#include "tests/e2e/support/environment.h"
#include "tests/e2e/support/failure.h"
#include "tests/e2e/support/files.h"

namespace korvelle::e2e {
namespace {

void checkVersionIndex(int versionIndex) {
    if (versionIndex < 0 || versionIndex > 12) {
        fail(L"version index " + std::to_wstring(versionIndex) + L" is outside 0..12");
    }
}

void checkFileNumber(int fileNumber) {
    if (fileNumber < 1 || fileNumber > 5) {
        fail(L"file number " + std::to_wstring(fileNumber) + L" is outside 1..5");
    }
}

}  // namespace

std::wstring payloadName(int versionIndex, int fileNumber) {
    checkVersionIndex(versionIndex);
    checkFileNumber(fileNumber);
    // The digits are simply joined: version 12, file 5 gives "125EXE". The file number is a single
    // digit at the end, so no two pairs share a name.
    return std::to_wstring(versionIndex) + std::to_wstring(fileNumber) + L"EXE";
}

std::wstring payloadFile(int versionIndex, int fileNumber, const std::wstring& folder) {
    const std::wstring path =
        joinPath(folder.empty() ? payloadFolder() : folder, payloadName(versionIndex, fileNumber));
    if (!fileExists(path)) {
        fail(L"payload file " + path + L" is missing: build the korvelle_payload_files target");
    }
    return path;
}

GameFolder GameFolder::create(const GameFolderSetup& setup) {
    GameFolder folder(freshTestFolder(setup.name),
                      setup.payloadFolder.empty() ? payloadFolder() : setup.payloadFolder);
    if (setup.versionIndex) {
        for (int number = 1; number <= 5; ++number) {
            copyFile(payloadFile(*setup.versionIndex, number, folder.payloads_),
                     folder.gameFile(number));
        }
    }
    if (setup.withKorvelle) copyFile(korvelleExePath(), folder.korvelleExe());
    return folder;
}

std::wstring GameFolder::file(const std::wstring& name) const { return joinPath(path_, name); }

std::wstring GameFolder::gameFile(int fileNumber) const {
    checkFileNumber(fileNumber);
    // File numbers start at 1 and the array at 0, so file 4 is index 3, StarCraft.exe. The check
    // above keeps the index inside the array.
    return file(kGameFileNames[static_cast<size_t>(fileNumber - 1)]);
}

std::vector<unsigned char> GameFolder::read(const std::wstring& name) const {
    return readFileBytes(file(name));
}

std::vector<int> GameFolder::filesDifferingFrom(int versionIndex) const {
    std::vector<int> differing;
    for (int number = 1; number <= 5; ++number) {
        if (!sameContents(gameFile(number), payloadFile(versionIndex, number, payloads_))) {
            differing.push_back(number);
        }
    }
    return differing;
}

}  // namespace korvelle::e2e
