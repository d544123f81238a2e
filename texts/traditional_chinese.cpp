/*
 * Supplies the program's Traditional Chinese words as a constant table, one row for each TextId,
 * built and checked while compiling. Texts looks a row up by its id and fills the placeholders, so
 * a row may move or repeat them, as the quotation-mark error does with {0}. 「备份」 stays in
 * Simplified characters where it names the folder on disk, while 備份 is the ordinary word; changing
 * the first would point players to a folder that is not there. Rows are also set inside one
 * another, so their punctuation has to fit the row around them.
 */
#include "texts/language_rows.h"

namespace korvelle::texts {

namespace {

using enum TextId;

// Written for players in Taiwan, Hong Kong and Macao rather than converted
// character by character: the game is 《星海爭霸》 there, the registry 登錄檔,
// a file 檔案, a folder 資料夾, starting a program 執行, a shortcut 捷徑, and
// quotation marks are 「」. Each text keeps the meaning, tone and about the
// length of its Simplified one, so it fits the same control.
constexpr TextRow kRows[] = {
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
    {PressAction, L"按下"},
    {OpenAction, L"開啟"},
    {GameNotFoundDirectory, L"找不到《星海爭霸》，請把本工具複製到遊戲根目錄下執行"},
    {UnknownVersion, L"未知"},
    {GameNotFound, L"找不到遊戲目錄！！"},
    {VersionWithFilesNotMatching, L"{0}（{1} 個檔案不符，轉換即可修復）"},
    {FileHintLine, L"{0}：{1}"},
    {LevelSeparator, L"、"},
    {FileMissing, L"遺失"},
    {FileOfNoLevel, L"未知"},
    {FileUnreadable, L"無法讀取"},
    {FileTooLarge, L"4 GiB 或更大，無法處理"},
    {RemasteredVersion, L"重製版"},
    {RemasteredHint, L"本工具只轉換經典版《星海爭霸》（1.08～1.16.1），不轉換重製版。"},
    {ConversionDone, L"版本轉換完成！ 如果沒有成功，請注意一定要先關閉遊戲！"},
    {ConversionNotDone, L"版本轉換沒有進行，遊戲檔案沒有任何變更。{0}"},
    {ConversionIncomplete,
     L"版本轉換沒有完成，部分遊戲檔案未能恢復原狀。{0}"
     L"請關閉遊戲後重新啟動本工具，它會把遊戲檔案恢復到轉換前的狀態。"},
    {Restored, L"還原成功"},
    {RestoredLeavingFiles, L"還原成功。備份中沒有{0}，這些遊戲檔案保持原樣。"},
    {RestoreNotDone, L"還原沒有進行，遊戲檔案沒有任何變更。{0}"},
    {RestoreIncomplete,
     L"還原沒有完成，部分遊戲檔案未能恢復原狀。{0}"
     L"請關閉遊戲後重新啟動本工具，它會把遊戲檔案恢復到還原前的狀態。"},
    {UncheckedRestoreQuestion,
     L"無法檢查這個備份是否完整：它的檔案清單沒有列出全部五個遊戲檔案（可能是由舊版的 Korvelle "
     L"製作的），其中的檔案也不全是同一個已知版本的。仍要用它還原嗎？"},
    {NoBackupToRestore,
     L"沒有可以還原的備份：轉換之前未能備份當時的遊戲檔案。遊戲檔案沒有任何變更。"},
    {ConversionWithoutBackupQuestion,
     L"無法備份目前的遊戲檔案（{0}）。轉換後將無法還原到目前的版本。仍要轉換嗎？"},
    {ConversionBackupNotTaken, L"沒有備份轉換前的遊戲檔案（{0}）。"},
    {BackupReasonDiskFull, L"磁碟空間不足"},
    {BackupReasonAccessDenied, L"沒有權限寫入遊戲資料夾"},
    {BackupReasonBackupIsAFile, L"遊戲資料夾中已有一個名為「备份」的檔案"},
    {BackupReasonFileInUse, L"遊戲檔案{0}正在使用中"},
    {BackupReasonOther, L"複製遊戲檔案{0}時發生錯誤：{1}"},
    {BackupReasonCopyMissing, L"現有的備份缺少「备份\\{0}」，本工具不會覆寫現有的備份"},
    {BackupReasonBackupDamaged, L"現有的備份中的「备份\\{0}」已損毀，本工具不會覆寫現有的備份"},
    {BackupReasonBackupLink, L"「备份」資料夾是一個連結，指向遊戲資料夾以外的位置"},
    {BackupReasonLockBlocked, L"遊戲資料夾中的「korvelle.lock」無法使用"},
    {BackupReasonFileTooLarge,
     L"遊戲檔案{0}有 {1} 位元組（{2} GiB），本工具不複製 4 GiB 或更大的檔案"},
    {FolderBusyDisplay, L"另一個 Korvelle 正在處理這個遊戲資料夾"},
    {BackupFolderDisplay, L"這是備份資料夾，不是遊戲資料夾"},
    {BackupFolderHint, L"遊戲資料夾是「{0}」"},
    {BackupFolderRefused,
     L"「{0}」是遊戲的備份資料夾，不是遊戲資料夾，本工具不會變更其中的檔案。遊戲資料夾是「{1}」。"},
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
    {ReasonBackupCopyMissing,
     L"備份檔案「备份\\{0}」不見了（可能被防毒軟體隔離或被刪除），不能用這個備份還原。"
     L"「备份」中的其他檔案保持原樣。"},
    {ReasonBackupListDamaged,
     L"備份的檔案清單「备份\\{0}」已損毀，無法確認備份是否完整，不能用它還原。"},
    {ReasonWrittenFileDiffered,
     L"寫入的遊戲檔案{0}讀回後與應有的內容不一致（可能是磁碟出錯，或有其他程式變更了它）。"
     L"請再試一次。"},
    {ReasonRemastered,
     L"這是《星海爭霸：重製版》的遊戲資料夾，本工具只轉換經典版（1.08～1.16.1）。"},
    {ReasonLinkRefused,
     L"遊戲資料夾中的{0}是一個連結，指向遊戲資料夾以外的位置。本工具不會透過連結寫入或刪除檔案。"
     L"請刪除這個連結，然後再試一次。"},
    {ReasonBackupLink,
     L"「备份」資料夾是一個連結，指向遊戲資料夾以外的位置。本工具不會使用其中的檔案。"
     L"請刪除這個連結，然後再試一次。"},
    {ReasonLockBlocked,
     L"遊戲資料夾中的「korvelle."
     L"lock」是一個資料夾、連結或無法接管的檔案，本工具無法用它鎖定遊戲資料夾。"
     L"請刪除「korvelle.lock」，然後再試一次。"},
    {ReasonFileTooLarge,
     L"遊戲檔案{0}有 {1} 位元組（{2} GiB），超出了本工具能處理的範圍（小於 4 GiB），"
     L"本工具沒有複製、讀取或取代它。"},
    {ReasonOther, L"寫入遊戲檔案{0}時發生錯誤（{1}）。"},
    {RegistryWriteFailed, L"無法設定「{0}」的資料"},
    {GameStartFailed, L"無法啟動遊戲「{0}」：{1}"},
    {GameStartPathTooLong,
     L"無法啟動遊戲「{0}」：遊戲資料夾的路徑太長，Windows 無法從這麼長的路徑執行程式。"
     L"請把遊戲資料夾移到路徑較短的位置，然後再試一次。"},
    {ElevationFilesQuestion, L"沒有權限寫入遊戲資料夾「{0}」。\r\n是否以系統管理員身分重試？"},
    {ElevationRegistryQuestion,
     L"沒有權限寫入登錄檔。\r\n是否以系統管理員身分重試，為遊戲資料夾「{0}」匯入登錄檔？"},
    {ElevationNotStarted, L"無法以系統管理員身分執行本工具（{0}）。"},
    {ElevatedNoResult, L"以系統管理員身分執行的本工具沒有回報結果（結束代碼 {0}）。"},
    {UnknownErrorCode, L"錯誤碼 {0}"},
    {SiteShortcutQuestion, L"是否要在桌面上建立Tamsa網的捷徑？"},
    {SiteShortcutCaption, L"Tamsa提示您!!"},
    {UnexpectedError, L"發生未預期的錯誤"},
    {CannotRegisterApplicationClass, L"無法註冊應用程式視窗類別"},
    {CannotCreateApplicationWindow, L"無法建立應用程式視窗"},
    {CannotRegisterMainWindowClass, L"無法註冊主視窗類別"},
    {CannotCreateMainWindow, L"無法建立主視窗"},
    {CannotCreateControl, L"無法建立視窗控制項"},
    {CommandLineHelp,
     L"用法：\n"
     L"  korvelle.exe [--game 資料夾] [--json] [--result-file 檔案] [--log 檔案] [--lang 語言] "
     L"[--quiet] "
     L"--identify\n"
     L"  korvelle.exe [--game 資料夾] [--json] [--result-file 檔案] [--log 檔案] [--lang 語言] "
     L"[--quiet] "
     L"[--no-backup-ok] [--dry-run] --to 版本 [--start]\n"
     L"  korvelle.exe [--game 資料夾] [--json] [--result-file 檔案] [--log 檔案] [--lang 語言] "
     L"[--quiet] "
     L"[--dry-run] --to 版本 --into 資料夾 [--start]\n"
     L"  korvelle.exe [--game 資料夾] [--json] [--result-file 檔案] [--log 檔案] [--lang 語言] "
     L"[--quiet] "
     L"[--unchecked-ok] [--dry-run] --restore [--start]\n"
     L"  korvelle.exe [--game 資料夾] [--json] [--result-file 檔案] [--log 檔案] [--lang 語言] "
     L"[--quiet] "
     L"--import-registry [--start]\n"
     L"  korvelle.exe [--game 資料夾] [--json] [--result-file 檔案] [--log 檔案] [--lang 語言] "
     L"[--quiet] "
     L"--export-registry 檔案 [--start]\n"
     L"  korvelle.exe [--game 資料夾] [--json] [--result-file 檔案] [--log 檔案] [--lang 語言] "
     L"[--quiet] "
     L"--start\n"
     L"  korvelle.exe --help（也可以寫 -h 或 /?）\n"
     L"  korvelle.exe --version [--json]（顯示本工具的版本號碼，以及是否為範例建置；--json：寫成 "
     L"JSON 物件）\n"
     L"  korvelle.exe --lang zh-Hans|zh-Hant（只寫 --lang 時：以該語言開啟視窗）\n"
     L"選項也可以依照 Windows 的寫法寫，不分大小寫：/to 1.14、/to:1.14、-To 1.14、--TO=1.14 都和 "
     L"--to 1.14 一樣。\n"
     L"不帶參數時開啟視窗；帶參數時不開啟視窗，只執行一個命令。\n"
     L"沒有人讀取輸出時（從捷徑、選單或檔案總管啟動：沒有主控台，輸出也沒有重新導向），\n"
     L"結果顯示在和視窗相同的訊息方塊中；--start 執行了遊戲時不顯示。寫了 --json、--result-file\n"
     L"或 --quiet，或沒有可見的桌面（例如以 SYSTEM 身分執行的啟動指令碼）時，一律不顯示訊息方塊。\n"
     L"\n"
     L"命令：\n"
     L"  --identify         顯示遊戲資料夾、遊戲版本和每個遊戲檔案的 MD5\n"
     L"  --to 版本          轉換為該版本\n"
     L"  --restore          還原最初版本（「备份」資料夾中的檔案）\n"
     L"  --import-registry  匯入登錄檔\n"
     L"  --export-registry 檔案\n"
     L"                     把匯入登錄檔時寫入的值寫成 .reg 檔案（不變更登錄檔）\n"
     L"  --start            執行星海（和其他命令一起寫時，在命令成功之後執行遊戲）\n"
     L"\n"
     L"選項：\n"
     L"  --game 資料夾      遊戲資料夾（StarCraft.exe 所在的資料夾，也可以寫 StarCraft.exe "
     L"的路徑）。\n"
     L"                     不寫時先找本工具所在的資料夾，再找登錄檔中的安裝資料夾。\n"
     L"                     資料夾結尾不要寫反斜線加引號：寫成 \"C:\\Games\\StarCraft\"。\n"
     L"                     每個路徑都可以寫成 \\\\?\\C:\\… 或 \\\\?\\UNC\\伺服器\\共用\\… "
     L"的形式。\n"
     L"  --json             標準輸出上只寫一個 JSON 物件（只含 ASCII 字元）\n"
     L"  --result-file 檔案 把同一個 JSON 物件也寫入該檔案\n"
     L"  --log 檔案         在該檔案結尾附加一行：同一個 JSON 物件，\n"
     L"                     另加時間（UTC）、電腦名稱和使用者名稱；可以和任何命令一起寫，\n"
     L"                     多台電腦可以同時寫入共用資料夾中的同一個檔案\n"
     L"  --dry-run          和 --to 或 --restore 一起寫：做所有檢查，但不變更任何檔案，"
     L"只顯示將取代哪些檔案\n"
     L"  --no-backup-ok     無法備份目前的遊戲檔案時仍然轉換（轉換後將無法還原到目前的版本）\n"
     L"  --unchecked-ok     無法檢查備份是否完整時仍然用它還原\n"
     L"  --into 資料夾      和 --to "
     L"一起寫：不變更遊戲資料夾，把它複製到這個不存在的或空的資料夾，\n"
     L"                     再把那裡的遊戲轉換為該版本。同一磁碟上的檔案以硬式連結共用；\n"
     L"                     characters、save 和 maps\\replays 一律複製，備份和連結不複製。\n"
     L"                     加上 --start 時執行新資料夾中的遊戲；加上 --dry-run 時只顯示將連結、\n"
     L"                     複製和寫入哪些檔案。\n"
     L"  --lang 語言        顯示語言：zh-Hans（簡體中文）或 zh-Hant（繁體中文），"
     L"不寫時依照 Windows 的顯示語言。\n"
     L"                     可以和任何命令一起寫；只寫 --lang 時以該語言開啟視窗。\n"
     L"  --quiet            一律不顯示訊息方塊（即使沒有人讀取輸出）；結束代碼不變\n"
     L"\n"
     L"版本（不分大小寫）：\n"
     L"  {0}\n"
     L"\n"
     L"結束代碼：\n"
     L"  0  完成（--identify：五個檔案都屬於同一個版本）\n"
     L"  1  被拒絕，五個遊戲檔案沒有變更（遊戲正在執行、檔案被佔用、沒有權限、磁碟空間不足、\n"
     L"     另一個 Korvelle 正在處理這個遊戲資料夾、寫入的檔案不符、無法備份而沒有寫 "
     L"--no-backup-ok、\n"
     L"     備份無法檢查而沒有寫 --unchecked-ok、備份已損毀、這是重製版的遊戲資料夾、\n"
     L"     檔案或「备份」是連結、korvelle.lock 無法使用、\n"
     L"     遊戲檔案有 4 GiB 或更大（file-too-large）、\n"
     L"     中斷的 --into 複製（unfinished-copy）、\n"
     L"     無法寫入 --export-registry 的檔案；\n"
     L"     --into：新資料夾不是空的或在遊戲資料夾之中、遊戲資料夾中有中斷的轉換留下的檔案）\n"
     L"  2  參數錯誤（也包括結果檔案無法寫入，或指向遊戲檔案等受保護的檔案，\n"
     L"     以及裝置路徑 \\\\.\\…，和去掉 \\\\?\\ 後會指向別處的路徑）\n"
     L"  3  找不到遊戲資料夾\n"
     L"  4  復原沒有完成（請關閉遊戲後再執行一次；--into：請手動刪除新資料夾）\n"
     L"  5  沒有可還原的備份\n"
     L"  6  --identify 發現混合的或未知的安裝、4 GiB 或更大的遊戲檔案，或重製版\n"
     L"  7  登錄檔只寫入了一部分\n"
     L"  8  未預期的錯誤\n"
     L"  9  命令已完成，但遊戲沒有執行（--start；遊戲資料夾的路徑太長、Windows "
     L"無法從那裡執行程式時，\n"
     L"     原因是 path-too-long）"},
    {CommandLineQuoteInPath,
     L"{0} 的值含有引號：{1}。Windows 把結尾的 \\\" 當作引號本身，後面的參數也會被併入這個值。"
     L"請去掉結尾的反斜線，寫成 {0} \"C:\\Games\\StarCraft\"（或寫成 "
     L"\"C:\\Games\\StarCraft\\\\\"）。"},
    {LevelListSeparator, L"、"},
    {LevelWithButtonName, L"{0}（{1}）"},
    {CommandLineNoCommand,
     L"沒有指定命令：請寫 --identify、--to 版本、--restore、--import-registry、"
     L"--export-registry 檔案或 --start 其中之一。"},
    {CommandLineSeveralCommands, L"一次只能執行一個命令，這裡給了：{0}。"},
    {CommandLineUnknownArgument, L"無法辨識的參數：{0}"},
    {CommandLineMissingValue, L"{0} 後面缺少值。"},
    {CommandLineRepeatedOption, L"{0} 只能寫一次。"},
    {CommandLineUnknownLevel, L"未知的版本：{0}。可用的版本：{1}"},
    {CommandLineUnknownLanguage,
     L"未知的語言：{0}。可用的語言：zh-Hans（簡體中文）、zh-Hant（繁體中文）"},
    {CommandLineDevicePath,
     L"{0} 的值 {1} 是裝置路徑（\\\\.\\… 或 \\\\?\\GLOBALROOT\\… 之類），不是資料夾或檔案的路徑。"
     L"請寫成 C:\\… 或 \\\\伺服器\\共用\\… 的形式。"},
    {CommandLineLongPathNotNormalised,
     L"{0} 的值 {1} 以 \\\\?\\ 開頭，其中又有 Windows 在一般路徑中會改寫的部分"
     L"（名稱結尾的點或空格、「.」、「..」或 /），去掉 \\\\?\\ 後指的就是另一個位置。"
     L"請寫成不帶 \\\\?\\ 的一般路徑。"},
    {CommandLineOtherUsageError, L"參數錯誤：{0}"},
    {CommandLineSeeHelp, L"用 korvelle.exe --help 查看用法。"},
    {CommandLineResultFileUnwritable, L"無法寫入結果檔案 {0}：{1}"},
    {CommandLineFolderChanged,
     L"遊戲資料夾「{0}」已經不是詢問時的那個資料夾（在這期間被換掉了），遊戲檔案沒有任何變更。"},
    {CommandLineResultFileGuarded, L"結果檔案不能寫到 {0}：{1}。請換一個檔名。"},
    {ResultFileGuardedFile,
     L"它是遊戲檔案、「备份」中的檔案、本工具的鎖定檔或暫存檔，或本工具本身"},
    {ResultFileNotAResult,
     L"這個檔案已經存在，既不是空檔案，也不是本工具先前寫入的結果檔案，不會被覆寫"},
    {ResultFileStream, L"檔名中磁碟機代號之後含有冒號（會寫入另一個檔案的資料流）"},
    {CommandLineResultFileNotWritten, L"結果檔案 {0} 沒有寫入成功：{1}"},
    {CommandLineFolder, L"遊戲資料夾：{0}"},
    {CommandLineLevel, L"遊戲版本：{0}"},
    {CommandLineNoGameIn, L"{0} 中沒有 StarCraft.exe。"},
    {CommandLineFile, L"{0}：{1}（{2}）"},
    {CommandLineFileMissing, L"遺失"},
    {CommandLineFileUnreadable, L"無法讀取"},
    {CommandLineAlreadyAtLevel, L"遊戲檔案已經是 {0} 的檔案，沒有改寫任何檔案。"},
    {CommandLineNothingToRestore, L"沒有可以還原的備份。"},
    {CommandLineNoBackupRefused,
     L"版本轉換沒有進行，遊戲檔案沒有任何變更：無法備份目前的遊戲檔案（{0}），"
     L"轉換後將無法還原到目前的版本。仍要轉換請加上 --no-backup-ok。"},
    {CommandLineUncheckedBackupRefused,
     L"還原沒有進行，遊戲檔案沒有任何變更：無法檢查這個備份是否完整（它的檔案清單沒有列出全部五個"
     L"遊戲檔案，其中的檔案也不全是同一個已知版本的）。仍要用它還原請加上 --unchecked-ok。"},
    {CommandLineRegistryWritten, L"匯入登錄檔完成！"},
    {CommandLineRegistryFailed, L"匯入登錄檔沒有完成：{0}（{1}）"},
    {CommandLineUnexpectedError, L"未預期的錯誤：{0}"},
    {CommandLineVersion, L"Korvelle {0}"},
    {CommandLineSampleVersion,
     L"Korvelle {0}（範例建置 sample build：不含真正的遊戲檔案，只用於測試）"},
    {CommandLineIntoWithoutTo, L"--into 只能和 --to 一起使用：寫成 --to 版本 --into 資料夾。"},
    {CommandLineIntoDone,
     L"已在「{0}」建立 {1} 版本的遊戲資料夾：{2} 個檔案以硬式連結共用，{3} 個檔案複製。"
     L"原遊戲資料夾沒有任何變更。"},
    {CommandLineIntoFolder, L"新遊戲資料夾：{0}"},
    {CommandLineIntoLeftOut, L"沒有複製連結「{0}」（本工具不跟隨連結）。"},
    {CommandLineIntoNotDone, L"沒有建立新的遊戲資料夾，原遊戲資料夾沒有任何變更。{0}"},
    {CommandLineIntoNotRemoved,
     L"沒有建立新的遊戲資料夾，原遊戲資料夾沒有任何變更，但「{0}」中已建立的內容未能全部刪除，"
     L"請手動刪除它。{1}"},
    {CommandLineIntoProgress, L"正在複製：{0}/{1} 個檔案，{2}/{3} MB"},
    {IntoReasonLeftover,
     L"遊戲資料夾中有一次中斷的轉換留下的檔案「{0}」：請先在遊戲資料夾中執行一次本工具"
     L"（例如 --identify），它會把遊戲檔案恢復原狀，然後再試一次。"},
    {IntoReasonTargetInsideGame,
     L"「{0}」在遊戲資料夾之中（或就是遊戲資料夾）：請指定遊戲資料夾以外的資料夾。"},
    {IntoReasonGameInsideTarget, L"遊戲資料夾在「{0}」之中：請指定一個不存在的或空的資料夾。"},
    {IntoReasonTargetNotEmpty, L"「{0}」不是空資料夾：請指定一個不存在的或空的資料夾。"},
    {IntoReasonCopyFailed, L"複製「{0}」時發生錯誤（{1}）。"},
    {CommandLineDryRunWithoutChange, L"--dry-run 只能和 --to 或 --restore 一起寫。"},
    {CommandLineGameStarted, L"已執行遊戲「{0}」。"},
    {CommandLineStartRefused, L"沒有執行遊戲：{0}"},
    {CommandLineDryRunConversion, L"試執行，沒有變更任何檔案：轉換為 {0} 時將取代 {1}。"},
    {CommandLineDryRunAlreadyAtLevel,
     L"試執行，沒有變更任何檔案：遊戲檔案已經是 {0} 的檔案，轉換時不會改寫任何檔案。"},
    {CommandLineDryRunBackup, L"轉換前會先把目前的遊戲檔案備份到「备份」資料夾。"},
    {CommandLineDryRunRestore,
     L"試執行，沒有變更任何檔案：還原時將以「备份」資料夾中的檔案取代 {0}。"},
    {CommandLineDryRunInto,
     L"試執行，沒有寫入任何檔案：將在「{0}」建立 {1} 版本的遊戲資料夾，{2} 個檔案以硬式連結共用"
     L"（磁碟不支援硬式連結時改為複製），{3} 個檔案複製，並寫入 {4}。"},
    {CommandLineRegistryExported, L"已把登錄檔項目寫入 {0}，登錄檔本身沒有變更。"},
    {CommandLineRegistryExportFailed, L"無法寫入登錄檔檔案 {0}：{1}"},
    {CommandLineLogNotWritten, L"無法寫入記錄檔 {0}：{1}"},
    {CommandLineExportFileGuarded, L"登錄檔檔案不能寫到 {0}：{1}。請換一個檔名。"},
    {StartLinkedTemporary,
     L"遊戲資料夾中的「{0}」是一個連結或有多個名稱的檔案，本工具不會據此復原或完成中斷的轉換，"
     L"遊戲檔案保持原樣。請刪除它，然後再試一次。"},
    {UnfinishedCopyDisplay, L"未完成的複製，不是遊戲資料夾"},
    {UnfinishedCopyHint, L"從「{0}」複製（--into）時中斷。從那裡再執行一次同樣的命令即可完成。"},
    {CommandLineUnfinishedCopy,
     L"「{0}」是從「{1}」複製（--"
     L"into）時中斷留下的資料夾，不是完整的遊戲資料夾，本工具不會變更其中的檔案。"
     L"請從「{1}」再執行一次同樣的 --to 版本 --into 命令完成複製，或刪除這個資料夾。"},
    {IntoReasonUnfinishedElsewhere,
     L"「{0}」是從另一個遊戲資料夾「{1}"
     L"」複製時中斷留下的資料夾：請從那個遊戲資料夾再執行一次同樣的命令"
     L"完成它，或刪除這個資料夾。"},
    {IntoReasonUnfinishedLeft,
     L"「{0}」是一次中斷的複製留下的資料夾，但其中的「{1}」不是那次複製建立的（或無法刪除），"
     L"沒有清除：請刪除它，然後再試一次。"},
    {StartKeptAside,
     L"已復原一次中斷的轉換或還原。本工具不刪除遊戲檔案：撤下的檔案已改名保留為{0}，"
     L"不需要時可以刪除。"},
};
// Compares the number of rows with TextId::Count, so a name added before Count stops the build
// here until it has a row. The number alone is not enough: with one id given twice and another
// left out, the totals still agree, which is why the finished table is checked as well. A row for
// a reason must also suit its place, which no count can show. BackupReason rows have no full stop
// because ConversionWithoutBackupQuestion puts them in parentheses, while Reason rows are whole
// sentences that follow the full stop in ConversionNotDone or RestoreNotDone.
static_assert(std::size(kRows) == kTextCount, "every text has its Traditional Chinese row");

// Each row carries its own id because the rows do not follow the order of TextId: StartKeptAside
// is last here, yet comes before UnfinishedCopyDisplay in the enum. Texts indexes the language by
// the enum's value, so a text has to be found under its id and not under its position in kRows.
// Being constexpr, the table is ready before any code runs, needs no set-up call, and can be
// tested by the assertion that follows.
constexpr Language kTraditionalChinese = languageFromRows(kRows);
// Covers what the row count cannot: an id given twice together with one left out. To add a text,
// add its name before Count and one row here; both assertions then hold again. They do not compare
// a pattern's placeholders with the arguments its callers pass. That shows only at run time, where
// substituted drops a {n} past the last argument and leaves a malformed one such as "{ 0}" in the
// text, so a new row should use the numbers given beside its name in TextId.
static_assert(hasEveryText(kTraditionalChinese), "no text is missing or given twice");

}  // namespace

// The only name here that other files can reach; the rows and the table stay in the unnamed
// namespace. It returns a reference to the one constant table, which lives as long as the program.
// Texts depends on that, since it stores the reference rather than a copy and hands out views of
// the texts through operator[]. Nothing changes the table after compilation, so several Texts
// objects or threads can read it at once without a lock.
const Language& traditionalChinese() { return kTraditionalChinese; }

}  // namespace korvelle::texts
