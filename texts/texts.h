// Words the outcomes of the game session and the window's texts in one
// language. Portable: the reason for a system error code comes from the
// formatter the program passes in (the Win32 one in the window, a fake in tests).
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "platform/error.h"
#include "switching/identification.h"
#include "switching/level_table.h"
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

    // The system's text for an error code; the number, in these words, when
    // the system has none.
    std::wstring systemError(platform::ErrorCode code) const;

private:
    const Language& language_;
    ErrorFormatter formatError_;
};

}  // namespace korvelle::texts
