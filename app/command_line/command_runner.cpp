#include "app/command_line/command_runner.h"

#include <exception>

#include "app/command_line/utf8.h"
#include "digest/md5.h"
#include "switching/backup.h"
#include "switching/conversion.h"
#include "switching/game_paths.h"
#include "switching/identification.h"
#include "switching/registry_import.h"

namespace korvelle::app::command_line {
namespace {

using switching::ReplaceFailure;
using switching::ReplaceOutcome;

std::string replaceReason(const ReplaceOutcome& outcome) {
    switch (outcome.failure) {
        case ReplaceFailure::None:
            return {};
        case ReplaceFailure::FileInUse:
            return "file-in-use";
        case ReplaceFailure::AccessDenied:
            return "access-denied";
        case ReplaceFailure::DiskFull:
            return "disk-full";
        case ReplaceFailure::PayloadMissing:
            return "payload-missing";
        case ReplaceFailure::Other:
            break;
    }
    return "write-failed";
}

// Done, refused with nothing changed, or an undo that could not finish.
void setReplaceResult(CommandReport& report, const ReplaceOutcome& outcome) {
    if (outcome.ok()) {
        report.exitCode = ExitCode::Done;
        return;
    }
    report.exitCode = outcome.rollbackIncomplete ? ExitCode::UndoIncomplete : ExitCode::Refused;
    report.reason = replaceReason(outcome);
}

class CommandRun {
public:
    CommandRun(const CommandRequest& request, CommandEnvironment& environment)
        : request_(request), env_(environment), files_(environment.platform.files) {
        report_.command = request.kind;
    }

    CommandReport run() {
        if (!findGame()) return report_;
        switch (request_.kind) {
            case CommandKind::Identify:
                identify();
                break;
            case CommandKind::To:
                convert();
                break;
            case CommandKind::Restore:
                restore();
                break;
            case CommandKind::ImportRegistry:
                importRegistry();
                break;
        }
        return report_;
    }

private:
    // As at start-up, or the folder given; the folder is put right before anything reads it.
    bool findGame() {
        if (request_.gameDir) {
            state_.GameDir = *request_.gameDir;
        } else {
            switching::FindGameDir(state_, files_, env_.platform.registry);
        }
        switching::recoverGameFolder(files_, state_);
        identifyInstalled();
        if (state_.GameFound) return true;
        report_.exitCode = ExitCode::GameNotFound;
        report_.reason = "game-not-found";
        report_.message = env_.texts.gameNotFound;
        report_.message += L'\n';
        report_.message += fillText(env_.texts.noStarCraftIn, {state_.GameDir});
        return false;
    }

    // Refreshes the folder, the level and the per-file facts from the disk.
    void identifyInstalled() {
        switching::vList(state_, files_, env_.catalogue);
        report_.folder = state_.GameDir;
        report_.gameFound = state_.GameFound;
        report_.level.reset();
        report_.files.clear();
        if (!state_.GameFound) return;

        const std::wstring exeName(switching::game_paths::kGameExe);
        digest::TDigest fileDigest{};
        digest::FileDigest(files_, state_.GameDir + exeName, fileDigest);
        FileReport exe{exeName};
        exe.md5 = digest::DigestHex(fileDigest);
        for (const switching::VersionEntry& entry : env_.catalogue) {
            if (entry.digest == *exe.md5) exe.levels.emplace_back(entry.label);
        }
        if (!exe.levels.empty()) {
            exe.level = exe.levels.front();
            report_.level = exe.levels.front();
        }
        report_.files.push_back(std::move(exe));
    }

    void identify() {
        report_.message =
            fillText(env_.texts.levelLine,
                     {report_.level ? *report_.level : std::wstring(env_.texts.unknownLevelName)});
        if (!report_.level) {
            report_.exitCode = ExitCode::MixedOrUnknown;
            report_.reason = "unknown-executable";
        }
    }

    void convert() {
        // The first-time backup, as the window takes it at start-up.
        switching::BackGame(files_, state_, true);
        const ReplaceOutcome outcome = switching::convertToVersion(files_, env_.platform.payloads,
                                                                   state_, request_.levelIndex);
        setReplaceResult(report_, outcome);
        report_.message = switching::conversionMessage(outcome);
        identifyInstalled();
    }

    void restore() {
        const switching::BackupOutcome outcome = switching::BackGame(files_, state_, false);
        if (auto message = switching::restoreMessage(outcome)) {
            report_.message = *message;
            setReplaceResult(report_, outcome.replace);
        } else {
            report_.exitCode = ExitCode::NothingToRestore;
            report_.reason = "no-backup";
            report_.message = env_.texts.nothingToRestore;
        }
        identifyInstalled();
    }

    void importRegistry() {
        const switching::RegistryImportOutcome outcome =
            switching::refReg(env_.platform.registry, state_);
        if (outcome.ok) {
            report_.message = env_.texts.registryWritten;
            return;
        }
        report_.exitCode = ExitCode::RegistryPartial;
        report_.reason =
            outcome.code == platform::error::kAccessDenied ? "access-denied" : "write-failed";
        report_.message = fillText(env_.texts.registryFailed,
                                   {switching::registryFailureText(outcome),
                                    env_.errorText ? env_.errorText(outcome.code) : L""});
    }

    const CommandRequest& request_;
    CommandEnvironment& env_;
    platform::FileSystem& files_;
    switching::GameState state_;
    CommandReport report_;
};

}  // namespace

CommandReport runCommand(const CommandRequest& request, CommandEnvironment& environment) {
    try {
        return CommandRun(request, environment).run();
    } catch (const std::exception& e) {
        CommandReport report;
        report.command = request.kind;
        report.exitCode = ExitCode::Unexpected;
        report.reason = "exception";
        report.message = fillText(environment.texts.unexpectedError, {fromUtf8(e.what())});
        return report;
    } catch (...) {
        CommandReport report;
        report.command = request.kind;
        report.exitCode = ExitCode::Unexpected;
        report.reason = "exception";
        report.message = fillText(environment.texts.unexpectedError, {L"?"});
        return report;
    }
}

}  // namespace korvelle::app::command_line
