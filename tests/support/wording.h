// The texts library in Simplified Chinese with a fake error formatter, and the
// wording calls under the names the switching tests use.
#pragma once

#include <optional>
#include <string>

#include "switching/backup.h"
#include "switching/file_replacement.h"
#include "switching/registry_import.h"
#include "texts/say.h"
#include "texts/texts.h"

namespace korvelle::test_wording {

// Stands in for the system's text: recognisable, and ending in a full stop as
// the system's sentences do.
inline std::wstring fakeSystemText(platform::ErrorCode code) {
    return L"<系统说明 " + std::to_wstring(code) + L">。";
}

inline const texts::Texts& wording() {
    static const texts::Texts instance(texts::simplifiedChinese(), &fakeSystemText);
    return instance;
}

}  // namespace korvelle::test_wording

namespace korvelle::switching {

inline std::wstring conversionMessage(const ReplaceOutcome& outcome) {
    return ::korvelle::test_wording::wording().render(texts::say::conversion(outcome));
}
inline std::optional<std::wstring> restoreMessage(const BackupOutcome& outcome) {
    const texts::Message message = texts::say::restore(outcome);
    if (message.empty()) return std::nullopt;
    return ::korvelle::test_wording::wording().render(message);
}
inline std::wstring registryFailureText(const RegistryImportOutcome& outcome) {
    return ::korvelle::test_wording::wording().render(texts::say::registryFailure(outcome));
}
inline texts::IdentificationTexts shown(const Identification& facts) {
    return ::korvelle::test_wording::wording().identification(facts);
}
inline std::optional<texts::IdentificationTexts> shown(const std::optional<Identification>& facts) {
    if (!facts) return std::nullopt;
    return shown(*facts);
}
using texts::IdentificationTexts;

}  // namespace korvelle::switching
