// The JSON's contract in one list (command_line/json_contract.txt): the keys
// of every command form's object, the reasons the sources give, and README's
// tables, each compared with it, so that none of them drifts from the others.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "command_line/command_arguments.h"
#include "command_line/command_report.h"
#include "command_line/command_runner.h"
#include "command_line/level_spellings.h"
#include "operations/reason.h"
#include "platform/memory/memory_platform.h"
#include "tests/support/game_folder.h"
#include "tests/support/numbered_wording.h"

namespace korvelle::command_line {
namespace {

using platform::memory::MemoryPlatform;
using switching::testing::addPayloads;
using switching::testing::installAtLevel;
using switching::testing::installOriginals;
using switching::testing::kGameDir;
using test_wording::words;

// Holds one list of names against everything that has to agree with it. contract() reads the list
// once from the source tree; the tests then compare it with README's tables, the table of reasons,
// the text of the sources and the objects that real runs give against an in-memory platform. Most
// comparisons go both ways, so a name missing from the list fails as well as one that nothing
// uses. The files are read when the test runs, from the folder fixed in KORVELLE_SOURCE_DIR at
// build time.
std::string sourceFile(const std::string& relative) {
    std::ifstream in(std::string(KORVELLE_SOURCE_DIR) + "/" + relative, std::ios::binary);
    EXPECT_TRUE(in) << relative;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The keys are vectors because their order is part of the contract; for reasons and kinds only
// membership counts, so they are sets.
struct Contract {
    std::vector<std::string> keys, logKeys, versionKeys;
    std::set<std::string> reasons, backupReasons, failureKinds;
};

const Contract& contract() {
    // Read on the first call and shared by the tests after it. A bad line is therefore reported in
    // whichever test asks first.
    static const Contract list = [] {
        Contract c;
        std::istringstream lines(sourceFile("command_line/json_contract.txt"));
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string kind, name, rest;
            // A blank line yields no word and is skipped like one whose first word starts with
            // '#'.
            if (!(words >> kind) || kind[0] == '#') continue;
            EXPECT_TRUE(words >> name) << line;
            // A line is a kind and one name; a third word is an error, so no remark can follow on
            // the same line.
            EXPECT_FALSE(words >> rest) << line;
            if (kind == "key") {
                c.keys.push_back(name);
            } else if (kind == "log-key") {
                c.logKeys.push_back(name);
            } else if (kind == "version-key") {
                c.versionKeys.push_back(name);
            } else if (kind == "reason") {
                // insert gives false in second when the name is there already, so a reason listed
                // twice is reported and not merged unseen.
                EXPECT_TRUE(c.reasons.insert(name).second) << "twice: " << name;
            } else if (kind == "backup-reason") {
                c.backupReasons.insert(name);
            } else if (kind == "failure-kind") {
                c.failureKinds.insert(name);
            } else {
                // A misspelt kind must fail here, or its name would silently drop out of the
                // comparisons.
                ADD_FAILURE() << "unknown line: " << line;
            }
        }
        return c;
    }();
    return list;
}

// Needs ordered_json, which keeps the keys as written in the text; plain json sorts them and would
// hide a wrong order.
std::vector<std::string> keysOf(const nlohmann::ordered_json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items()) keys.push_back(item.key());
    return keys;
}

// The rows of README's table whose header row starts with `header`: its cells, trimmed.
std::vector<std::vector<std::string>> readmeTable(const std::string& header) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(sourceFile("README.md"));
    bool inside = false;
    for (std::string line; std::getline(lines, line);) {
        if (!inside) {
            // The header row only switches reading on and is not among the rows returned.
            inside = line.rfind(header, 0) == 0;
            continue;
        }
        if (line.rfind("|---", 0) == 0) continue;
        // The first line that is not a table row ends the table, so later tables in README are not
        // mixed in.
        if (line.empty() || line[0] != '|') break;
        std::vector<std::string> cells;
        // The leading bar is dropped first, or each row would begin with an empty cell: "| a | b
        // |" gives "a" and "b". The closing bar adds no cell, as nothing follows it.
        std::istringstream parts(line.substr(1));
        for (std::string cell; std::getline(parts, cell, '|');) {
            const auto first = cell.find_first_not_of(' ');
            const auto last = cell.find_last_not_of(' ');
            // A cell of nothing but spaces has no first character to cut from and becomes an empty
            // string.
            cells.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
        }
        rows.push_back(cells);
    }
    EXPECT_FALSE(rows.empty()) << "no table " << header;
    return rows;
}

// The `names` in backquotes of a cell that look like a reason or a key.
std::set<std::string> quotedNames(const std::string& cell) {
    // Names have to start with a lower-case letter, so options such as `--into` and levels such as
    // `1.14` in the same cell are passed over.
    static const std::regex name("`([a-z][a-z0-9_-]*)`");
    std::set<std::string> names;
    for (std::sregex_iterator it(cell.begin(), cell.end(), name), end; it != end; ++it)
        names.insert((*it)[1]);
    return names;
}

