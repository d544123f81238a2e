/*
 * Holds the Simplified Chinese wording of the command line and puts values into it. A text marks
 * the place of a value with {1}, {2} and so on, and fillText() replaces these marks in the order
 * the caller lists the values. The marks are thus a contract between each text and the code that
 * fills it: a translation may move or repeat them but not renumber them.
 */
#include "app/command_line/command_texts.h"

#include <array>

namespace korvelle::app::command_line {
namespace {

// The size has to follow the number of lines: one line too many does not compile, one too few
// leaves an empty line at the end. {1} becomes the list of levels. The exit codes are written out
// by hand and have to be kept in step with ExitCode.
constexpr std::array<std::wstring_view, 36> kHelpLines{
    L"用法：",
    L"  korvelle.exe [--game 目录] [--json] [--result-file 文件] --identify",
    L"  korvelle.exe [--game 目录] [--json] [--result-file 文件] [--no-backup-ok] --to 版本",
    L"  korvelle.exe [--game 目录] [--json] [--result-file 文件] --restore",
    L"  korvelle.exe [--game 目录] [--json] [--result-file 文件] --import-registry",
    L"  korvelle.exe --help（也可以写 -h 或 /?）",
    L"不带参数时打开窗口；带参数时不打开窗口，只执行一个命令。",
    L"",
    L"命令：",
    L"  --identify         显示游戏目录、游戏版本和每个游戏文件的 MD5",
    L"  --to 版本          转换为该版本",
    L"  --restore          还原最初版本（“备份”文件夹中的文件）",
    L"  --import-registry  导入注册表",
    L"",
    L"选项：",
    L"  --game 目录        游戏目录（StarCraft.exe 所在的文件夹，也可以写 StarCraft.exe 的路径）。",
    L"                     不写时先找本工具所在的目录，再找注册表中的安装目录。",
    L"                     目录末尾不要写反斜杠加引号：写成 \"C:\\Games\\StarCraft\"。",
    L"  --json             标准输出上只写一个 JSON 对象（只含 ASCII 字符）",
    L"  --result-file 文件 把同一个 JSON 对象也写入该文件",
    L"  --no-backup-ok     无法备份当前的游戏文件时仍然转换（转换后将无法还原到当前版本）",
    L"",
    L"版本（不区分大小写）：",
    L"  {1}",
    L"",
    L"退出代码：",
    L"  0  完成（--identify：五个文件都属于同一个版本）",
    L"  1  被拒绝，五个游戏文件没有改动（游戏正在运行、文件被占用、没有权限、磁盘空间不足、",
    L"     目录被另一个程序锁定、写入的文件不符、无法备份而没有写 --no-backup-ok）",
    L"  2  参数错误",
    L"  3  没找到游戏目录",
    L"  4  撤销没有完成（请关闭游戏后再运行一次）",
    L"  5  没有可还原的备份",
    L"  6  --identify 发现混合的或未知的安装",
    L"  7  注册表只写入了一部分",
    L"  8  意外错误",
};

// The members have to stay in the order of their declaration, as designated initialisers require.
const CommandLineTexts kSimplifiedChinese{
    .helpLines = kHelpLines,
    .levelSeparator = L"、",

    .noCommand =
        L"没有指定命令：请写 --identify、--to 版本、--restore 或 --import-registry 中的一个。",
    .severalCommands = L"一次只能执行一个命令，这里给了：{1}。",
    .unknownArgument = L"无法识别的参数：{1}",
    .missingValue = L"{1} 后面缺少值。",
    .repeatedOption = L"{1} 只能写一次。",
    .unknownLevel = L"未知的版本：{1}。可用的版本：{2}",
    .quoteInPath =
        L"{1} 的值含有引号：{2}。Windows 把结尾的 \\\" 当作引号本身，后面的参数也会被并进这个值。"
        L"请去掉末尾的反斜杠，写成 {1} \"C:\\Games\\StarCraft\"（或写成 "
        L"\"C:\\Games\\StarCraft\\\\\"）。",
    .resultFileUnwritable = L"无法写入结果文件 {1}：{2}",
    .otherUsageError = L"参数错误：{1}",
    .seeHelp = L"用 korvelle.exe --help 查看用法。",

    .folderLine = L"游戏目录：{1}",
    .levelLine = L"游戏版本：{1}",
    .unknownLevelName = L"未知",
    .gameNotFound = L"没找到游戏目录！！",
    .noStarCraftIn = L"{1} 中没有 StarCraft.exe。",
    .fileLine = L"{1}：{2}（{3}）",
    .fileMissing = L"缺失",
    .fileUnreadable = L"无法读取",
    .nothingToRestore = L"没有可以还原的备份。",
    .registryWritten = L"导入注册表完成！",
    .registryFailed = L"导入注册表没有完成：{1}（{2}）",
    .unexpectedError = L"意外错误：{1}",
    .resultFileNotWritten = L"无法写入结果文件 {1}：{2}",
};

}  // namespace

// The object lives as long as the program, so the reference may be kept.
const CommandLineTexts& simplifiedChineseCommandLineTexts() { return kSimplifiedChinese; }

// Goes through the text once. Inserted values are not searched again, so a path that contains
// "{1}" comes out as it is.
std::wstring fillText(std::wstring_view text, std::initializer_list<std::wstring_view> values) {
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // "{n}" with one digit n from 1 to the number of values.
        if (text[i] == L'{' && i + 2 < text.size() && text[i + 2] == L'}' && text[i + 1] >= L'1' &&
            text[i + 1] <= L'9') {
            const size_t index = static_cast<size_t>(text[i + 1] - L'1');
            // A mark without a value stays in the text: with one value, "{2}" has index 1 and is
            // copied as written.
            if (index < values.size()) {
                out += *(values.begin() + index);
                // With the loop's own step this passes the three characters of the mark.
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace korvelle::app::command_line
