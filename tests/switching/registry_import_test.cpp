/*
 * Runs the registry import against an in-memory registry and compares what was stored, row by row,
 * with one ordered list of expected values. The order matters: when a write or an open is refused,
 * rows before that point must be present and the rest absent. A wrapper around the registry places
 * a failure at a chosen write, while denials set on the platform make whole keys refuse. The .reg
 * text is checked against the same list by parsing it back into rows, and its byte encoding is
 * checked separately.
 */
#include "switching/registry_import.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/memory/memory_platform.h"
#include "tests/support/game_registry_values.h"
#include "tests/support/wording.h"

namespace korvelle::switching {
namespace {

using platform::RegistryAccess;
using platform::memory::MemoryPlatform;
using platform::memory::RegistryDenial;
using platform::memory::RegistryValue;
namespace error = platform::error;

const std::wstring kMain = testing_support::kGameRegistryKey;
const std::wstring kDelOpt0 = kMain + L"\\DelOpt0";
const std::wstring kDelOpt1 = kMain + L"\\DelOpt1";

using Row = testing_support::GameRegistryValue;
// What the game expects for D:\SC\, in the order written.
const std::vector<Row> kExpected = testing_support::gameRegistryValues(L"D:\\SC\\");

// Wrapped in an optional so it compares directly with readRegistryValue, where nullopt stands for
// a value that is absent.
std::optional<RegistryValue> stringValue(const std::wstring& text) { return RegistryValue(text); }

// Fails the n-th string write (0-based) across every key it opens, so a
// failure can be placed at any row, including the repeated names Path0/Path1.
class NthWriteFails : public platform::Registry {
public:
    // The wrapped registry is held by reference and must outlive this object.
    NthWriteFails(platform::Registry& inner, int failingWrite)
        : inner_(inner), remaining_(failingWrite) {}

    platform::Result<std::unique_ptr<platform::RegistryKey>> openLocalMachineKey(
        const std::wstring& path, RegistryAccess access, bool create) override {
        auto key = inner_.openLocalMachineKey(path, access, create);
        // A refused open is passed on as it is and does not use up the countdown, which counts
        // string writes alone.
        if (!key) return key;
        return std::unique_ptr<platform::RegistryKey>(
            std::make_unique<Key>(std::move(*key), remaining_));
    }
    bool separate32BitView() override { return inner_.separate32BitView(); }

private:
    // Shares the countdown of the registry that opened it, so writes are numbered across keys and
    // not per key. The key must therefore not outlive that registry.
    class Key : public platform::RegistryKey {
    public:
        Key(std::unique_ptr<platform::RegistryKey> inner, int& remaining)
            : inner_(std::move(inner)), remaining_(remaining) {}
        platform::Result<std::optional<std::wstring>> readString(
            const std::wstring& name) override {
            return inner_->readString(name);
        }
        platform::Result<std::optional<std::wstring>> readPath(const std::wstring& name) override {
            return inner_->readPath(name);
        }
        platform::ErrorCode writeString(const std::wstring& name,
                                        const std::wstring& value) override {
            // With a start of 2, the first two writes see 2 and 1 and go through, and the third
            // sees 0 and fails without reaching the inner key. The counter then turns negative, so
            // later writes would succeed; an import that carried on after the failure would leave
            // values the test expects to be absent.
            if (remaining_-- == 0) return error::kAccessDenied;
            return inner_->writeString(name, value);
        }

    private:
        std::unique_ptr<platform::RegistryKey> inner_;
        int& remaining_;
    };

