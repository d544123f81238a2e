/*
 * Turns rows of TextId and wording into a table indexed by id, all at compile time. build() places
 * each row by its id, so the order of the rows does not matter. The row count and complete() are
 * then asserted together, which proves that each id has exactly one non-empty text before
 * simplifiedChinese() can hand the table out.
 */
#include <utility>

#include "app/texts/language.h"

namespace korvelle::texts {

namespace {

using enum TextId;

// The views point at string literals, which live as long as the program. Marks such as {0} and {1}
// are ordinary characters at this stage: build() copies the views without filling them in.
// Adjacent literals within a row join into one text.
constexpr std::pair<TextId, std::wstring_view> kRows[] = {
    {WindowCaption, L"Korvelle  1.08~1.16各版本合集"},
    {SampleBuildMark, L"  [样例构建 sample build]"},
    {GameDirLabel, L"游戏目录:"},
    {GameVersionLabel, L"游戏版本:"},
    {ConvertToButton, L"转换为 {0}"},
    {RegistryButton, L"导入注册表"},
    {RestoreButton, L"还原最初版本"},
    {RunGameButton, L"运行星际"},
    {NoticeCaption, L"注意"},
    {NoticeText,
     L"在使用前请将本工具放置到《星际争霸》的根目录下,\r\n或者在运行的时候手动指定根目录。"},
    {SiteLink, L"{0} Tamsa网"},
    {GameNotFoundDirectory, L"没有找到《星际争霸》请把本工具复制到游戏根目下录运行"},
    {UnknownVersion, L"未知"},
    {GameNotFound, L"没找到游戏目录！！"},
    {VersionWithFilesNotMatching, L"{0}（{1} 个文件不符，转换即可修复）"},
    {FileHintLine, L"{0}：{1}"},
    {LevelSeparator, L"、"},
    {FileMissing, L"缺失"},
    {FileOfNoLevel, L"未知"},
    {FileUnreadable, L"无法读取"},
    {ConversionDone, L"转换版本完成！ 如果不成功的话请注意一定要先关闭游戏！"},
    {ConversionNotDone, L"版本转换没有进行，游戏文件没有任何改动。{0}"},
    {ConversionIncomplete,
     L"版本转换没有完成，部分游戏文件未能恢复原状。{0}"
     L"请关闭游戏后重新启动本工具，它会把游戏文件恢复到转换前的状态。"},
    {Restored, L"还原成功"},
    {RestoreNotDone, L"还原没有进行，游戏文件没有任何改动。{0}"},
    {RestoreIncomplete,
     L"还原没有完成，部分游戏文件未能恢复原状。{0}"
     L"请关闭游戏后重新启动本工具，它会把游戏文件恢复到还原前的状态。"},
    {UncheckedRestoreQuestion,
     L"无法检查这个备份是否完整：它由旧版本的 Korvelle 制作，其中的 StarCraft.exe "
     L"不属于任何已知版本。仍要用它还原吗？"},
    {NoBackupToRestore,
     L"没有可以还原的备份：转换之前未能备份当前的游戏文件。游戏文件没有任何改动。"},
    {ConversionWithoutBackupQuestion,
     L"无法备份当前的游戏文件（{0}）。转换后将无法还原到当前版本。仍要转换吗？"},
    {BackupReasonDiskFull, L"磁盘空间不足"},
    {BackupReasonAccessDenied, L"没有权限写入游戏目录"},
    {BackupReasonBackupIsAFile, L"游戏目录中已有一个名为“备份”的文件"},
    {BackupReasonFileInUse, L"游戏文件{0}正在被使用"},
    {BackupReasonOther, L"复制游戏文件{0}时出错：{1}"},
    {FolderBusyDisplay, L"另一个 Korvelle 正在处理这个游戏目录"},
    {QuotedFileName, L"“{0}”"},
    {ReasonFileInUse, L"游戏文件{0}正在被使用（游戏可能正在运行）。请先关闭游戏，然后再试一次。"},
    {ReasonAccessDenied,
     L"没有权限写入游戏文件{0}：游戏目录可能是只读的，或需要以管理员身份运行本工具。"},
    {ReasonDiskFull, L"写入游戏文件{0}时磁盘空间不足。请清理磁盘空间后再试一次。"},
    {ReasonPayloadMissing, L"本工具缺少所需的文件{0}，请使用完整的 Korvelle 程序。"},
    {ReasonFolderBusy, L"另一个 Korvelle 正在处理这个游戏目录。请等它完成后再试一次。"},
    {ReasonBackupInUse,
     L"备份文件“备份\\{0}”正在被其他程序使用。请关闭使用它的程序，然后再试一次。"},
    {ReasonBackupDamaged, L"备份文件“备份\\{0}”已损坏，与备份时记录的内容不一致，不能用它还原。"},
    {ReasonWrittenFileDiffered,
     L"写入的游戏文件{0}读回后与应有的内容不一致（可能是磁盘出错，或有其他程序改动了它）。"
     L"请再试一次。"},
    {ReasonOther, L"写入游戏文件{0}时出错（{1}）。"},
    {RegistryWriteFailed, L"Failed to set data for '{0}'"},
    {GameStartFailed, L"无法启动游戏“{0}”：{1}"},
    {SiteShortcutQuestion, L"是否在桌面上建立Tamsa网的快捷方式？"},
    {SiteShortcutCaption, L"Tamsa提示您!!"},
    {UnexpectedError, L"发生了意外错误"},
    {CannotRegisterApplicationClass, L"无法注册应用程序窗口类"},
    {CannotCreateApplicationWindow, L"无法创建应用程序窗口"},
    {CannotRegisterMainWindowClass, L"无法注册主窗口类"},
    {CannotCreateMainWindow, L"无法创建主窗口"},
    {CannotCreateControl, L"无法创建窗口控件"},
};
// A new TextId without a row stops the build here. The count alone does not notice one id given
// twice while another is left out; complete() does.
static_assert(std::size(kRows) == kTextCount, "every text has its Simplified Chinese row");

// The table starts with empty views, and complete() relies on that to recognise a slot no row has
// filled. A later row with the same id would overwrite the earlier one.
constexpr Language build() {
    Language language{};
    for (const auto& [id, text] : kRows) language[static_cast<std::size_t>(id)] = text;
    return language;
}

// Being constexpr, the table can be read by the assertion below and needs no initialisation at
// start-up, so other static objects may use it.
constexpr Language kSimplifiedChinese = build();

constexpr bool complete() {
    for (std::size_t i = 0; i < kTextCount; ++i) {
        if (kSimplifiedChinese[i].empty()) return false;
    }
    return true;
}
// With three ids and rows for 0, 1 and 1, the count of 3 fits, but slot 2 stays empty and this
// fails. A row with an empty text fails in the same way.
static_assert(complete(), "no text is missing or given twice");

}  // namespace

const Language& simplifiedChinese() { return kSimplifiedChinese; }

}  // namespace korvelle::texts
