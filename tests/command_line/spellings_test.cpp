// One folder or file under every name it goes by (a short name, a second
// drive letter, the "\\?\" form, a link, a hard link) against each file the
// command line writes: each spelling of a guarded place is refused as the
// plain path is, and a spelling of an unguarded one is written where the
// plain path would be.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "command_line/command_arguments.h"
#include "command_line/command_runner.h"
#include "command_line/guarded_folders.h"
#include "command_line/level_spellings.h"
#include "platform/memory/memory_platform.h"
#include "platform/memory/path_text.h"
#include "switching/written_file_guard.h"
#include "tests/support/game_folder.h"
#include "tests/support/numbered_wording.h"
#include "tests/support/reason_code.h"
#include "utf8/utf8.h"

namespace korvelle::command_line {

using utf8::fromUtf8;
using utf8::toUtf8;
namespace {

using platform::memory::MemoryPlatform;
using switching::testing::addPayloads;
using switching::testing::installOriginals;
using switching::testing::kGameDir;
using test_wording::said;
using test_wording::words;

// Ends with a backslash so that a file name can be appended as it is. The folder exists only in
// tests that call addBackup().
const std::wstring kBackup = kGameDir + L"备份\\";
const std::wstring kProgram = L"C:\\Korvelle\\korvelle.exe";

// The game and second names for its folder: short names, a second drive
// letter (a subst drive), a link.
class Spellings : public ::testing::Test {
protected:
    // The fixture starts without a backup, because the --into tests check that a refused command
    // does not create one.
    Spellings() {
        addPayloads(os_);
        installOriginals(os_);
        os_.addFile(kProgram, "program");
        os_.addDirectory(L"C:\\Games\\Other");
        // Names are resolved step by step: C:\GAMES~1\STARCR~1 becomes C:\Games\STARCR~1 and then
        // C:\Games\StarCraft. Through the drive alias below, Y:\Games\StarCraft is the same
        // folder.
        os_.addAlias(L"C:\\GAMES~1", L"C:\\Games");
        os_.addAlias(L"C:\\Games\\STARCR~1", L"C:\\Games\\StarCraft");
        os_.addAlias(L"Y:", L"C:\\");
        os_.addLink(L"D:\\Elsewhere\\game", L"C:\\Games\\StarCraft");
    }

    // A backup with its list, and second names for them elsewhere.
    void addBackup() {
        // Each copy's content names its file, so no two copies hold the same bytes.
        for (const auto& file : switching::kConversionFileNames)
            os_.addFile(kBackup + file, "copy of " + switching::testing::narrow(file));
        os_.addFile(kBackup + L"Korvelle.md5", "the list");
        os_.addAlias(kBackup + L"KORVEL~1.MD5", kBackup + L"Korvelle.md5");
        os_.addLink(L"D:\\Elsewhere\\list-link.md5", kBackup + L"Korvelle.md5");
        // Hard links stay on the volume of their file.
        os_.addHardLink(L"C:\\Elsewhere\\list.md5", kBackup + L"Korvelle.md5");
        // The path of a hard link has nothing in common with the guarded folder, even once short
        // names and links are resolved. Only the identity of the file can show that it is a
        // guarded one.
        os_.addHardLink(L"C:\\Elsewhere\\copy.dll", kBackup + L"STORM.DLL");
        os_.addHardLink(L"C:\\Elsewhere\\game.exe", kGameDir + L"StarCraft.exe");
    }

    ParsedArguments parse(const std::vector<std::wstring>& arguments) {
        // The resolver makes paths absolute against C:\Work. normalisePath() reports a trailing
        // separator apart from the text, so it is put back here and the parser sees the path as it
        // was typed.
        return parseArguments(Arguments(arguments), levelSpellings(), [](const std::wstring& p) {
            auto normal = platform::memory::normalisePath(p, L"C:\\Work");
            return normal.text + (normal.trailingSeparator ? L"\\" : L"");
        });
    }

    // Whether the file a writer names there would be refused.
    bool guarded(const ParsedArguments& parsed, const std::wstring& path) {
        // The game folders come from the parse result, whether that is a request or a usage error.
        // They are handed through unchanged, since parse() has already made them absolute.
        const auto folders =
            guardedFolders(os_, os_, gameFoldersOf(parsed, [](auto& p) { return p; }));
        // Only asks the guard and writes nothing. The program is passed separately because it lies
        // outside the game folder.
        return switching::isGuardedWriteTarget(os_, path, folders, kProgram);
    }

