#include "operations/window_message.h"

namespace korvelle::operations {
namespace {

using texts::TextId;

WindowMessage warningOrPlain(std::wstring text, bool plain) {
    return WindowMessage{std::move(text), plain ? Tone::Plain : Tone::Warning};
}

WindowReport convertReport(const Result& result, const texts::Texts& words) {
    WindowReport report;
    switch (result.outcome) {
        case Outcome::Declined:
        case Outcome::Elevated:
            return report;
        case Outcome::GameNotFound:
            // A backup folder was refused with its own message.
            if (!result.backupFolderChosen)
                report.message = WindowMessage{words.text(TextId::GameNotFound), Tone::Plain};
            return report;
        default:
            break;
    }
    if (result.stage != Stage::Operation) {
        report.message = warningOrPlain(words.conversionMessage(result.replace), false);
        return report;
    }
    report.message =
        warningOrPlain(words.conversionMessage(result.replace, result.backup), result.replace.ok());
    return report;
}

WindowReport restoreReport(const Result& result, const texts::Texts& words) {
    WindowReport report;
    // The restore reports before the display is refreshed.
    report.displayFirst = false;
    switch (result.outcome) {
        case Outcome::Declined:
        case Outcome::Elevated:
        case Outcome::GameNotFound:
            return report;
        default:
            break;
    }
    if (auto message = words.restoreMessage(result.restore)) {
        report.message = warningOrPlain(
            *message, result.stage == Stage::Operation &&
                          result.restore.result == switching::BackupResult::Restored);
    }
    return report;
}

}  // namespace

std::optional<WindowMessage> backupFolderRefusal(const switching::Identification& located,
                                                 const texts::Texts& words) {
    if (located.backupOf.empty()) return std::nullopt;
    // Naming the game's own folder.
    return WindowMessage{
        texts::fill(words[TextId::BackupFolderRefused], {located.gameDir, located.backupOf}),
        Tone::Warning};
}

WindowReport windowReport(Operation operation, const Result& result, const texts::Texts& words,
                          bool registryFailureShown) {
    switch (operation) {
        case Operation::Convert:
            return convertReport(result, words);
        case Operation::Restore:
            return restoreReport(result, words);
        case Operation::ImportRegistry:
            if (result.outcome != Outcome::Refused || registryFailureShown) return {};
            return WindowReport{WindowMessage{words.registryFailure(result.registry), Tone::Error}};
        case Operation::StartGame:
            if (result.outcome != Outcome::Refused) return {};
            return WindowReport{
                WindowMessage{words.gameStartFailure(result.program, result.code), Tone::Warning}};
        default:
            return {};
    }
}

}  // namespace korvelle::operations
