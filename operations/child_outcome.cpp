#include "operations/child_outcome.h"

#include <nlohmann/json.hpp>

#include <type_traits>

#include "utf8/utf8.h"

namespace korvelle::operations {
namespace {

using nlohmann::json;
using switching::BackupOutcome;
using switching::ReplaceOutcome;

template <typename Enum>
int number(Enum value) {
    return static_cast<int>(value);
}

json replaceData(const ReplaceOutcome& outcome) {
    return {{"failure", number(outcome.failure)},
            {"file", utf8::toUtf8(outcome.fileName)},
            {"code", outcome.code},
            {"rollback_incomplete", outcome.rollbackIncomplete},
            {"replaced", outcome.replaced},
            {"file_size", outcome.fileSize}};
}

json backupData(const BackupOutcome& outcome) {
    json leftAsTheyAre = json::array();
    for (const std::wstring& name : outcome.leftAsTheyAre)
        leftAsTheyAre.push_back(utf8::toUtf8(name));
    return {{"result", number(outcome.result)},
            {"replace", replaceData(outcome.replace)},
            {"left_as_they_are", leftAsTheyAre}};
}

// Reading: a key of the wrong kind or out of range is a fault of the data.
struct Unreadable {};

const json& member(const json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end()) throw Unreadable{};
    return *found;
}

template <typename Enum>
Enum enumerator(const json& object, const char* key, Enum last) {
    const json& value = member(object, key);
    if (!value.is_number_integer()) throw Unreadable{};
    const auto n = value.get<long long>();
    if (n < 0 || n > static_cast<long long>(last)) throw Unreadable{};
    return static_cast<Enum>(n);
}

bool flag(const json& object, const char* key) {
    const json& value = member(object, key);
    if (!value.is_boolean()) throw Unreadable{};
    return value.get<bool>();
}

template <typename Number>
Number unsignedNumber(const json& object, const char* key) {
    const json& value = member(object, key);
    if (!value.is_number_unsigned()) throw Unreadable{};
    return value.get<Number>();
}

std::wstring text(const json& object, const char* key) {
    const json& value = member(object, key);
    if (!value.is_string()) throw Unreadable{};
    return utf8::fromUtf8(value.get<std::string>());
}

ReplaceOutcome readReplace(const json& object) {
    ReplaceOutcome outcome;
    outcome.failure = enumerator(object, "failure", switching::ReplaceFailure::Other);
    outcome.fileName = text(object, "file");
    outcome.code = unsignedNumber<platform::ErrorCode>(object, "code");
    outcome.rollbackIncomplete = flag(object, "rollback_incomplete");
    outcome.replaced = flag(object, "replaced");
    outcome.fileSize = unsignedNumber<std::uint64_t>(object, "file_size");
    return outcome;
}

BackupOutcome readBackup(const json& object) {
    BackupOutcome outcome;
    outcome.result = enumerator(object, "result", switching::BackupResult::NoBackupToRestore);
    outcome.replace = readReplace(member(object, "replace"));
    const json& names = member(object, "left_as_they_are");
    if (!names.is_array()) throw Unreadable{};
    for (const json& name : names) {
        if (!name.is_string()) throw Unreadable{};
        outcome.leftAsTheyAre.push_back(utf8::fromUtf8(name.get<std::string>()));
    }
    return outcome;
}

json reasonData(const std::optional<Reason>& reason) {
    if (!reason) return nullptr;
    return std::string(reasonCode(*reason));
}

// Only what the window's words for a refusal as the folder was opened need.
json folderData(const switching::StartOutcome& opened) {
    const switching::Identification& facts = opened.identification;
    return {{"dir", utf8::toUtf8(facts.gameDir)},
            {"backup_of", utf8::toUtf8(facts.backupOf)},
            {"unfinished_copy_of", utf8::toUtf8(facts.unfinishedCopyOf)},
            {"linked_temporary", utf8::toUtf8(opened.recovery.linkedTemporary)}};
}

switching::StartOutcome readFolder(const json& object) {
    switching::StartOutcome opened;
    switching::Identification& facts = opened.identification;
    facts.gameDir = text(object, "dir");
    facts.backupOf = text(object, "backup_of");
    facts.unfinishedCopyOf = text(object, "unfinished_copy_of");
    opened.recovery.linkedTemporary = text(object, "linked_temporary");
    return opened;
}

std::string dumped(const json& object) {
    return object.dump(-1, ' ', true, json::error_handler_t::replace);
}

}  // namespace

std::string childOutcomeData(const Result& result) {
    return dumped({
        {"exit_code", number(result.exitCode)},
        {"reason", reasonData(result.reason)},
        {"outcome", number(result.outcome)},
        {"stage", number(result.stage)},
        {"replace", replaceData(result.replace)},
        {"backup",
         {{"status", number(result.backup.status)},
          {"attempt", backupData(result.backup.attempt)}}},
        {"restore", backupData(result.restore)},
        {"registry",
         {{"ok", result.registry.ok},
          {"value", utf8::toUtf8(result.registry.failedValueName)},
          {"code", result.registry.code}}},
    });
}

std::string childOutcomeData(ExitCode exitCode, std::optional<Reason> reason,
                             const std::optional<switching::StartOutcome>& opened) {
    json data{{"exit_code", number(exitCode)}, {"reason", reasonData(reason)}};
    if (opened) data["folder"] = folderData(*opened);
    return dumped(data);
}

Result readChildOutcome(std::string_view data, std::uint32_t exitCode) {
    Result result;
    result.child = ChildRun{exitCode, false};
    result.exitCode = static_cast<ExitCode>(exitCode);
    result.outcome = exitCode == 0 ? Outcome::Done : Outcome::Refused;
    const json object = json::parse(data.begin(), data.end(), nullptr, false);
    if (!object.is_object()) return result;
    if (const auto reason = object.find("reason"); reason != object.end() && reason->is_string())
        result.reason = reasonFromCode(reason->get<std::string>());
    if (!object.contains("outcome")) {
        if (const auto folder = object.find("folder"); folder != object.end()) {
            try {
                result.opened = readFolder(*folder);
            } catch (const Unreadable&) {
            }
        }
        return result;
    }
    try {
        Result reported = result;
        reported.outcome = enumerator(object, "outcome", Outcome::NothingToRestore);
        reported.stage = enumerator(object, "stage", Stage::Operation);
        reported.exitCode = enumerator(object, "exit_code", ExitCode::StartFailed);
        reported.replace = readReplace(member(object, "replace"));
        const json& backup = member(object, "backup");
        reported.backup.status =
            enumerator(backup, "status", switching::BackupBeforeConversion::Remastered);
        reported.backup.attempt = readBackup(member(backup, "attempt"));
        reported.restore = readBackup(member(object, "restore"));
        const json& registry = member(object, "registry");
        reported.registry.ok = flag(registry, "ok");
        reported.registry.failedValueName = text(registry, "value");
        reported.registry.code = unsignedNumber<platform::ErrorCode>(registry, "code");
        reported.child->reported = true;
        return reported;
    } catch (const Unreadable&) {
        return result;
    }
}

}  // namespace korvelle::operations