    // GoogleTest builds a new fixture for each test, so files and links added in one test do not
    // reach another.
    MemoryPlatform os_;
};

// The name only labels failures; guarded is the answer expected from every writer.
struct FileSpelling {
    const char* name;
    std::wstring path;
    bool guarded;
};

// Some guarded rows name files that do not exist: a new name in the backup folder and a
// .korvelle-none temporary beside the game. The last two rows show that a short name or a "\\?\"
// prefix is no reason to refuse by itself.
const FileSpelling kFiles[] = {
    {"the_list", kBackup + L"Korvelle.md5", true},
    {"the_list_by_short_names", L"C:\\GAMES~1\\STARCR~1\\备份\\KORVEL~1.MD5", true},
    {"the_list_on_a_second_drive", L"Y:\\Games\\StarCraft\\备份\\Korvelle.md5", true},
    {"the_list_in_long_path_form", L"\\\\?\\C:\\Games\\StarCraft\\备份\\Korvelle.md5", true},
    {"the_list_through_a_folder_link", L"D:\\Elsewhere\\game\\备份\\Korvelle.md5", true},
    {"a_link_to_the_list", L"D:\\Elsewhere\\list-link.md5", true},
    {"a_hard_link_of_the_list", L"C:\\Elsewhere\\list.md5", true},
    {"a_hard_link_of_a_copy", L"C:\\Elsewhere\\copy.dll", true},
    {"a_hard_link_of_the_game", L"C:\\Elsewhere\\game.exe", true},
    {"a_temporary_on_a_second_drive", L"Y:\\Games\\StarCraft\\StarCraft.exe.korvelle-none", true},
    {"a_new_name_in_the_backup_by_a_short_name", L"C:\\GAMES~1\\STARCR~1\\备份\\new.txt", true},
    {"the_program_on_a_second_drive", L"Y:\\Korvelle\\korvelle.exe", true},
    {"beside_the_game_by_a_short_name", L"C:\\GAMES~1\\Other\\out.txt", false},
    {"beside_the_game_in_long_path_form", L"\\\\?\\C:\\Games\\Other\\out.txt", false},
};

TEST_F(Spellings, EveryWriterRefusesEverySpellingOfAGuardedFile) {
    addBackup();
    for (const FileSpelling& row : kFiles) {
        for (const char* writer : {"--log", "--result-file", "--export-registry"}) {
            std::vector<std::wstring> arguments{L"--game", kGameDir};
            // --export-registry is a command of its own, while --log and --result-file are options
            // and need a command beside them, here --identify.
            if (std::string(writer) == "--export-registry") {
                arguments.insert(arguments.end(), {L"--export-registry", row.path});
            } else {
                arguments.insert(arguments.end(), {L"--identify", fromUtf8(writer), row.path});
            }
            const ParsedArguments parsed = parse(arguments);
            ASSERT_TRUE(std::holds_alternative<CommandRequest>(parsed)) << row.name;
            const CommandRequest& request = std::get<CommandRequest>(parsed);
            // Checks the path the parser stored, not row.path, so whatever the parser does to a
            // path is covered too. The dereference relies on the parser having filled the field of
            // the option just given.
            const std::wstring named = std::string(writer) == "--log" ? *request.logFile
                                       : std::string(writer) == "--result-file"
                                           ? *request.resultFile
                                           : *request.exportFile;
            EXPECT_EQ(guarded(parsed, named), row.guarded) << row.name << " " << writer;
        }
    }
}

// With the program outside the game folder, a usage error's result file and
// log are kept from the files of every --game it was given, however spelt.
TEST_F(Spellings, AUsageErrorGuardsTheFilesOfEveryGameGiven) {
    addBackup();
    // Three rows fail on the unknown level 9.99, the other on a second --game. The written field
    // only labels failures: the last row passes a Y: path, while its label shows the plain one.
    const struct {
        std::vector<std::wstring> arguments;
        std::wstring written;
    } rows[] = {
        {{L"--game", kGameDir, L"--to", L"9.99", L"--log", kGameDir + L"StarCraft.exe"},
         kGameDir + L"StarCraft.exe"},
        {{L"--game=C:\\GAMES~1\\STARCR~1", L"--to", L"9.99", L"--log", kBackup + L"Korvelle.md5"},
         kBackup + L"Korvelle.md5"},
        {{L"--game", L"C:\\Games\\Other", L"--game", kGameDir, L"--identify", L"--result-file",
          kGameDir + L"StarCraft.exe.korvelle-none"},
         kGameDir + L"StarCraft.exe.korvelle-none"},
        {{L"--game", kGameDir, L"--to", L"9.99", L"--result-file",
          L"Y:\\Games\\StarCraft\\BATTLE.SNP.korvelle-new"},
         kGameDir + L"BATTLE.SNP.korvelle-new"},
    };
    for (const auto& row : rows) {
        const ParsedArguments parsed = parse(row.arguments);
        ASSERT_TRUE(std::holds_alternative<UsageError>(parsed)) << row.written;
        const UsageError& error = std::get<UsageError>(parsed);
        // Each row gives either a log or a result file. An empty name would mean that the usage
        // error lost the path, and the guard would then be asked about nothing.
        const std::wstring named = error.logFile ? *error.logFile : error.resultFile.value_or(L"");
        ASSERT_FALSE(named.empty()) << row.written;
        // Together with the next check this shows where the refusal comes from: the same path is
        // refused with the game folders taken from the error and allowed without them.
        EXPECT_TRUE(guarded(parsed, named)) << row.written;
        // Without the game folders, only the program's and the registry's are guarded.
        EXPECT_FALSE(
            switching::isGuardedWriteTarget(os_, named, guardedFolders(os_, os_, {}), kProgram))
            << row.written;
    }
}

// A null reason means that the command must succeed, and where is then the plain folder with its
// trailing backslash: C:\GAMES~1\Copy must end up as C:\Games\Copy\. Refused rows leave where
// empty.
struct FolderSpelling {
    const char* name;
    std::wstring into;
    const char* reason;  // nullptr: made, at where
    std::wstring where = {};
};

// Before any backup: a --into to 备份 under another name would leave a 备份
// that looks taken.
const FolderSpelling kFolders[] = {
    {"the_backup", kGameDir + L"备份", "target-inside-game"},
    {"the_backup_by_short_names", L"C:\\GAMES~1\\STARCR~1\\备份", "target-inside-game"},
    {"the_backup_on_a_second_drive", L"Y:\\Games\\StarCraft\\备份", "target-inside-game"},
    {"the_backup_in_long_path_form", L"\\\\?\\C:\\Games\\StarCraft\\备份", "target-inside-game"},
    {"the_backup_through_a_link", L"D:\\Elsewhere\\game\\备份", "target-inside-game"},
    {"a_new_folder_in_the_game_by_a_short_name", L"C:\\GAMES~1\\STARCR~1\\Copy\\New",
     "target-inside-game"},
    {"the_game_on_a_second_drive", L"Y:\\Games\\StarCraft", "target-inside-game"},
    {"above_the_game_by_a_short_name", L"C:\\GAMES~1", "target-not-empty"},
    {"beside_the_game_by_a_short_name", L"C:\\GAMES~1\\Copy", nullptr, L"C:\\Games\\Copy\\"},
    {"beside_the_game_in_long_path_form", L"\\\\?\\C:\\Games\\Copy", nullptr, L"C:\\Games\\Copy\\"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FolderSpelling. Without it a failing row would be printed as raw bytes.
void PrintTo(const FolderSpelling& row, std::ostream* out) { *out << row.name; }

class IntoSpellings : public Spellings, public ::testing::WithParamInterface<FolderSpelling> {};

TEST_P(IntoSpellings, RefusedWhereThePlainPathIsOrMadeWhereItWouldBe) {
    const FolderSpelling& row = GetParam();
    // Taken after the fixture has set up its files and before the command runs, so any difference
    // later is the command's doing.
    const auto before = os_.snapshot();
    const ParsedArguments parsed =
        parse({L"--game", kGameDir, L"--to", L"1.16.1", L"--into", row.into});
    ASSERT_TRUE(std::holds_alternative<CommandRequest>(parsed));
    const CommandEnvironment environment{os_.platform(), switching::testing::payloadCatalogue()};
    const CommandReport report = runCommand(std::get<CommandRequest>(parsed), environment);

    if (row.reason) {
        // C:\GAMES~1 is C:\Games, which already holds StarCraft and Other, so that row expects
        // "target-not-empty" where the others expect "target-inside-game".
        EXPECT_EQ(test_reasons::codeOf(report.reason), row.reason) << toUtf8(said(report.message));
        // Comparing the whole snapshot shows that the refusal came before anything was written,
        // temporary files included.
        EXPECT_EQ(os_.snapshot(), before);
        EXPECT_FALSE(os_.hasDirectory(kBackup)) << "no 备份 made";
    } else {
        EXPECT_EQ(report.exitCode, ExitCode::Done) << toUtf8(said(report.message));
        EXPECT_TRUE(os_.hasFile(row.where + L"StarCraft.exe"));
    }
    // Holds for both outcomes: --into makes its copy elsewhere and must leave the game's own
    // executable as it was.
    EXPECT_EQ(os_.fileBytes(kGameDir + L"StarCraft.exe"),
              before.at(kGameDir + L"StarCraft.exe").bytes);
}

// The row names become test names, so they must be unique and made only of ASCII letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, IntoSpellings, ::testing::ValuesIn(kFolders),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvelle::command_line