    platform::Registry& inner_;
    int remaining_;
};

class RegistryImportTest : public ::testing::Test {
protected:
    MemoryPlatform os;
    GameState state{L"D:\\SC\\", true};
};

TEST_F(RegistryImportTest, WritesTheTenValuesAndLeavesOthersAlone) {
    // Seeding values also creates their keys, so the main key and DelOpt1 exist while DelOpt0 does
    // not. The open counts below depend on this.
    os.setRegistryString(kMain, L"InstallPath", L"C:\\Old\\");
    os.setRegistryString(kMain, L"Retail", L"y");
    os.setRegistryDword(kDelOpt1, L"Count", 4);

    const RegistryImportOutcome outcome = writeRegistryEntries(os, state);

    EXPECT_TRUE(outcome.ok);
    for (const Row& row : kExpected) {
        EXPECT_EQ(os.readRegistryValue(row.key, row.name), stringValue(row.data))
            << std::string(row.name.begin(), row.name.end());
    }
    EXPECT_EQ(os.readRegistryValue(kMain, L"Retail"), stringValue(L"y"));
    EXPECT_EQ(os.readRegistryValue(kDelOpt1, L"Count"), std::optional<RegistryValue>(4u));
    // Only the rights used: set-value, and creation only of the key found missing.
    const auto& opens = os.registryOpens();
    for (std::size_t i = 0; i < opens.size(); ++i) {
        EXPECT_EQ(opens[i].access, RegistryAccess::SetValue);
        // An open that may create is allowed only straight after a plain open of the same path
        // that reported the key as not found.
        if (opens[i].create) {
            ASSERT_GT(i, 0u);
            EXPECT_EQ(opens[i - 1].path, opens[i].path);
            EXPECT_FALSE(opens[i - 1].create);
            EXPECT_EQ(opens[i - 1].result, error::kFileNotFound);
        }
    }
    // One open each for the main key and DelOpt1, and two for DelOpt0: the failed one and the
    // creating one.
    EXPECT_EQ(opens.size(), 4u);  // DelOpt0 alone was missing
    EXPECT_EQ(os.openRegistryKeyCount(), 0u);
}

TEST_F(RegistryImportTest, PressingTwiceWritesTheSameValues) {
    writeRegistryEntries(os, state);
    const auto once = os.registrySnapshot();

    EXPECT_TRUE(writeRegistryEntries(os, state).ok);
    EXPECT_EQ(os.registrySnapshot(), once);
}

TEST_F(RegistryImportTest, RefusedWriteStopsAtItsRowAndKeepsEarlierValues) {
    for (int failing = 0; failing < static_cast<int>(std::size(kExpected)); ++failing) {
        const Row& row = kExpected[failing];
        SCOPED_TRACE(std::string(row.name.begin(), row.name.end()) + " of row " +
                     std::to_string(failing + 1));
        // Hides the fixture's platform so that each round starts with an empty registry; values
        // left from an earlier round would break the absence checks.
        MemoryPlatform os;
        NthWriteFails registry(os, failing);

        const RegistryImportOutcome outcome = writeRegistryEntries(registry, state);

        EXPECT_FALSE(outcome.ok);
        // Path0 and Path1 occur under more than one key, so the name alone does not prove where
        // the import stopped. The row checks below do.
        EXPECT_EQ(outcome.failedValueName, row.name);
        EXPECT_EQ(outcome.code, error::kAccessDenied);
        EXPECT_EQ(registryFailureText(outcome), L"Failed to set data for '" + row.name + L"'");
        for (int i = 0; i < static_cast<int>(std::size(kExpected)); ++i) {
            const Row& other = kExpected[i];
            // For failing = 4, rows 0 to 3 hold their data, and row 4 and those after it must be
            // absent.
            const auto expected = i < failing ? stringValue(other.data) : std::nullopt;
            EXPECT_EQ(os.readRegistryValue(other.key, other.name), expected) << i + 1;
        }
        EXPECT_EQ(os.openRegistryKeyCount(), 0u);
    }
}

TEST_F(RegistryImportTest, KeyThatCannotBeOpenedFailsAtItsFirstValue) {
    struct Case {
        std::wstring deniedKey;
        std::size_t firstRowOfKey;
    };
    // The numbers are indexes into kExpected: rows 0 to 3 belong to the main key, 4 and 5 to
    // DelOpt0, and those from 6 on to DelOpt1. They must follow any change to the order of that
    // list.
    const Case cases[] = {{kMain, 0}, {kDelOpt0, 4}, {kDelOpt1, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.deniedKey.begin(), c.deniedKey.end()));
        MemoryPlatform os;
        os.denyRegistry(c.deniedKey, RegistryDenial::OpenForWriteRefused);

        const RegistryImportOutcome outcome = writeRegistryEntries(os, state);

        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.failedValueName, kExpected[c.firstRowOfKey].name);
        EXPECT_EQ(outcome.code, error::kAccessDenied);
        for (std::size_t i = 0; i < std::size(kExpected); ++i) {
            const Row& row = kExpected[i];
            const auto expected = i < c.firstRowOfKey ? stringValue(row.data) : std::nullopt;
            EXPECT_EQ(os.readRegistryValue(row.key, row.name), expected) << i + 1;
        }
    }
}

// A key whose access list grants set-value alone (as an administrator may
// grant a players' group) is enough where the keys exist.
TEST_F(RegistryImportTest, SetValueRightAloneIsEnoughWhereTheKeysExist) {
    // The keys are added beforehand so that nothing has to be created, which the right granted
    // below would not allow.
    for (const std::wstring& key : {kMain, kDelOpt0, kDelOpt1}) os.addRegistryKey(key);
    os.denyRegistry(kMain, RegistryDenial::SetValueOnly);

    EXPECT_TRUE(writeRegistryEntries(os, state).ok);
    for (const Row& row : kExpected) {
        EXPECT_EQ(os.readRegistryValue(row.key, row.name), stringValue(row.data))
            << std::string(row.name.begin(), row.name.end());
    }

    // A missing subkey still needs the right to create it.
    MemoryPlatform missing;
    missing.addRegistryKey(kMain);
    missing.addRegistryKey(kDelOpt0);
    // DelOpt1 is the one key not added, and creating it under the main key is refused.
    missing.denyRegistry(kMain, RegistryDenial::SetValueOnly);
    const RegistryImportOutcome outcome = writeRegistryEntries(missing, state);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.failedValueName, L"Path0");
    EXPECT_EQ(outcome.code, error::kAccessDenied);
    // Path1 under DelOpt0 was written, which shows that the Path0 reported above is the one under
    // DelOpt1.
    EXPECT_EQ(missing.readRegistryValue(kDelOpt0, L"Path1"), stringValue(L"D:\\SC\\characters"));
}

