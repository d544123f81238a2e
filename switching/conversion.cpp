#include "switching/conversion.h"

#include <vector>

#include "switching/extract_res.h"
#include "switching/level_table.h"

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

ReplaceOutcome convertToVersion(platform::FileSystem& files, platform::PayloadStore& payloads,
                                const GameState& state, int versionIndex) {
    // A build lacking a payload must not get as far as touching the game.
    for (int number = 1; number <= 5; ++number) {
        const std::wstring name = payloadName(versionIndex, number);
        if (!payloads.find(kPayloadType, name)) {
            return ReplaceOutcome{ReplaceFailure::PayloadMissing, name,
                                  platform::error::kResourceNameNotFound};
        }
    }

    std::vector<ReplacementItem> items;
    for (int number = 1; number <= 5; ++number) {
        items.push_back(
            ReplacementItem{kConversionFileNames[number - 1],
                            [&files, &payloads,
                             name = payloadName(versionIndex, number)](const std::wstring& temp) {
                                return extractResource(payloads, files, kPayloadType, name, temp);
                            }});
    }
    return replaceFilesAllOrNothing(files, state.GameDir, items);
}

void recoverGameFolder(platform::FileSystem& files, const GameState& state) {
    if (state.GameDir.empty()) return;
    std::wstring folder = state.GameDir;
    if (folder.back() != L'\\') folder += L'\\';
    recoverInterruptedReplacement(files, folder, kConversionFileNames);
}

}  // namespace korvelle::switching
