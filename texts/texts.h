// Words the outcomes of the game session and the window's texts in one
// language. Portable: the reason for a system error code comes from the
// formatter the program passes in (the Win32 one in the window, a fake in tests).
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "platform/error.h"
#include "switching/backup.h"
#include "switching/backup_before_conversion.h"
#include "switching/file_replacement.h"
#include "switching/identification.h"
#include "switching/level_table.h"
#include "switching/registry_import.h"
#include "texts/language.h"
#include "texts/said.h"

namespace korvelle::texts {

// The system's own text for an error code.
using ErrorFormatter = std::function<std::wstring(platform::ErrorCode)>;

// What the window shows after an identification.
struct IdentificationTexts {
    std::wstring directoryText;
    // nullopt: leave the hint as it was.
    std::optional<std::wstring> directoryHint;
    std::wstring versionText;
    // The version display's hint: what the files that do not match are, one a
    // line; empty when there is nothing to say.
    std::wstring versionHint;
};

// Puts the arguments in place of {0}, {1}, ... in pattern.
std::wstring fill(std::wstring_view pattern, std::initializer_list<std::wstring_view> arguments);

class Texts {
public:
    Texts(const Language& language, ErrorFormatter formatError);

    std::wstring_view operator[](TextId id) const {
        return language_[static_cast<std::size_t>(id)];
    }
    std::wstring text(TextId id) const { return std::wstring((*this)[id]); }

    // The words of what to say: each value in its place, an error code in the
    // formatter's words, a message's lines joined by "\n".
    std::wstring render(const Message& message) const;
    std::wstring render(const Said& said) const;
    std::wstring render(const Value& value) const;

    std::wstring windowCaption(bool sampleBuild) const;
    // "转换为 <the level's button name>".
    std::wstring conversionButton(const switching::Level& level) const;
    // The address as people write it, without the scheme, then the site's name.
    std::wstring siteLink(std::wstring_view address) const;

    IdentificationTexts identification(const switching::Identification& facts) const;
    // What one installed file is: the levels it belongs to, "缺失", "未知", "无法读取".
    std::wstring fileFinding(const switching::GameFileFacts& file) const;

    // The words of texts/say.h's messages, for callers that want them at once.
    // After a conversion attempt.
    std::wstring conversionMessage(const switching::ReplaceOutcome& outcome) const;
    // The same, with a line saying so when it went ahead without a backup.
    std::wstring conversionMessage(const switching::ReplaceOutcome& outcome,
                                   const switching::BackupCheck& backup) const;
    // After a restore request, if there is anything to say.
    std::optional<std::wstring> restoreMessage(const switching::BackupOutcome& outcome) const;
    // Why a replacement did not happen and what the user can do; empty when it
    // succeeded. Shared by the conversion and the restore messages.
    std::wstring replaceFailureReason(const switching::ReplaceOutcome& outcome) const;
    std::wstring registryFailure(const switching::RegistryImportOutcome& outcome) const;
    // Before converting without a backup, naming why it could not be taken.
    std::wstring conversionWithoutBackupQuestion(const switching::BackupCheck& check) const;
    // Why the game's executable (a full path) could not be started.
    std::wstring gameStartFailure(std::wstring_view program, platform::ErrorCode code) const;
    // Whether to retry as administrator, naming the game folder; registry:
    // for "导入注册表", else for the game files.
    std::wstring elevationQuestion(bool registry, const std::wstring& gameDir) const;
    // The retry as administrator could not be started.
    std::wstring elevationNotStarted(platform::ErrorCode code) const;
    // The elevated run ended without a message in its result file.
    std::wstring elevatedNoResult(std::uint32_t exitCode) const;
    // The system's text for an error code; the number, in these words, when
    // the system has none.
    std::wstring systemError(platform::ErrorCode code) const;

private:
    const Language& language_;
    ErrorFormatter formatError_;
};

}  // namespace korvelle::texts
