/*
 * Turns text names, and the facts the rest of the program gathers, into words of one language.
 * Patterns come from the Language table by TextId, and substituted fills their placeholders, both
 * for fill with plain strings and for render with typed values. A Message renders line by line, a
 * line value by value, and a value may itself be a line or a list, so the render overloads call
 * each other until only plain text is left. identification picks the window's texts by the state
 * of the folder and adds a hint for files that do not match. Methods change no member, so calls
 * need no order.
 */
#include "texts/texts.h"

#include <cwchar>
#include <utility>
#include <variant>

#include "texts/say.h"

namespace korvelle::texts {

namespace {

// The system's sentence goes inside a pattern's own, without its full stop.
std::wstring withoutFullStop(std::wstring reason) {
    // Mixed endings go too: "x. 。" becomes "x". Another character at the end, such as a line
    // break, stops the loop and keeps the full stop before it.
    while (!reason.empty() &&
           (reason.back() == L'。' || reason.back() == L'.' || reason.back() == L' '))
        reason.pop_back();
    return reason;
}

// The pattern with each "{n}" below count replaced by what append adds; one
// at or past count is left out.
template <typename Append>
std::wstring substituted(std::wstring_view pattern, std::size_t count, Append append) {
    std::wstring words;
    words.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Only one digit between braces counts, so "{10}" and a lone "{" are copied as they stand.
        // The length test comes before the reads at i + 1 and i + 2, which keeps them inside the
        // pattern.
        if (pattern[i] == L'{' && i + 2 < pattern.size() && pattern[i + 2] == L'}' &&
            pattern[i + 1] >= L'0' && pattern[i + 1] <= L'9') {
            const auto index = static_cast<std::size_t>(pattern[i + 1] - L'0');
            // What append adds is never scanned again, so a file name that contains "{1}" appears
            // unchanged. With one argument "a", the pattern "{0}：{1}" gives "a：".
            if (index < count) append(words, index);
            i += 2;
            continue;
        }
        words += pattern[i];
    }
    return words;
}

}  // namespace

std::wstring fill(std::wstring_view pattern, std::initializer_list<std::wstring_view> arguments) {
    return substituted(pattern, arguments.size(), [&](std::wstring& words, std::size_t index) {
        // No range check is needed here: substituted calls this only for an index below
        // arguments.size().
        words += *(arguments.begin() + index);
    });
}

// Keeps a reference to the language, which must outlive this object, but owns its formatter. An
// empty formatter is allowed; systemError then words each code by its number.
Texts::Texts(const Language& language, ErrorFormatter formatError)
    : language_(language), formatError_(std::move(formatError)) {}

std::wstring Texts::windowCaption(bool sampleBuild) const {
    std::wstring caption = text(TextId::WindowCaption);
    if (sampleBuild) caption += (*this)[TextId::SampleBuildMark];
    return caption;
}

std::wstring Texts::conversionButton(const switching::Level& level) const {
    return fill((*this)[TextId::ConvertToButton], {level.buttonName});
}

std::wstring Texts::siteLink(std::wstring_view address) const {
    for (std::wstring_view scheme :
         {std::wstring_view(L"http://"), std::wstring_view(L"https://")}) {
        // substr cuts at the end of a short address instead of throwing. The comparison is
        // case-sensitive, and the break lets at most one scheme be removed.
        if (address.substr(0, scheme.size()) == scheme) {
            address.remove_prefix(scheme.size());
            break;
        }
    }
    return fill((*this)[TextId::SiteLink], {address});
}

IdentificationTexts Texts::identification(const switching::Identification& facts) const {
    IdentificationTexts texts;
    // The special folders are tested before gameFound, so each is named as what it is and not as a
    // missing game. If several apply, the first test wins: Remastered, then an unfinished copy,
    // then a backup folder.
    if (facts.edition == switching::Edition::Remastered) {
        texts.directoryText = facts.gameDir;
        texts.directoryHint = facts.gameDir;
        texts.versionText = render(say::versionText(facts));
        texts.versionHint = text(TextId::RemasteredHint);
        return texts;
    }
    if (!facts.unfinishedCopyOf.empty()) {
        texts.directoryText = facts.gameDir;
        texts.directoryHint = facts.gameDir;
        texts.versionText = render(say::versionText(facts));
        texts.versionHint = fill((*this)[TextId::UnfinishedCopyHint], {facts.unfinishedCopyOf});
        return texts;
    }
    if (!facts.backupOf.empty()) {
        texts.directoryText = facts.gameDir;
        texts.directoryHint = facts.gameDir;
        texts.versionText = render(say::versionText(facts));
        texts.versionHint = fill((*this)[TextId::BackupFolderHint], {facts.backupOf});
        return texts;
    }
    if (!facts.gameFound) {
        // directoryHint stays nullopt, which leaves the old hint in place; versionText and
        // versionHint stay empty.
        texts.directoryText = text(TextId::GameNotFoundDirectory);
        return texts;
    }
    texts.directoryText = facts.gameDir;
    texts.directoryHint = facts.gameDir;
    texts.versionText = render(say::versionText(facts));
    // Until every file has been checked the findings are incomplete, so the version is shown
    // without a hint.
    if (!facts.allFilesChecked) return texts;

    using switching::FileCheck;
    const int notMatching = facts.filesNotMatching();
    if (notMatching == 0) return texts;
    if (!facts.levelIndex) {
        // With no level named, the hint says what the files are only when
        // that tells more than "未知" does.
        bool telling = false;
        // Missing files alone do not count as telling: with no level named, files that are all
        // missing or of no level give no hint.
        for (const switching::GameFileFacts& file : facts.files)
            telling = telling || !file.levels.empty() || file.check == FileCheck::Unreadable ||
                      file.check == FileCheck::TooLarge;
        if (!telling) return texts;
    }
    for (const switching::GameFileFacts& file : facts.files) {
        if (file.check == FileCheck::Matches) continue;
        if (!texts.versionHint.empty()) texts.versionHint += L"\r\n";
        texts.versionHint += fill((*this)[TextId::FileHintLine], {file.name, fileFinding(file)});
    }
    return texts;
}

