// The command line on a Taiwan system (this test runs under LC_ALL=zh_TW.UTF-8): its lines
// in Traditional Chinese unless --lang says otherwise, and the JSON's keys and codes the
// same in either script.
#include <windows.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/e2e/support/command_run.h"
#include "tests/e2e/support/game_command.h"
#include "tests/e2e/support/game_folder.h"
#include "tests/e2e/support/text.h"

namespace korvelle::e2e {
namespace {

using nlohmann::json;

// A plain byte search, so the literals match only UTF-8 output.
bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(TraditionalCommandLine, SpeaksTraditionalUnlessLangSaysSimplified) {
    // 0x0404 is the language identifier of Chinese (Taiwan). Under another language the checks
    // below would fail for the wrong reason, so the test stops here.
    ASSERT_EQ(GetUserDefaultUILanguage(), 0x0404) << "not run under LC_ALL=zh_TW.UTF-8";
    const GameFolder game = GameFolder::create({.versionIndex = 7});
    const std::string folder = toUtf8(game.pathWithBackslash());

    const CommandRun traditional = runOnGame(game, L"--identify");
    EXPECT_EQ(traditional.exitCode, 0u) << traditional.errors;
    EXPECT_TRUE(contains(traditional.output, "遊戲資料夾：" + folder + "\r\n"))
        << traditional.output;
    EXPECT_TRUE(contains(traditional.output, "遊戲版本：1.14\r\n")) << traditional.output;

    // --lang outranks the system's language for this one run; the same folder and level must come
    // back in the other script.
    const CommandRun simplified = runOnGame(game, L"--lang zh-Hans --identify");
    EXPECT_EQ(simplified.exitCode, 0u) << simplified.errors;
    EXPECT_TRUE(contains(simplified.output, "游戏目录：" + folder + "\r\n")) << simplified.output;
    EXPECT_TRUE(contains(simplified.output, "游戏版本：1.14\r\n")) << simplified.output;

    // A usage error speaks the script it was asked for, with the same exit code.
    const CommandRun unknownLevel = runOnGame(game, L"--to 9.9");
    EXPECT_EQ(unknownLevel.exitCode, 2u);
    EXPECT_TRUE(contains(unknownLevel.errors, "未知的版本：9.9。可用的版本："))
        << unknownLevel.errors;
    // The option takes script names such as zh-Hans, so the locale name zh-TW is refused even on a
    // Taiwan system. With no usable choice, the message falls back to the system's Traditional
    // Chinese.
    const CommandRun unknownLanguage = runOnGame(game, L"--lang zh-TW --identify");
    EXPECT_EQ(unknownLanguage.exitCode, 2u);
    EXPECT_TRUE(contains(unknownLanguage.errors, "未知的語言：zh-TW。")) << unknownLanguage.errors;
}

TEST(TraditionalCommandLine, TheJsonIsTheSameInEitherScriptButForItsMessage) {
    const GameFolder game = GameFolder::create({.versionIndex = 7});
    // Not const, because the message is erased from both objects before they are compared.
    json traditional = json::parse(runOnGame(game, L"--json --identify").output);
    json simplified = json::parse(runOnGame(game, L"--json --lang zh-Hans --identify").output);
    EXPECT_EQ(traditional["result"], "done");
    const std::string traditionalMessage = traditional["message"];
    const std::string simplifiedMessage = simplified["message"];
    // Proves that --lang took effect; otherwise two runs in the same script would pass the
    // comparison below.
    EXPECT_NE(traditionalMessage, simplifiedMessage);
    traditional.erase("message");
    simplified.erase("message");
    // After the messages are gone, folder, level, digests and codes must be equal.
    EXPECT_EQ(traditional, simplified) << traditional.dump() << "\n" << simplified.dump();
}

}  // namespace
}  // namespace korvelle::e2e