// Reads a .reg text back as regedit does for these lines: "[key]" then
// "name"="value" with \\ and \" unescaped.
std::vector<Row> readRegFile(const std::wstring& text) {
    std::vector<Row> rows;
    std::wstring key;
    // Has no step of its own: start is moved past each line's CRLF in the body.
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find(L"\r\n", start);
        if (end == std::wstring::npos) {
            ADD_FAILURE() << "a line without CRLF";
            break;
        }
        const std::wstring line = text.substr(start, end - start);
        start = end + 2;
        if (line.size() > 2 && line.front() == L'[' && line.back() == L']') {
            // Stays in force for the value lines that follow, until the next header. Lines that
            // are neither header nor value, such as the banner and blank lines, are skipped.
            key = line.substr(1, line.size() - 2);
        } else if (!line.empty() && line.front() == L'"') {
            // The first part collects the name and a second one the data. Scanning starts at 1 to
            // pass the opening quote.
            std::vector<std::wstring> parts(1);
            for (std::size_t i = 1; i < line.size(); ++i) {
                if (line[i] == L'\\') {
                    // Takes the character after the backslash literally, so an escaped quote is
                    // not mistaken for the end of a part.
                    parts.back() += line[++i];
                } else if (line[i] == L'"') {
                    // A bare quote followed by =" ends the name. The jump of 2 lands on the quote
                    // that opens the data, and the loop's own step passes it. The closing quote of
                    // the data matches nothing here and is dropped.
                    if (i + 2 < line.size() && line[i + 1] == L'=' && line[i + 2] == L'"') {
                        parts.emplace_back();
                        i += 2;
                    }
                } else {
                    parts.back() += line[i];
                }
            }
            // An EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a
            // value. The next line therefore still has to cope with a missing data part.
            EXPECT_EQ(parts.size(), 2u);
            rows.push_back(Row{key, parts[0], parts.size() > 1 ? parts[1] : L""});
        }
    }
    return rows;
}

// The file names the keys the program writes: in WOW6432Node where the 32-bit view is
// separate (64-bit Windows), under the plain path on 32-bit Windows.
TEST(RegistryFileTest, HoldsTheTenValuesWrittenUnderTheKeyOfThe32BitView) {
    for (bool separate : {false, true}) {
        SCOPED_TRACE(separate ? "64-bit Windows" : "32-bit Windows");
        const std::wstring text = registryFileText(GameState{L"D:\\SC\\", true}, separate);

        // rfind with position 0 tests for a prefix. The final bracket requires the first key to
        // follow the banner after exactly one blank line.
        EXPECT_EQ(text.rfind(L"Windows Registry Editor Version 5.00\r\n\r\n[", 0), 0u);
        std::vector<Row> expected;
        for (const Row& row : kExpected) {
            Row named = row;
            named.key = L"HKEY_LOCAL_MACHINE\\" + row.key;
            // Inserts right after SOFTWARE\, which is correct only while the row keys start with
            // that component.
            if (separate)
                named.key.insert(std::wstring(L"HKEY_LOCAL_MACHINE\\SOFTWARE\\").size(),
                                 L"WOW6432Node\\");
            expected.push_back(named);
        }
        const std::vector<Row> read = readRegFile(text);
        ASSERT_EQ(read.size(), expected.size());
        for (std::size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(read[i].key, expected[i].key) << i;
            EXPECT_EQ(read[i].name, expected[i].name) << i;
            EXPECT_EQ(read[i].data, expected[i].data) << i;
        }
    }
    // A quote cannot be in a Windows path, but a backslash pair must come back as two.
    EXPECT_NE(registryFileText(GameState{L"D:\\SC\\", true}, false)
                  .find(L"\"Path3\"=\"D:\\\\SC\\\\maps\\\\\\\\save\"\r\n"),
              std::wstring::npos);
}

TEST(RegistryFileTest, IsUtf16LittleEndianAfterItsByteOrderMark) {
    // The text is passed without a mark, and the function must add FF FE itself. U+661F shows the
    // byte order, coming out as 1F 66, and the CRLF stays two separate units of two bytes each.
    const std::vector<std::uint8_t> bytes = registryFileBytes(L"W\u661f\r\n");
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0xFF, 0xFE, 'W', 0, 0x1F, 0x66, '\r', 0, '\n', 0}));
}

}  // namespace
}  // namespace korvelle::switching