std::wstring Texts::fileFinding(const switching::GameFileFacts& file) const {
    using switching::FileCheck;
    // A finding other than Matches or Differs is an answer by itself. Those two go on to the
    // labels, because a file that differs from the named level may belong to others: labels "A"
    // and "B" give "A、B" with the Traditional Chinese separator.
    switch (file.check) {
        case FileCheck::Missing:
            return text(TextId::FileMissing);
        case FileCheck::Unreadable:
            return text(TextId::FileUnreadable);
        case FileCheck::TooLarge:
            return text(TextId::FileTooLarge);
        case FileCheck::Matches:
        case FileCheck::Differs:
            break;
    }
    if (file.levelLabels.empty()) return text(TextId::FileOfNoLevel);
    std::wstring finding;
    for (const std::wstring& label : file.levelLabels) {
        if (!finding.empty()) finding += (*this)[TextId::LevelSeparator];
        finding += label;
    }
    return finding;
}

std::wstring Texts::render(const Message& message) const {
    std::wstring words;
    for (const Said& line : message) {
        // Compares addresses, not the text so far, so an empty first line still gets its line
        // break. front() is reached only inside the loop, hence never on an empty message.
        if (&line != &message.front()) words += L"\n";
        words += render(line);
    }
    return words;
}

std::wstring Texts::render(const Said& said) const {
    return substituted(
        (*this)[said.id], said.values.size(),
        [&](std::wstring& words, std::size_t index) { words += render(said.values[index]); });
}

std::wstring Texts::render(const Value& value) const {
    // The visitor for Value's content: std::visit needs a call that accepts each alternative, so a
    // new kind of value needs its words here. Said and List go back through render, which allows
    // nesting.
    struct Words {
        const Texts& texts;
        std::wstring operator()(const std::wstring& text) const { return text; }
        std::wstring operator()(const Number& number) const {
            return std::to_wstring(number.value);
        }
        std::wstring operator()(const Said& said) const { return texts.render(said); }
        std::wstring operator()(const List& list) const {
            std::wstring words;
            for (const Value& item : list.items) {
                if (&item != &list.items.front()) words += texts[list.separator];
                words += texts.render(item);
            }
            return words;
        }
        std::wstring operator()(const SystemError& error) const {
            std::wstring reason = texts.systemError(error.code);
            if (error.object) {
                // "%1" is where a system message names its object. The search resumes after the
                // inserted name; starting again at the same place would loop forever on a name
                // that itself contains "%1".
                for (std::size_t at = reason.find(L"%1"); at != std::wstring::npos;
                     at = reason.find(L"%1", at + error.object->size()))
                    reason.replace(at, 2, *error.object);
            }
            return error.inSentence ? withoutFullStop(std::move(reason)) : reason;
        }
    };
    return std::visit(Words{*this}, value.content);
}

std::wstring Texts::systemError(platform::ErrorCode code) const {
    // Calling an empty std::function would throw, so it counts as a formatter that has no text.
    std::wstring text = formatError_ ? formatError_(code) : std::wstring();
    if (!text.empty()) return text;
    // Code 5 becomes "0x00000005 (5)". The longest 32-bit form, "0xFFFFFFFF (4294967295)", takes
    // 24 characters with its terminator. swprintf wants the size in characters, not bytes, hence
    // the division.
    wchar_t number[48];
    std::swprintf(number, sizeof number / sizeof number[0], L"0x%08X (%u)",
                  static_cast<unsigned>(code), static_cast<unsigned>(code));
    return fill((*this)[TextId::UnknownErrorCode], {number});
}

}  // namespace korvelle::texts
