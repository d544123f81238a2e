#include "switching/conversion.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "digest/md5.h"
#include "switching/backup.h"
#include "switching/file_size_limit.h"
#include "switching/folder_lock.h"
#include "switching/level_table.h"
#include "switching/payload_extraction.h"
#include "switching/version_catalogue.h"

namespace korvelle::switching {

namespace {

constexpr wchar_t kPayloadType[] = L"myexe";

}  // namespace

const std::array<std::wstring, 5> kConversionFileNames = [] {
    std::array<std::wstring, 5> names;
    for (const GameFile& file : gameFiles())
        names[static_cast<std::size_t>(file.number - 1)] = file.conversionName;
    return names;
}();

std::wstring payloadName(int versionIndex, int fileNumber) {
    return std::wstring(levels()[static_cast<std::size_t>(versionIndex)]
                            .payloadNames[static_cast<std::size_t>(fileNumber - 1)]);
}

namespace {

std::string_view payloadDigest(VersionCatalogue catalogue, int versionIndex, int number) {
    if (versionIndex < 0 || static_cast<std::size_t>(versionIndex) >= catalogue.size()) return {};
    return catalogue[static_cast<std::size_t>(versionIndex)]
        .payloadDigests[static_cast<std::size_t>(number - 1)];
}

// The installed files under the lock, each held with writes denied until it
// is deleted at the end, so that what is compared is what is set aside and
// deleted. Once one is not the level's, all five are replaced: the rest are
// held, not read. A file of 4 GiB or more is refused, never read.
struct HeldInstallation {
    std::vector<std::unique_ptr<platform::HeldOwnFile>> held;
    bool allMatch = true;
    ReplaceOutcome tooLarge;
};

// Held as itself where it can be, so that it is set aside and deleted through
// the hold; a link is still read through, and its setting aside refused.
std::unique_ptr<platform::HeldOwnFile> holdInstalledFile(platform::FileSystem& files,
                                                         const std::wstring& path) {
    if (auto own = files.holdOwnFile(path)) return std::move(*own);
    auto held = files.holdForReading(path);
    if (!held) return nullptr;
    return std::make_unique<platform::HeldOwnFileByName>(files, std::move(*held), path);
}

HeldInstallation holdInstalledFiles(platform::FileSystem& files, platform::PayloadStore& payloads,
                                    const std::wstring& gameDir, int versionIndex,
                                    VersionCatalogue catalogue) {
    HeldInstallation installed;
    for (int number = 1; number <= 5; ++number) {
        const std::wstring& name = kConversionFileNames[number - 1];
        auto held = holdInstalledFile(files, gameDir + name);
        if (!held) {
            // Missing or held by another: the in-use check says which.
            installed.allMatch = false;
            installed.held.emplace_back();
            continue;
        }
        if (held->size() > kLargestGameFile && installed.tooLarge.ok()) {
            installed.tooLarge =
                ReplaceOutcome{ReplaceFailure::FileTooLarge, name, platform::error::kFileTooLarge};
            installed.tooLarge.fileSize = held->size();
        }
        // A file of another size is not the payload, whatever its bytes.
        const auto payload = payloads.find(kPayloadType, payloadName(versionIndex, number));
        if (!payload || held->size() != payload->size()) installed.allMatch = false;
        if (installed.allMatch && installed.tooLarge.ok()) {
            const auto md5 = digest::HeldDigestHex(*held);
            installed.allMatch = md5 && *md5 == payloadDigest(catalogue, versionIndex, number);
        }
        installed.held.push_back(std::move(held));
    }
    return installed;
}

// Why a file of the set may not be replaced now (the running game holds it),
// as the replacement itself would say.
ReplaceOutcome gameFilesInUse(platform::FileSystem& files, const std::wstring& gameDir) {
    for (const std::wstring& name : kConversionFileNames) {
        if (const platform::ErrorCode code = files.checkNotInUse(gameDir + name);
            code != platform::error::kSuccess) {
            return ReplaceOutcome{classifyRefusal(code), name, code};
        }
    }
    return {};
}

}  // namespace

std::vector<int> filesToReplace(platform::FileSystem& files, const std::wstring& gameDir,
                                int versionIndex, VersionCatalogue catalogue) {
    std::vector<int> numbers;
    for (int number = 1; number <= 5; ++number) {
        const std::string_view expected = payloadDigest(catalogue, versionIndex, number);
        const auto installed =
            digest::FileDigestHex(files, gameDir + kConversionFileNames[number - 1]);
        if (expected.empty() || !installed || *installed != expected) numbers.push_back(number);
    }
    return numbers;
}

ReplaceOutcome convertToVersion(platform::FileSystem& files, platform::PayloadStore& payloads,
                                const GameState& state, int versionIndex,
                                VersionCatalogue catalogue) {
    const auto digestOf = [&](int number) {
        return payloadDigest(catalogue, versionIndex, number);
    };
    // A build lacking a payload (or its digest) must not get as far as touching the game.
    for (int number = 1; number <= 5; ++number) {
        const std::wstring name = payloadName(versionIndex, number);
        if (!payloads.find(kPayloadType, name) || digestOf(number).empty()) {
            return ReplaceOutcome{ReplaceFailure::PayloadMissing, name,
                                  platform::error::kResourceNameNotFound};
        }
    }

    const LockedFolder locked = lockGameFolder(files, state.GameDir);
    if (!locked.held()) return locked.refusal;
    // Nothing written when nothing would change: a PC that forgets every write
    // at reboot converts at each start. What an interrupted run left is put
    // right first, so that the files compared are the folder's whole set.
    const RecoveryOutcome recovered = recoverGameFolderLocked(files, state);
    // Looked at before the files are held: the exclusive open would meet the hold.
    const ReplaceOutcome inUse = gameFilesInUse(files, state.GameDir);
    HeldInstallation installed =
        holdInstalledFiles(files, payloads, state.GameDir, versionIndex, catalogue);
    if (!installed.tooLarge.ok()) return installed.tooLarge;
    if (installed.allMatch) return {};
    if (!inUse.ok()) return inUse;
    // A linked temporary is never written over, nor taken for a leftover.
    if (!recovered.linkedTemporary.empty())
        return ReplaceOutcome{ReplaceFailure::LinkRefused, recovered.linkedTemporary,
                              platform::error::kLinkRefused};

    std::vector<ReplacementItem> items;
    for (int number = 1; number <= 5; ++number) {
        items.push_back(
            ReplacementItem{kConversionFileNames[number - 1],
                            [&files, &payloads,
                             name = payloadName(versionIndex, number)](const std::wstring& temp) {
                                return extractPayload(payloads, files, kPayloadType, name, temp);
                            },
                            std::string(digestOf(number))});
    }
    // Recovered just now, under this same hold of the lock.
    return replaceFilesAllOrNothing(files, state.GameDir, items, std::move(installed.held),
                                    Recovery::DoneByCaller);
}

ReplaceOutcome checkGameFilesNotInUse(platform::FileSystem& files, const std::wstring& gameDir) {
    for (const std::wstring& name : kConversionFileNames) {
        const platform::ErrorCode code = files.checkNotInUse(gameDir + name);
        if (code == platform::error::kSuccess) continue;
        const ReplaceFailure failure = platform::error::isInUse(code) ? ReplaceFailure::FileInUse
                                       : code == platform::error::kAccessDenied
                                           ? ReplaceFailure::AccessDenied
                                           : ReplaceFailure::Other;
        return ReplaceOutcome{failure, name, code};
    }
    return {};
}

ReplaceOutcome planConversion(platform::FileSystem& files, platform::PayloadStore& payloads,
                              const GameState& state, int versionIndex, VersionCatalogue catalogue,
                              std::vector<int>& toReplace) {
    toReplace.clear();
    for (int number = 1; number <= 5; ++number) {
        const std::wstring name = payloadName(versionIndex, number);
        if (!payloads.find(kPayloadType, name) ||
            payloadDigest(catalogue, versionIndex, number).empty()) {
            return ReplaceOutcome{ReplaceFailure::PayloadMissing, name,
                                  platform::error::kResourceNameNotFound};
        }
    }
    if (files.folderLockHeld(state.GameDir)) {
        return ReplaceOutcome{ReplaceFailure::FolderBusy, L"", platform::error::kSharingViolation};
    }
    if (ReplaceOutcome tooLarge = tooLargeGameFile(files, state.GameDir); !tooLarge.ok())
        return tooLarge;
    toReplace = filesToReplace(files, state.GameDir, versionIndex, catalogue);
    if (toReplace.empty()) return {};
    return checkGameFilesNotInUse(files, state.GameDir);
}

RecoveryOutcome recoverGameFolderLocked(platform::FileSystem& files, const GameState& state) {
    if (state.GameDir.empty()) return {};
    std::wstring folder = state.GameDir;
    if (folder.back() != L'\\') folder += L'\\';
    RecoveryOutcome outcome = recoverInterruptedReplacement(files, folder, kConversionFileNames);
    finishBackupCommit(files, GameState{folder, state.GameFound});
    return outcome;
}

platform::ErrorCode recoverGameFolder(platform::FileSystem& files, const GameState& state,
                                      LockWait wait, RecoveryOutcome* said) {
    if (state.GameDir.empty() || !files.directoryExists(state.GameDir))
        return platform::error::kSuccess;
    const LockedFolder locked = lockGameFolder(files, state.GameDir, wait);
    if (!locked.held()) return locked.refusal.code;
    RecoveryOutcome outcome = recoverGameFolderLocked(files, state);
    if (said) *said = std::move(outcome);
    return platform::error::kSuccess;
}

bool installedFilesAreALevel(platform::FileSystem& files, platform::PayloadStore& payloads,
                             const std::wstring& gameDir) {
    std::vector<std::vector<std::uint8_t>> installed;
    for (const std::wstring& name : kConversionFileNames) {
        auto mapped = files.mapReadOnly(gameDir + name);
        if (!mapped) return false;
        const auto bytes = (*mapped)->bytes();
        installed.emplace_back(bytes.begin(), bytes.end());
    }
    for (int index = 0; index < kVersionCount; ++index) {
        bool same = true;
        for (int number = 1; same && number <= 5; ++number) {
            const auto payload = payloads.find(kPayloadType, payloadName(index, number));
            same =
                payload && std::equal(payload->begin(), payload->end(),
                                      installed[number - 1].begin(), installed[number - 1].end());
        }
        if (same) return true;
    }
    return false;
}

}  // namespace korvelle::switching
