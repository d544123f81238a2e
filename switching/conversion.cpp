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

std::wstring conversionMessage(const ReplaceOutcome& outcome) {
    if (outcome.ok()) return L"转换版本完成！ 如果不成功的话请注意一定要先关闭游戏！";
    if (outcome.rollbackIncomplete) {
        return L"版本转换没有完成，部分游戏文件未能恢复原状。" + replaceFailureReason(outcome) +
               L"请关闭游戏后重新启动本工具，它会把游戏文件恢复到转换前的状态。";
    }
    return L"版本转换没有进行，游戏文件没有任何改动。" + replaceFailureReason(outcome);
}

void recoverGameFolder(platform::FileSystem& files, const GameState& state) {
    if (state.GameDir.empty()) return;
    std::wstring folder = state.GameDir;
    if (folder.back() != L'\\') folder += L'\\';
    recoverInterruptedReplacement(files, folder, kConversionFileNames);
}

}  // namespace korvelle::switching
