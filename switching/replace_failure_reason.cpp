/*
 * Turns a replacement's outcome into one Chinese sentence for the user, chosen by the kind of
 * failure; success gives an empty string.
 */
#include <string>

#include "switching/file_replacement.h"

namespace korvelle::switching {

std::wstring replaceFailureReason(const ReplaceOutcome& outcome) {
    // The quotation marks belong to the name, so an empty name leaves no bare pair in the
    // sentence.
    const std::wstring file = outcome.fileName.empty() ? L"" : L"“" + outcome.fileName + L"”";
    switch (outcome.failure) {
        case ReplaceFailure::None:
            return L"";
        case ReplaceFailure::FileInUse:
            return L"游戏文件" + file +
                   L"正在被使用（游戏可能正在运行）。请先关闭游戏，然后再试一次。";
        case ReplaceFailure::AccessDenied:
            return L"没有权限写入游戏文件" + file +
                   L"：游戏目录可能是只读的，或需要以管理员身份运行本工具。";
        case ReplaceFailure::DiskFull:
            return L"写入游戏文件" + file + L"时磁盘空间不足。请清理磁盘空间后再试一次。";
        case ReplaceFailure::PayloadMissing:
            return L"本工具缺少所需的文件" + file + L"，请使用完整的 Korvelle 程序。";
        case ReplaceFailure::Other:
            // Falls to the general sentence below, the only one that shows the numeric code.
            break;
    }
    return L"写入游戏文件" + file + L"时出错（错误代码 " + std::to_wstring(outcome.code) + L"）。";
}

}  // namespace korvelle::switching