TEST(JsonContractTest, ReadmesTablesNameTheListedKeysAndReasons) {
    const Contract& c = contract();
    std::set<std::string> keys(c.keys.begin(), c.keys.end());
    // README describes the log line's extra keys in the same table, so both lists together must
    // match it; the version's keys are not part of it.
    keys.insert(c.logKeys.begin(), c.logKeys.end());
    std::set<std::string> documentedKeys;
    std::set<std::string> documentedBackupReasons;
    std::set<std::string> documentedFailureKinds;
    // The names of an object's row in its first parentheses.
    const auto inParentheses = [](const std::string& cell) {
        // From the first "(`" up to the next ")": "one of (`a`, `b`), or `c`" gives a and b only.
        // Without such a parenthesis find gives npos and substr throws, which fails the test.
        const std::string from = cell.substr(cell.find("(`"));
        return quotedNames(from.substr(0, from.find(')')));
    };
    for (const auto& row : readmeTable("| key | value |")) {
        ASSERT_GE(row.size(), 2u);
        const std::set<std::string> names = quotedNames(row[0]);
        documentedKeys.insert(names.begin(), names.end());
        if (row[0] == "`backup`") documentedBackupReasons = inParentheses(row[1]);
        if (row[0] == "`failure`") documentedFailureKinds = inParentheses(row[1]);
    }
    EXPECT_EQ(documentedKeys, keys);
    EXPECT_EQ(documentedBackupReasons, c.backupReasons);
    EXPECT_EQ(documentedFailureKinds, c.failureKinds);

    std::set<std::string> documentedReasons;
    for (const auto& row : readmeTable("| reason | exit code | when |")) {
        const std::set<std::string> names = quotedNames(row.at(0));
        // The first cell must hold exactly one reason; the line below relies on it when it takes
        // the first name of the set.
        ASSERT_EQ(names.size(), 1u) << row.at(0);
        EXPECT_TRUE(documentedReasons.insert(*names.begin()).second) << "twice: " << row.at(0);
    }
    EXPECT_EQ(documentedReasons, c.reasons);
}

// The reasons' table gives exactly the listed reasons, and reads each back.
TEST(JsonContractTest, TheReasonsTableGivesExactlyTheListedReasons) {
    const Contract& c = contract();
    std::set<std::string> given;
    for (std::size_t i = 0; i < operations::kReasonCount; ++i) {
        // Counts through the enum by number, which needs the reasons to run from 0 to kReasonCount
        // - 1 without gaps.
        const auto reason = static_cast<operations::Reason>(i);
        const std::string found(operations::reasonCode(reason));
        // A reason may stand in either list: those for the run as a whole and those for the backup
        // come from the same table.
        EXPECT_TRUE(c.reasons.count(found) || c.backupReasons.count(found))
            << "the table gives \"" << found << "\", which json_contract.txt does not list";
        // Two reasons with the same code would fail here, since a code can be read back as only
        // one of them.
        EXPECT_EQ(operations::reasonFromCode(found), reason) << found;
        given.insert(found);
    }
    // The other direction: a listed name that no reason gives is out of date.
    for (const std::string& reason : c.reasons)
        EXPECT_TRUE(given.count(reason)) << reason << " is listed but no reason has it";
    for (const std::string& reason : c.backupReasons)
        EXPECT_TRUE(given.count(reason)) << reason << " is listed but no reason has it";
    // Unknown and empty codes give no value, not some default reason.
    EXPECT_EQ(operations::reasonFromCode("no-such-reason"), std::nullopt);
    EXPECT_EQ(operations::reasonFromCode(""), std::nullopt);
}

// A reason's code is spelt in the table only: the sources that give reasons
// name them as values, and hold no other lower-case codes than the failure's
// kinds, which are given by them and the report.
TEST(JsonContractTest, TheSourcesSpellNoReasonCodeAndGiveTheListedFailureKinds) {
    const Contract& c = contract();
    std::set<std::string> given;
    // Matches a quoted string made only of lower-case words and digits joined by hyphens, such as
    // "game-files". Paths in #include lines and keys with an underscore do not match, as '/', '.'
    // and '_' are not allowed.
    static const std::regex code("\"([a-z][a-z0-9]*(-[a-z0-9]+)*)\"");
    for (const char* file : {"operations/reasons.cpp", "operations/preamble.cpp",
                             "operations/operations.cpp", "operations/look.cpp",
                             "operations/second_installation.cpp", "operations/registry_export.cpp",
                             "command_line/command_runner.cpp", "app/command_line_entry.cpp"}) {
        const std::string text = sourceFile(file);
        for (std::sregex_iterator it(text.begin(), text.end(), code), end; it != end; ++it) {
            const std::string found = (*it)[1];
            // Any such string in these files counts as a code, so even an unrelated lower-case
            // word in quotes fails here unless it is a listed kind.
            EXPECT_TRUE(c.failureKinds.count(found))
                << file << " spells \"" << found << "\", which is no failure kind";
            given.insert(found);
        }
    }
    // The parser spells its commands' codes, no reason's.
    const std::string parser = sourceFile("command_line/command_arguments.cpp");
    for (std::sregex_iterator it(parser.begin(), parser.end(), code), end; it != end; ++it)
        EXPECT_FALSE(operations::reasonFromCode((*it)[1].str()).has_value()) << (*it)[1];
    const std::string report = sourceFile("command_line/failure_json.cpp");
    // A kind may be spelt in one of the sources above or only in failure_json.cpp; the quotes
    // around it keep a longer name from counting as a match.
    for (const std::string& kind : c.failureKinds)
        EXPECT_TRUE(given.count(kind) || report.find('"' + kind + '"') != std::string::npos)
            << kind << " is listed but no source gives it";
}

