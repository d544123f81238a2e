// --log with the real program: each run appends one JSON line (the --json object with
// time, computer and user), and writers appending to one file at once, as PCs do on a
// share, lose no line and break none.
#include <windows.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/win32/win32_file_system.h"
#include "tests/e2e/support/app_under_test.h"
#include "tests/e2e/support/command_run.h"
#include "tests/e2e/support/environment.h"
#include "tests/e2e/support/files.h"
#include "tests/e2e/support/game_folder.h"
#include "tests/e2e/support/text.h"
#include "tests/e2e/support/wait.h"

namespace korvelle::e2e {
namespace {

using nlohmann::json;

// Set for the writer processes the test below starts: "<log path>|<tag>|<count>".
constexpr wchar_t kWriterVariable[] = L"KORVELLE_LOG_WRITER";
constexpr int kLinesPerWriter = 2000;

std::vector<std::string> linesOf(const std::wstring& path) {
    const std::vector<unsigned char> bytes = readFileBytes(path);
    std::vector<std::string> lines;
    std::string line;
    for (unsigned char c : bytes) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    EXPECT_TRUE(line.empty()) << "a last line without its line break: " << line;
    return lines;
}

std::string writerLine(const std::string& tag, int number) {
    return "{\"writer\":\"" + tag + "\",\"n\":" + std::to_string(number) + ",\"pad\":\"" +
           std::string(200, 'x') + "\"}\n";
}

TEST(LogTest, EachRunAppendsOneLineWithTimeComputerAndUser) {
    const GameFolder game = GameFolder::create({.versionIndex = 3});
    const std::wstring log = joinPath(freshTestFolder(L"log"), L"korvelle.jsonl");
    const std::wstring common =
        L"--log " + quoteArgument(log) + L" --game " + quoteArgument(game.path());

    const CommandRun identified = runCommand(common + L" --identify");
    EXPECT_EQ(identified.exitCode, 0u);
    const CommandRun converted = runCommand(common + L" --json --to 1.14");
    EXPECT_EQ(converted.exitCode, 0u) << converted.output;

    const std::vector<std::string> lines = linesOf(log);
    ASSERT_EQ(lines.size(), 2u);
    const json first = json::parse(lines[0]);
    const json second = json::parse(lines[1]);
    EXPECT_EQ(first["command"], "identify");
    EXPECT_EQ(first["exit_code"], 0);
    EXPECT_EQ(second["command"], "to");
    EXPECT_EQ(second["level"], "1.14");
    // The same object as --json, after who and when.
    json logged = second;
    for (const char* key : {"time", "computer", "user"}) logged.erase(key);
    EXPECT_EQ(logged, json::parse(converted.output));
    const std::regex utc(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)");
    for (const json& line : {first, second}) {
        EXPECT_TRUE(std::regex_match(line["time"].get<std::string>(), utc)) << line["time"];
        EXPECT_FALSE(line["computer"].get<std::string>().empty());
        EXPECT_FALSE(line["user"].get<std::string>().empty());
    }
    // Who and when come first.
    EXPECT_EQ(lines[1].rfind("{\"time\":", 0), 0u) << lines[1];

    // A log that cannot be written is said and changes no exit code.
    const std::wstring nowhere = joinPath(game.path(), L"missing\\korvelle.jsonl");
    const CommandRun unlogged = runCommand(L"--log " + quoteArgument(nowhere) + L" --game " +
                                           quoteArgument(game.path()) + L" --to 1.14");
    EXPECT_EQ(unlogged.exitCode, 0u);
    EXPECT_NE(unlogged.errors.find("无法写入日志文件"), std::string::npos) << unlogged.errors;
}

// Started twice by the next test, with kWriterVariable set; skipped in a normal run.
TEST(LogTest, Writer) {
    wchar_t value[2048];
    if (GetEnvironmentVariableW(kWriterVariable, value, 2048) == 0)
        GTEST_SKIP() << "a writer process of TwoWritersAtOnceLoseNoLineAndBreakNone";
    const std::wstring setting = value;
    const size_t first = setting.find(L'|');
    const size_t second = setting.find(L'|', first + 1);
    const std::wstring path = setting.substr(0, first);
    const std::string tag = toUtf8(setting.substr(first + 1, second - first - 1));
    const int count = std::stoi(setting.substr(second + 1));
    platform::win32::Win32FileSystem files;
    for (int number = 0; number < count; ++number) {
        const std::string line = writerLine(tag, number);
        ASSERT_EQ(
            files.appendLocked(
                path, std::span(reinterpret_cast<const std::uint8_t*>(line.data()), line.size())),
            0u)
            << number;
    }
}

TEST(LogTest, TwoWritersAtOnceLoseNoLineAndBreakNone) {
    const std::wstring log = joinPath(freshTestFolder(L"shared"), L"shared.jsonl");
    wchar_t self[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
    std::vector<AppUnderTest> writers;
    for (const wchar_t* tag : {L"A", L"B"}) {
        SetEnvironmentVariableW(
            kWriterVariable, (log + L"|" + tag + L"|" + std::to_wstring(kLinesPerWriter)).c_str());
        writers.emplace_back(self, std::wstring(), L"--gtest_filter=LogTest.Writer");
    }
    SetEnvironmentVariableW(kWriterVariable, nullptr);
    for (AppUnderTest& writer : writers) EXPECT_EQ(writer.waitForExit(kEventTimeout), 0u);

    // Every line whole and once: as many lines as written, each one of them.
    const std::vector<std::string> lines = linesOf(log);
    EXPECT_EQ(lines.size(), 2u * kLinesPerWriter);
    const std::set<std::string> seen(lines.begin(), lines.end());
    int missing = 0;
    std::string firstMissing;
    for (const char* tag : {"A", "B"}) {
        for (int number = 0; number < kLinesPerWriter; ++number) {
            std::string line = writerLine(tag, number);
            line.pop_back();
            if (seen.count(line)) continue;
            if (missing++ == 0) firstMissing = line;
        }
    }
    EXPECT_EQ(missing, 0) << "first missing: " << firstMissing;
}

}  // namespace
}  // namespace korvelle::e2e
