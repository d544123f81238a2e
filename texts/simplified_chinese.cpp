/*
 * Supplies the Simplified Chinese wording of the program's texts as a table built at compile time.
 * A row pairs a text id with a pattern, and the places {0}, {1} and so on take the values of the
 * Said that carries the id, in order. The numbering is therefore an agreement with the code that
 * builds those values, such as texts/say.cpp. The rows are turned into one constant Language, two
 * static assertions guard its completeness, and simplifiedChinese hands it out to languageFor.
 * Nothing here changes at run time, so no set-up call is needed before the first use.
 */
#include "texts/language_rows.h"

namespace korvelle::texts {

namespace {

using enum TextId;

// Where a text is inserted decides its punctuation. The replacement reasons are whole sentences
// with their own full stop, because ConversionNotDone puts {0} after a finished sentence; the
// backup reasons have none, because their {0} sits in parentheses. Patterns that quote {0}
// themselves expect a bare name, the others one already quoted. A place may occur twice, as {0}
// does in CommandLineQuoteInPath, and may stand in whatever order the sentence needs. Neighbouring
// literals are joined with nothing between them, so a space wanted at a seam has to be written
// inside one of them.
constexpr TextRow kRows[] = {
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
    {PressAction, L"按下"},
    {OpenAction, L"打开"},
    {GameNotFoundDirectory, L"没有找到《星际争霸》请把本工具复制到游戏根目下录运行"},
    {UnknownVersion, L"未知"},
    {GameNotFound, L"没找到游戏目录！！"},
    {VersionWithFilesNotMatching, L"{0}（{1} 个文件不符，转换即可修复）"},
    {FileHintLine, L"{0}：{1}"},
    {LevelSeparator, L"、"},
    {FileMissing, L"缺失"},
    {FileOfNoLevel, L"未知"},
    {FileUnreadable, L"无法读取"},
    {FileTooLarge, L"4 GiB 或更大，无法处理"},
    {RemasteredVersion, L"重制版"},
    {RemasteredHint, L"本工具只转换经典版《星际争霸》（1.08～1.16.1），不转换重制版。"},
    {ConversionDone, L"转换版本完成！ 如果不成功的话请注意一定要先关闭游戏！"},
    {ConversionNotDone, L"版本转换没有进行，游戏文件没有任何改动。{0}"},
    {ConversionIncomplete,
     L"版本转换没有完成，部分游戏文件未能恢复原状。{0}"
     L"请关闭游戏后重新启动本工具，它会把游戏文件恢复到转换前的状态。"},
    {Restored, L"还原成功"},
    {RestoredLeavingFiles, L"还原成功。备份中没有{0}，这些游戏文件保持原样。"},
    {RestoreNotDone, L"还原没有进行，游戏文件没有任何改动。{0}"},
    {RestoreIncomplete,
     L"还原没有完成，部分游戏文件未能恢复原状。{0}"
     L"请关闭游戏后重新启动本工具，它会把游戏文件恢复到还原前的状态。"},
    {UncheckedRestoreQuestion,
     L"无法检查这个备份是否完整：它的文件清单没有列出全部五个游戏文件（可能由旧版本的 Korvelle "
     L"制作），其中的文件也不全是同一个已知版本的。仍要用它还原吗？"},
    {NoBackupToRestore,
     L"没有可以还原的备份：转换之前未能备份当前的游戏文件。游戏文件没有任何改动。"},
    {ConversionWithoutBackupQuestion,
     L"无法备份当前的游戏文件（{0}）。转换后将无法还原到当前版本。仍要转换吗？"},
    {ConversionBackupNotTaken, L"没有备份转换前的游戏文件（{0}）。"},
    {BackupReasonDiskFull, L"磁盘空间不足"},
    {BackupReasonAccessDenied, L"没有权限写入游戏目录"},
    {BackupReasonBackupIsAFile, L"游戏目录中已有一个名为“备份”的文件"},
    {BackupReasonFileInUse, L"游戏文件{0}正在被使用"},
    {BackupReasonOther, L"复制游戏文件{0}时出错：{1}"},
    {BackupReasonBackupLink, L"“备份”文件夹是一个链接，指向游戏目录以外的位置"},
    {BackupReasonLockBlocked, L"游戏目录中的“korvelle.lock”无法使用"},
    {BackupReasonCopyMissing, L"已有的备份缺少“备份\\{0}”，本工具不会改写已有的备份"},
    {BackupReasonBackupDamaged, L"已有的备份中的“备份\\{0}”已损坏，本工具不会改写已有的备份"},
    {BackupReasonFileTooLarge,
     L"游戏文件{0}有 {1} 字节（{2} GiB），本工具不复制 4 GiB 或更大的文件"},
    {FolderBusyDisplay, L"另一个 Korvelle 正在处理这个游戏目录"},
    {BackupFolderDisplay, L"这是备份文件夹，不是游戏目录"},
    {BackupFolderHint, L"游戏目录是“{0}”"},
    {BackupFolderRefused,
     L"“{0}”是游戏的备份文件夹，不是游戏目录，本工具不会改动其中的文件。游戏目录是“{1}”。"},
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
    {ReasonBackupCopyMissing,
     L"备份文件“备份\\{0}”不见了（可能被杀毒软件隔离或被删除），不能用这个备份还原。"
     L"“备份”中的其他文件保持原样。"},
    {ReasonBackupListDamaged,
     L"备份的文件清单“备份\\{0}”已损坏，无法确认备份是否完整，不能用它还原。"},
    {ReasonWrittenFileDiffered,
     L"写入的游戏文件{0}读回后与应有的内容不一致（可能是磁盘出错，或有其他程序改动了它）。"
     L"请再试一次。"},
    {ReasonRemastered, L"这是《星际争霸：重制版》的游戏目录，本工具只转换经典版（1.08～1.16.1）。"},
    {ReasonLinkRefused,
     L"游戏目录中的{0}是一个链接，指向游戏目录以外的位置。本工具不会通过链接写入或删除文件。"
     L"请删除这个链接，然后再试一次。"},
    {ReasonBackupLink,
     L"“备份”文件夹是一个链接，指向游戏目录以外的位置。本工具不会使用其中的文件。"
     L"请删除这个链接，然后再试一次。"},
    {ReasonLockBlocked,
     L"游戏目录中的“korvelle.lock”是一个文件夹、链接或无法接管的文件，本工具无法用它锁定游戏目录。"
     L"请删除“korvelle.lock”，然后再试一次。"},
    {ReasonFileTooLarge,
     L"游戏文件{0}有 {1} 字节（{2} GiB），超出了本工具能处理的范围（小于 4 GiB），"
     L"本工具没有复制、读取或替换它。"},
    {ReasonOther, L"写入游戏文件{0}时出错（{1}）。"},
    {RegistryWriteFailed, L"Failed to set data for '{0}'"},
    {GameStartFailed, L"无法启动游戏“{0}”：{1}"},
    {GameStartPathTooLong,
     L"无法启动游戏“{0}”：游戏目录的路径太长，Windows 无法从这么长的路径启动程序。"
     L"请把游戏目录移到路径较短的位置，然后再试一次。"},
    {ElevationFilesQuestion, L"没有权限写入游戏目录“{0}”。\r\n是否以管理员身份重试？"},
    {ElevationRegistryQuestion,
     L"没有权限写入注册表。\r\n是否以管理员身份重试，为游戏目录“{0}”导入注册表？"},
    {ElevationNotStarted, L"无法以管理员身份运行本工具（{0}）。"},
    {ElevatedNoResult, L"以管理员身份运行的本工具没有报告结果（退出代码 {0}）。"},
    {UnknownErrorCode, L"错误代码 {0}"},
    {SiteShortcutQuestion, L"是否在桌面上建立Tamsa网的快捷方式？"},
    {SiteShortcutCaption, L"Tamsa提示您!!"},
    {UnexpectedError, L"发生了意外错误"},
    {CannotRegisterApplicationClass, L"无法注册应用程序窗口类"},
    {CannotCreateApplicationWindow, L"无法创建应用程序窗口"},
    {CannotRegisterMainWindowClass, L"无法注册主窗口类"},
    {CannotCreateMainWindow, L"无法创建主窗口"},
    {CannotCreateControl, L"无法创建窗口控件"},
    {CommandLineHelp,
     L"用法：\n"
     L"  korvelle.exe [--game 目录] [--json] [--result-file 文件] [--log 文件] [--lang 语言] "
     L"[--quiet] "
     L"--identify\n"
     L"  korvelle.exe [--game 目录] [--json] [--result-file 文件] [--log 文件] [--lang 语言] "
     L"[--quiet] "
     L"[--no-backup-ok] [--dry-run] --to 版本 [--start]\n"
     L"  korvelle.exe [--game 目录] [--json] [--result-file 文件] [--log 文件] [--lang 语言] "
     L"[--quiet] "
     L"[--dry-run] --to 版本 --into 文件夹 [--start]\n"
     L"  korvelle.exe [--game 目录] [--json] [--result-file 文件] [--log 文件] [--lang 语言] "
     L"[--quiet] "
     L"[--unchecked-ok] [--dry-run] --restore [--start]\n"
     L"  korvelle.exe [--game 目录] [--json] [--result-file 文件] [--log 文件] [--lang 语言] "
     L"[--quiet] "
     L"--import-registry [--start]\n"
     L"  korvelle.exe [--game 目录] [--json] [--result-file 文件] [--log 文件] [--lang 语言] "
     L"[--quiet] "
     L"--export-registry 文件 [--start]\n"
     L"  korvelle.exe [--game 目录] [--json] [--result-file 文件] [--log 文件] [--lang 语言] "
     L"[--quiet] "
     L"--start\n"
     L"  korvelle.exe --help（也可以写 -h 或 /?）\n"
     L"  korvelle.exe --version [--json]（显示本工具的版本号，以及是否是样例构建；--json：写成 "
     L"JSON 对象）\n"
     L"  korvelle.exe --lang zh-Hans|zh-Hant（只写 --lang 时：以该语言打开窗口）\n"
     L"选项也可以按 Windows 的写法写，不区分大小写：/to 1.14、/to:1.14、-To 1.14、--TO=1.14 都和 "
     L"--to 1.14 一样。\n"
     L"不带参数时打开窗口；带参数时不打开窗口，只执行一个命令。\n"
     L"没有人读取输出时（从快捷方式、菜单或资源管理器启动：没有控制台，输出也没有重定向），\n"
     L"结果显示在和窗口相同的消息框中；--start 启动了游戏时不显示。写了 --json、--result-file\n"
     L"或 --quiet，或没有可见的桌面（例如以 SYSTEM 身份运行的启动脚本）时，从不显示消息框。\n"
     L"\n"
     L"命令：\n"
     L"  --identify         显示游戏目录、游戏版本和每个游戏文件的 MD5\n"
     L"  --to 版本          转换为该版本\n"
     L"  --restore          还原最初版本（“备份”文件夹中的文件）\n"
     L"  --import-registry  导入注册表\n"
     L"  --export-registry 文件\n"
     L"                     把导入注册表时写入的值写成 .reg 文件（不改动注册表）\n"
     L"  --start            运行星际（和其他命令一起写时，在命令成功之后启动游戏）\n"
     L"\n"
     L"选项：\n"
     L"  --game 目录        游戏目录（StarCraft.exe 所在的文件夹，也可以写 StarCraft.exe "
     L"的路径）。\n"
     L"                     不写时先找本工具所在的目录，再找注册表中的安装目录。\n"
     L"                     目录末尾不要写反斜杠加引号：写成 \"C:\\Games\\StarCraft\"。\n"
     L"                     每个路径都可以写成 \\\\?\\C:\\… 或 \\\\?\\UNC\\服务器\\共享\\… "
     L"的形式。\n"
     L"  --json             标准输出上只写一个 JSON 对象（只含 ASCII 字符）\n"
     L"  --result-file 文件 把同一个 JSON 对象也写入该文件\n"
     L"  --log 文件         在该文件末尾追加一行：同一个 JSON 对象，\n"
     L"                     另加时间（UTC）、计算机名和用户名；可以和任何命令一起写，\n"
     L"                     多台电脑可以同时写入共享文件夹中的同一个文件\n"
     L"  --dry-run          和 --to 或 --restore 一起写：做所有检查，但不改动任何文件，"
     L"只显示将替换哪些文件\n"
     L"  --no-backup-ok     无法备份当前的游戏文件时仍然转换（转换后将无法还原到当前版本）\n"
     L"  --unchecked-ok     无法检查备份是否完整时仍然用它还原\n"
     L"  --into 文件夹      和 --to 一起写：不改动游戏目录，把它复制到这个不存在的或空的文件夹，\n"
     L"                     再把那里的游戏转换为该版本。同一磁盘上的文件以硬链接共用；\n"
     L"                     characters、save 和 maps\\replays 总是复制，备份和链接不复制。\n"
     L"                     加上 --start 时启动新目录中的游戏；加上 --dry-run 时只显示将链接、\n"
     L"                     复制和写入哪些文件。\n"
     L"  --lang 语言        显示语言：zh-Hans（简体中文）或 zh-Hant（繁体中文），"
     L"不写时按照 Windows 的显示语言。\n"
     L"                     可以和任何命令一起写；只写 --lang 时以该语言打开窗口。\n"
     L"  --quiet            从不显示消息框（即使没有人读取输出）；退出代码不变\n"
     L"\n"
     L"版本（不区分大小写）：\n"
     L"  {0}\n"
     L"\n"
     L"退出代码：\n"
     L"  0  完成（--identify：五个文件都属于同一个版本）\n"
     L"  1  被拒绝，五个游戏文件没有改动（游戏正在运行、文件被占用、没有权限、磁盘空间不足、\n"
     L"     另一个 Korvelle 正在处理这个游戏目录、写入的文件不符、无法备份而没有写 "
     L"--no-backup-ok、\n"
     L"     备份无法检查而没有写 --unchecked-ok、备份已损坏、这是重制版的游戏目录、\n"
     L"     文件或“备份”是链接、korvelle.lock 无法使用、\n"
     L"     游戏文件有 4 GiB 或更大（file-too-large）、\n"
     L"     中断的 --into 复制（unfinished-copy）、\n"
     L"     无法写入 --export-registry 的文件；\n"
     L"     --into：新文件夹不是空的或在游戏目录之中、游戏目录中有中断的转换留下的文件）\n"
     L"  2  参数错误（也包括结果文件无法写入，或指向游戏文件等受保护的文件，\n"
     L"     以及设备路径 \\\\.\\…，和去掉 \\\\?\\ 后会指向别处的路径）\n"
     L"  3  没找到游戏目录\n"
     L"  4  撤销没有完成（请关闭游戏后再运行一次；--into：请手动删除新文件夹）\n"
     L"  5  没有可还原的备份\n"
     L"  6  --identify 发现混合的或未知的安装、4 GiB 或更大的游戏文件，或重制版\n"
     L"  7  注册表只写入了一部分\n"
     L"  8  意外错误\n"
     L"  9  命令已完成，但游戏没有启动（--start；游戏目录的路径太长、Windows "
     L"无法从那里启动程序时，\n"
     L"     原因是 path-too-long）"},
    {LevelListSeparator, L"、"},
    {LevelWithButtonName, L"{0}（{1}）"},
    {CommandLineNoCommand,
     L"没有指定命令：请写 --identify、--to 版本、--restore、--import-registry、"
     L"--export-registry 文件或 --start 中的一个。"},
    {CommandLineSeveralCommands, L"一次只能执行一个命令，这里给了：{0}。"},
    {CommandLineUnknownArgument, L"无法识别的参数：{0}"},
    {CommandLineMissingValue, L"{0} 后面缺少值。"},
    {CommandLineRepeatedOption, L"{0} 只能写一次。"},
    {CommandLineUnknownLevel, L"未知的版本：{0}。可用的版本：{1}"},
    {CommandLineQuoteInPath,
     L"{0} 的值含有引号：{1}。Windows 把结尾的 \\\" 当作引号本身，后面的参数也会被并进这个值。"
     L"请去掉末尾的反斜杠，写成 {0} \"C:\\Games\\StarCraft\"（或写成 "
     L"\"C:\\Games\\StarCraft\\\\\"）。"},
    {CommandLineUnknownLanguage,
     L"未知的语言：{0}。可用的语言：zh-Hans（简体中文）、zh-Hant（繁体中文）"},
    {CommandLineDevicePath,
     L"{0} 的值 {1} 是设备路径（\\\\.\\… 或 \\\\?\\GLOBALROOT\\… 之类），不是文件夹或文件的路径。"
     L"请写成 C:\\… 或 \\\\服务器\\共享\\… 的形式。"},
    {CommandLineLongPathNotNormalised,
     L"{0} 的值 {1} 以 \\\\?\\ 开头，其中又有 Windows 在普通路径中会改写的部分"
     L"（名称末尾的点或空格、“.”、“..” 或 /），去掉 \\\\?\\ 后指的就是另一个位置。"
     L"请写成不带 \\\\?\\ 的普通路径。"},
    {CommandLineOtherUsageError, L"参数错误：{0}"},
    {CommandLineSeeHelp, L"用 korvelle.exe --help 查看用法。"},
    {CommandLineResultFileUnwritable, L"无法写入结果文件 {0}：{1}"},
    {CommandLineFolderChanged,
     L"游戏目录“{0}”已经不是询问时的那个文件夹（在这期间被换掉了），游戏文件没有任何改动。"},
    {CommandLineResultFileGuarded, L"结果文件不能写到 {0}：{1}。请换一个文件名。"},
    {ResultFileGuardedFile,
     L"它是游戏文件、“备份”中的文件、本工具的锁文件或临时文件，或本工具自己"},
    {ResultFileNotAResult,
     L"这个文件已经存在，既不是空文件，也不是本工具以前写的结果文件，不会被覆盖"},
    {ResultFileStream, L"文件名中驱动器号之后含有冒号（会写入另一个文件的数据流）"},
    {CommandLineResultFileNotWritten, L"结果文件 {0} 没有写成：{1}"},
    {CommandLineFolder, L"游戏目录：{0}"},
    {CommandLineLevel, L"游戏版本：{0}"},
    {CommandLineNoGameIn, L"{0} 中没有 StarCraft.exe。"},
    {CommandLineFile, L"{0}：{1}（{2}）"},
    {CommandLineFileMissing, L"缺失"},
    {CommandLineFileUnreadable, L"无法读取"},
    {CommandLineAlreadyAtLevel, L"游戏文件已经是 {0} 的文件，没有改写任何文件。"},
    {CommandLineNothingToRestore, L"没有可以还原的备份。"},
    {CommandLineNoBackupRefused,
     L"版本转换没有进行，游戏文件没有任何改动：无法备份当前的游戏文件（{0}），"
     L"转换后将无法还原到当前版本。仍要转换请加上 --no-backup-ok。"},
    {CommandLineUncheckedBackupRefused,
     L"还原没有进行，游戏文件没有任何改动：无法检查这个备份是否完整（它的文件清单没有列出全部五个"
     L"游戏文件，其中的文件也不全是同一个已知版本的）。仍要用它还原请加上 --unchecked-ok。"},
    {CommandLineRegistryWritten, L"导入注册表完成！"},
    {CommandLineRegistryFailed, L"导入注册表没有完成：{0}（{1}）"},
    {CommandLineUnexpectedError, L"意外错误：{0}"},
    {CommandLineVersion, L"Korvelle {0}"},
    {CommandLineSampleVersion,
     L"Korvelle {0}（样例构建 sample build：不含真正的游戏文件，只用于测试）"},
    {CommandLineIntoWithoutTo, L"--into 只能和 --to 一起使用：写成 --to 版本 --into 文件夹。"},
    {CommandLineIntoDone,
     L"已在“{0}”建立 {1} 版本的游戏目录：{2} 个文件以硬链接共用，{3} 个文件复制。"
     L"原游戏目录没有任何改动。"},
    {CommandLineIntoFolder, L"新游戏目录：{0}"},
    {CommandLineIntoLeftOut, L"没有复制链接“{0}”（本工具不跟随链接）。"},
    {CommandLineIntoNotDone, L"没有建立新的游戏目录，原游戏目录没有任何改动。{0}"},
    {CommandLineIntoNotRemoved,
     L"没有建立新的游戏目录，原游戏目录没有任何改动，但“{0}”中已建立的内容未能全部删除，"
     L"请手动删除它。{1}"},
    {CommandLineIntoProgress, L"正在复制：{0}/{1} 个文件，{2}/{3} MB"},
    {IntoReasonLeftover,
     L"游戏目录中有一次中断的转换留下的文件“{0}”：请先在游戏目录中运行一次本工具"
     L"（例如 --identify），它会把游戏文件恢复原状，然后再试一次。"},
    {IntoReasonTargetInsideGame,
     L"“{0}”在游戏目录之中（或就是游戏目录）：请指定游戏目录之外的文件夹。"},
    {IntoReasonGameInsideTarget, L"游戏目录在“{0}”之中：请指定一个不存在的或空的文件夹。"},
    {IntoReasonTargetNotEmpty, L"“{0}”不是空文件夹：请指定一个不存在的或空的文件夹。"},
    {IntoReasonCopyFailed, L"复制“{0}”时出错（{1}）。"},
    {CommandLineDryRunWithoutChange, L"--dry-run 只能和 --to 或 --restore 一起写。"},
    {CommandLineGameStarted, L"已启动游戏“{0}”。"},
    {CommandLineStartRefused, L"没有启动游戏：{0}"},
    {CommandLineDryRunConversion, L"试运行，没有改动任何文件：转换为 {0} 时将替换 {1}。"},
    {CommandLineDryRunAlreadyAtLevel,
     L"试运行，没有改动任何文件：游戏文件已经是 {0} 的文件，转换时不会改写任何文件。"},
    {CommandLineDryRunBackup, L"转换前将先把当前的游戏文件备份到“备份”文件夹。"},
    {CommandLineDryRunRestore,
     L"试运行，没有改动任何文件：还原时将用“备份”文件夹中的文件替换 {0}。"},
    {CommandLineDryRunInto,
     L"试运行，没有写入任何文件：将在“{0}”建立 {1} 版本的游戏目录，{2} 个文件以硬链接共用"
     L"（磁盘不支持硬链接时改为复制），{3} 个文件复制，并写入 {4}。"},
    {CommandLineRegistryExported, L"已把注册表项写入 {0}，注册表本身没有改动。"},
    {CommandLineRegistryExportFailed, L"无法写入注册表文件 {0}：{1}"},
    {CommandLineLogNotWritten, L"无法写入日志文件 {0}：{1}"},
    {CommandLineExportFileGuarded, L"注册表文件不能写到 {0}：{1}。请换一个文件名。"},
    {StartLinkedTemporary,
     L"游戏目录中的“{0}”是一个链接或有多个名称的文件，本工具不会据此撤销或完成中断的转换，"
     L"游戏文件保持原样。请删除它，然后再试一次。"},
    {UnfinishedCopyDisplay, L"未完成的复制，不是游戏目录"},
    {UnfinishedCopyHint, L"从“{0}”复制（--into）时中断。从那里再运行一次同样的命令即可完成。"},
    {CommandLineUnfinishedCopy,
     L"“{0}”是从“{1}”复制（--"
     L"into）时中断留下的文件夹，不是完整的游戏目录，本工具不会改动其中的文件。"
     L"请从“{1}”再运行一次同样的 --to 版本 --into 命令完成复制，或删除这个文件夹。"},
    {IntoReasonUnfinishedElsewhere,
     L"“{0}”是从另一个游戏目录“{1}”复制时中断留下的文件夹：请从那个游戏目录再运行一次同样的命令"
     L"完成它，或删除这个文件夹。"},
    {IntoReasonUnfinishedLeft,
     L"“{0}”是一次中断的复制留下的文件夹，但其中的“{1}”不是那次复制建立的（或无法删除），"
     L"没有清除：请删除它，然后再试一次。"},
    {StartKeptAside,
     L"已撤销一次中断的转换或还原。本工具不删除游戏文件：撤下的文件改名保留为{0}，"
     L"不需要时可以删除。"},
};
// The array takes its length from its initialiser, so std::size gives the number of rows actually
// written. When kTextCount grows by one and no row is added here, the comparison is false and the
// build stops, instead of a text turning up blank in front of a user. The count alone is not
// enough: with three ids A, B and C, the rows A, A and C also number three although B has no
// wording. That case is left to the check on the finished table below.
static_assert(std::size(kRows) == kTextCount, "every text has its Simplified Chinese row");

// Being constexpr, the table is computed during compilation, so languageFromRows has to stay
// usable in a constant expression, and so does whatever is put into a row. The object has static
// storage and no run-time initialisation, which means that code running before main, such as the
// constructor of another global, already finds it complete. The string literals in the rows also
// live as long as the program, so references to them do not expire. It must come after kRows,
// which it reads, and before the assertion that examines it.
constexpr Language kSimplifiedChinese = languageFromRows(kRows);
// Looks at the finished table instead of the rows, and so complements the count above: together
// they catch a forgotten id as well as one that was given twice. Neither knows which values a text
// will receive, since those are put together at run time. Removing {1} from ReasonOther, for
// example, would still compile, and the error's own wording would no longer be shown. When a place
// is added, dropped or renumbered, compare the pattern with the code that fills it, and with the
// same id in the other language.
static_assert(hasEveryText(kSimplifiedChinese), "no text is missing or given twice");

}  // namespace

// The table itself has internal linkage, so this function is how other source files reach it;
// languageFor calls it for any script but Traditional. It returns a reference to the one constant
// object and copies nothing, so a caller may keep the reference for the whole run and compare or
// switch languages by holding a different one. Since the object is const and complete before the
// program starts, reading it from several threads needs no lock. A change of wording belongs in
// the rows, not here.
const Language& simplifiedChinese() { return kSimplifiedChinese; }

}  // namespace korvelle::texts