// A command line as the user would give it, with the platform it is run on; the name only labels a
// failure.
struct Form {
    const char* name;
    std::vector<std::string> arguments;
    std::function<void(MemoryPlatform&)> setUp;
};

std::wstring fullFromWork(const std::wstring& path) {
    return path.size() > 1 && path[1] == L':' ? path : L"C:\\Work\\" + path;
}

// Each command form's object, done and refused, holds every key, in the listed order.
TEST(JsonContractTest, EveryCommandFormsObjectHoldsEveryListedKey) {
    const Contract& c = contract();
    const auto levels = levelSpellings();
    const std::string game = "--game=C:\\Games\\StarCraft";
    const auto originals = [](MemoryPlatform& os) { installOriginals(os); };
    // The payloads are still added for these forms, but there is no game, so the runs end in a
    // refusal.
    const auto nothing = [](MemoryPlatform&) {};
    const Form forms[] = {
        {"identify", {game, "--identify"}, originals},
        {"identify_not_found", {game, "--identify"}, nothing},
        {"to", {game, "--to", "1.14", "--start"}, originals},
        {"to_dry_run", {game, "--to", "1.14", "--dry-run"}, originals},
        {"to_refused", {game, "--to", "1.14"}, nothing},
        {"into", {game, "--to", "1.14", "--into", "D:\\SC"}, originals},
        {"into_dry_run", {game, "--to", "1.14", "--into", "D:\\SC", "--dry-run"}, originals},
        {"restore", {game, "--restore"}, [](MemoryPlatform& os) { installAtLevel(os, 7); }},
        {"restore_dry_run", {game, "--restore", "--dry-run"}, originals},
        {"import_registry", {game, "--import-registry"}, originals},
        {"export_registry", {game, "--export-registry", "C:\\sc.reg"}, originals},
        {"start", {game, "--start"}, originals},
        {"usage_error", {"--to", "9.9"}, nothing},
        {"no_command", {}, nothing},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        MemoryPlatform os;
        addPayloads(os);
        form.setUp(os);
        // The arguments go through the real parser, so the forms cover both ways to a report: a
        // usage error, which never reaches the platform, and a command that is run.
        const ParsedArguments parsed = parseArguments(form.arguments, levels, fullFromWork);
        CommandReport report;
        if (const auto* error = std::get_if<UsageError>(&parsed)) {
            report = usageReport(*error, levels);
        } else {
            ASSERT_TRUE(std::holds_alternative<CommandRequest>(parsed));
            const CommandEnvironment environment{os.platform(),
                                                 switching::testing::payloadCatalogue()};
            report = runCommand(std::get<CommandRequest>(parsed), environment);
        }
        const std::string json = toJson(report, words());
        // Comparing vectors checks at once that no key is missing, none is extra and the order is
        // the listed one.
        EXPECT_EQ(keysOf(nlohmann::ordered_json::parse(json)), c.keys) << json;

        // The log line is the same object with the log's own keys in front, so the expected order
        // is logKeys and then keys.
        std::vector<std::string> logged = c.logKeys;
        logged.insert(logged.end(), c.keys.begin(), c.keys.end());
        const std::string line = toLogLine(json, LogStamp{L"2027-01-04T00:00:00Z", L"PC", L"u"});
        EXPECT_EQ(keysOf(nlohmann::ordered_json::parse(line)), logged);
    }
    // Both builds must give the same keys; only the name and the sample flag differ.
    for (bool sample : {false, true}) {
        const auto version = nlohmann::ordered_json::parse(versionJson(sample));
        EXPECT_EQ(keysOf(version), c.versionKeys);
        EXPECT_EQ(version["version"], versionName(sample));
        EXPECT_EQ(version["sample"], sample);
    }
}

// Where no folder was looked at, there is no edition to name.
TEST(JsonContractTest, NoFolderLookedAtHasNoEdition) {
    const auto levels = levelSpellings();
    const auto parsed =
        parseArguments(std::vector<std::string>{"--identify", "--restore"}, levels, fullFromWork);
    ASSERT_TRUE(std::holds_alternative<UsageError>(parsed));
    const auto json =
        nlohmann::json::parse(toJson(usageReport(std::get<UsageError>(parsed), levels), words()));
    EXPECT_TRUE(json["edition"].is_null()) << json;
    EXPECT_TRUE(json["folder"].is_null()) << json;
    // Null here, not an empty list: an empty list would say that a copy was looked into and had
    // nothing to link.
    EXPECT_TRUE(json["would_link"].is_null()) << json;
    EXPECT_TRUE(json["left_out"].is_null()) << json;
}

}  // namespace
}  // namespace korvelle::command_line
