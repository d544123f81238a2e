/*
 * Turns a command's report into the JSON value that says what failed, or null for a run that ended
 * Done. A failure the run recorded itself comes first; without one, the exit code alone picks the
 * kind.
 */
#include "command_line/failure_json.h"

#include "utf8/utf8.h"

namespace korvelle::command_line {
namespace {

// By the exit code alone, where the run did not name what failed.
std::string failureKind(ExitCode code) {
    switch (code) {
        case ExitCode::UsageError:
            return "arguments";
        case ExitCode::MixedOrUnknown:
            return "game-files";
        case ExitCode::NothingToRestore:
            return "backup";
        case ExitCode::RegistryPartial:
            return "registry";
        case ExitCode::StartFailed:
            return "start";
        case ExitCode::Unexpected:
            return "unexpected";
        default:
            // Takes each exit code not listed above, so one added later reads as "folder" until it
            // gets a case.
            return "folder";
    }
}

}  // namespace

nlohmann::ordered_json failureJson(const CommandReport& report) {
    if (report.exitCode == ExitCode::Done) return nullptr;
    const FailureReport failure =
        report.failure.value_or(FailureReport{failureKind(report.exitCode)});
    // Each inner list starts with a string, so the whole becomes an object, its keys kept in this
    // order. An empty file or a success code is written as null, with the key still present.
    return {{"kind", failure.kind},
            {"file", failure.file.empty() ? nlohmann::ordered_json(nullptr)
                                          : nlohmann::ordered_json(utf8::toUtf8(failure.file))},
            {"system_code", failure.systemCode == platform::error::kSuccess
                                ? nlohmann::ordered_json(nullptr)
                                : nlohmann::ordered_json(failure.systemCode)}};
}

}  // namespace korvelle::command_line
