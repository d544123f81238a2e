#include "command_line/child_command_line.h"

#include <stdexcept>

#include "command_line/command_arguments.h"
#include "switching/level_table.h"

namespace korvelle::elevation {

std::wstring quoteArgument(std::wstring_view argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring_view::npos)
        return std::wstring(argument);

    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are plain unless a quote follows them: then each is
        // doubled and the quote itself escaped.
        if (c == L'"') {
            quoted.append(backslashes * 2 + 1, L'\\');
        } else {
            quoted.append(backslashes, L'\\');
        }
        backslashes = 0;
        quoted += c;
    }
    // The closing quote follows them as well.
    quoted.append(backslashes * 2, L'\\');
    quoted += L'"';
    return quoted;
}

namespace {

using command_line::CommandKind;

CommandKind commandOf(ElevatedOperation operation) {
    switch (operation) {
        case ElevatedOperation::Convert:
            return CommandKind::To;
        case ElevatedOperation::Restore:
            return CommandKind::Restore;
        case ElevatedOperation::ImportRegistry:
            break;
    }
    return CommandKind::ImportRegistry;
}

}  // namespace

std::wstring childParameters(const ElevatedRequest& request) {
    std::wstring parameters = L"--game " + quoteArgument(request.gameDir) + L" --result-pipe " +
                              quoteArgument(request.resultPipe) + L" ";
    if (!request.expectFolder.empty())
        parameters += L"--expect-folder " + quoteArgument(request.expectFolder) + L" ";
    parameters += std::wstring(command_line::commandOption(commandOf(request.operation)));
    if (request.operation == ElevatedOperation::Convert) {
        if (request.versionIndex < 0 || request.versionIndex >= switching::kLevelCount)
            throw std::out_of_range("no level has this version index");
        parameters +=
            L" " + quoteArgument(
                       switching::levels()[static_cast<std::size_t>(request.versionIndex)].label);
    }
    if (request.operation == ElevatedOperation::Convert && request.answers.convertWithoutBackup)
        parameters += L" --no-backup-ok";
    if (request.operation == ElevatedOperation::Restore && request.answers.restoreUnchecked)
        parameters += L" --unchecked-ok";
    if (!request.languageTag.empty())
        parameters += L" --lang " + quoteArgument(request.languageTag);
    return parameters;
}

}  // namespace korvelle::elevation
