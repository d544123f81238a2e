/*
 * Holds the Traditional Chinese wording in the same id-indexed form as the Simplified table, so
 * one TextId finds the matching text in either. The rows are placed by build() and checked by two
 * assertions during compilation, leaving only a constant to return at run time. The helpers share
 * their names with those of the Simplified table, which works because both sets sit in unnamed
 * namespaces.
 */
#include <utility>

#include "app/texts/language.h"

namespace korvelle::texts {

namespace {

using enum TextId;

// Written for players in Taiwan, Hong Kong and Macao rather than converted
// character by character: the game is 《星海爭霸》 there, the registry 登錄檔,
// a file 檔案, a folder 資料夾, starting a program 執行, a shortcut 捷徑, and
// quotation marks are 「」. Each text keeps the meaning, tone and about the
// length of its Simplified one, so it fits the same control.
constexpr std::pair<TextId, std::wstring_view> kRows[] = {
    {WindowCaption, L"Korvelle  1.08~1.16各版本合輯"},
    {SampleBuildMark, L"  [範例建置 sample build]"},
    {GameDirLabel, L"遊戲目錄:"},
    {GameVersionLabel, L"遊戲版本:"},
    {ConvertToButton, L"轉換為 {0}"},
    {RegistryButton, L"匯入登錄檔"},
    {RestoreButton, L"還原最初版本"},
    {RunGameButton, L"執行星海"},
    {NoticeCaption, L"注意"},
    {NoticeText,
     L"使用前請將本工具放置到《星海爭霸》的根目錄下，\r\n或者在執行的時候手動指定根目錄。"},
    {SiteLink, L"{0} Tamsa網"},
    {GameNotFoundDirectory, L"找不到《星海爭霸》，請把本工具複製到遊戲根目錄下執行"},
    {UnknownVersion, L"未知"},
    {GameNotFound, L"找不到遊戲目錄！！"},
    {VersionWithFilesNotMatching, L"{0}（{1} 個檔案不符，轉換即可修復）"},
    {FileHintLine, L"{0}：{1}"},
    {LevelSeparator, L"、"},
    {FileMissing, L"遺失"},
    {FileOfNoLevel, L"未知"},
    {FileUnreadable, L"無法讀取"},
    {ConversionDone, L"版本轉換完成！ 如果沒有成功，請注意一定要先關閉遊戲！"},
    {ConversionNotDone, L"版本轉換沒有進行，遊戲檔案沒有任何變更。{0}"},
    {ConversionIncomplete,
     L"版本轉換沒有完成，部分遊戲檔案未能恢復原狀。{0}"
     L"請關閉遊戲後重新啟動本工具，它會把遊戲檔案恢復到轉換前的狀態。"},
    {Restored, L"還原成功"},
    {RestoreNotDone, L"還原沒有進行，遊戲檔案沒有任何變更。{0}"},
    {RestoreIncomplete,
     L"還原沒有完成，部分遊戲檔案未能恢復原狀。{0}"
     L"請關閉遊戲後重新啟動本工具，它會把遊戲檔案恢復到還原前的狀態。"},
    {UncheckedRestoreQuestion,
     L"無法檢查這個備份是否完整：它是由舊版的 Korvelle 製作的，其中的 StarCraft.exe "
     L"不屬於任何已知版本。仍要用它還原嗎？"},
    {NoBackupToRestore,
     L"沒有可以還原的備份：轉換之前未能備份當時的遊戲檔案。遊戲檔案沒有任何變更。"},
    {ConversionWithoutBackupQuestion,
     L"無法備份目前的遊戲檔案（{0}）。轉換後將無法還原到目前的版本。仍要轉換嗎？"},
    {BackupReasonDiskFull, L"磁碟空間不足"},
    {BackupReasonAccessDenied, L"沒有權限寫入遊戲資料夾"},
    {BackupReasonBackupIsAFile, L"遊戲資料夾中已有一個名為「备份」的檔案"},
    {BackupReasonFileInUse, L"遊戲檔案{0}正在使用中"},
    {BackupReasonOther, L"複製遊戲檔案{0}時發生錯誤：{1}"},
    {FolderBusyDisplay, L"另一個 Korvelle 正在處理這個遊戲資料夾"},
    {QuotedFileName, L"「{0}」"},
    {ReasonFileInUse, L"遊戲檔案{0}正在使用中（遊戲可能正在執行）。請先關閉遊戲，然後再試一次。"},
    {ReasonAccessDenied,
     L"沒有權限寫入遊戲檔案{0}：遊戲資料夾可能是唯讀的，或需要以系統管理員身分執行本工具。"},
    {ReasonDiskFull, L"寫入遊戲檔案{0}時磁碟空間不足。請清理磁碟空間後再試一次。"},
    {ReasonPayloadMissing, L"本工具缺少所需的檔案{0}，請使用完整的 Korvelle 程式。"},
    {ReasonFolderBusy, L"另一個 Korvelle 正在處理這個遊戲資料夾。請等它完成後再試一次。"},
    {ReasonBackupInUse,
     L"備份檔案「备份\\{0}」正在被其他程式使用。請關閉使用它的程式，然後再試一次。"},
    {ReasonBackupDamaged, L"備份檔案「备份\\{0}」已損毀，與備份時記錄的內容不一致，不能用它還原。"},
    {ReasonWrittenFileDiffered,
     L"寫入的遊戲檔案{0}讀回後與應有的內容不一致（可能是磁碟出錯，或有其他程式變更了它）。"
     L"請再試一次。"},
    {ReasonOther, L"寫入遊戲檔案{0}時發生錯誤（{1}）。"},
    {RegistryWriteFailed, L"無法設定「{0}」的資料"},
    {GameStartFailed, L"無法啟動遊戲「{0}」：{1}"},
    {SiteShortcutQuestion, L"是否要在桌面上建立Tamsa網的捷徑？"},
    {SiteShortcutCaption, L"Tamsa提示您!!"},
    {UnexpectedError, L"發生未預期的錯誤"},
    {CannotRegisterApplicationClass, L"無法註冊應用程式視窗類別"},
    {CannotCreateApplicationWindow, L"無法建立應用程式視窗"},
    {CannotRegisterMainWindowClass, L"無法註冊主視窗類別"},
    {CannotCreateMainWindow, L"無法建立主視窗"},
    {CannotCreateControl, L"無法建立視窗控制項"},
};
// Adding a TextId therefore means adding a row here as well as in the Simplified table. Extra rows
// are refused too, so a repeated id can only pass this test if some other id is missing.
static_assert(std::size(kRows) == kTextCount, "every text has its Traditional Chinese row");

// Since the id is the index, rows may be moved freely, but each id's value must be below
// kTextCount. Because this runs at compile time, an index outside the array is a compile error and
// not a stray write.
constexpr Language build() {
    Language language{};
    for (const auto& [id, text] : kRows) language[static_cast<std::size_t>(id)] = text;
    return language;
}

// The table stores views, not copies of the characters; the literals behind them last for the
// whole run.
constexpr Language kTraditionalChinese = build();

// Looks for slots that still hold the empty view from build(). An intentionally blank text would
// be reported as missing, so every row needs at least one character.
constexpr bool complete() {
    for (std::size_t i = 0; i < kTextCount; ++i) {
        if (kTraditionalChinese[i].empty()) return false;
    }
    return true;
}
// Suppose two rows both name id 5 and none names id 6: the number of rows is right, the second row
// replaces the first, and slot 6 is caught here as empty.
static_assert(complete(), "no text is missing or given twice");

}  // namespace

// Returns the one shared table by reference; callers may keep it, or views taken from it, without
// a lifetime concern.
const Language& traditionalChinese() { return kTraditionalChinese; }

}  // namespace korvelle::texts
