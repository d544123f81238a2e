/*
 * Builds the parameter string for the elevated copy of the program from an ElevatedRequest.
 * childParameters writes the game folder, the result pipe and an optional folder identity, then
 * the operation with its level and answers. Values go through quoteArgument, so blanks and quotes
 * in them cannot split an argument; option names go in as they stand.
 */
#include "elevation/child_command_line.h"

#include <stdexcept>

#include "option_names/option_names.h"
#include "switching/level_table.h"

namespace korvelle::elevation {

std::wstring quoteArgument(std::wstring_view argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring_view::npos)
        return std::wstring(argument);

    std::wstring quoted = L"\"";
    // Backslashes read but not yet written: how many to write depends on what follows them.
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are plain unless a quote follows them: then each is
        // doubled and the quote itself escaped.
        if (c == L'"') {
            // One backslash and a quote in the argument come out as three backslashes and the
            // quote.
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

std::wstring_view commandOption(ElevatedOperation operation) {
    switch (operation) {
        case ElevatedOperation::Convert:
            return option_names::kTo.text();
        case ElevatedOperation::Restore:
            return option_names::kRestore.text();
        case ElevatedOperation::ImportRegistry:
            break;
    }
    return option_names::kImportRegistry.text();
}

std::wstring option(std::wstring_view name) { return L" " + std::wstring(name) + L" "; }

}  // namespace

std::wstring childParameters(const ElevatedRequest& request) {
    namespace names = option_names;
    std::wstring parameters = std::wstring(names::kGame.text()) + L" " +
                              quoteArgument(request.gameDir) + option(names::kResultPipe.text()) +
                              quoteArgument(request.resultPipe) + L" ";
    if (!request.expectFolder.empty())
        parameters += std::wstring(names::kExpectFolder.text()) + L" " +
                      quoteArgument(request.expectFolder) + L" ";
    parameters += std::wstring(commandOption(request.operation));
    if (request.operation == ElevatedOperation::Convert) {
        // The default index of -1 ends here too, so a Convert request without a level throws
        // instead of reading outside the table.
        if (request.versionIndex < 0 || request.versionIndex >= switching::kLevelCount)
            throw std::out_of_range("no level has this version index");
        parameters +=
            L" " + quoteArgument(
                       switching::levels()[static_cast<std::size_t>(request.versionIndex)].label);
    }
    // Each answer is passed on only with its own operation; set for another one, it is dropped
    // without an error.
    if (request.operation == ElevatedOperation::Convert && request.answers.convertWithoutBackup)
        parameters += L" " + std::wstring(names::kNoBackupOk.text());
    if (request.operation == ElevatedOperation::Restore && request.answers.restoreUnchecked)
        parameters += L" " + std::wstring(names::kUncheckedOk.text());
    return parameters;
}

}  // namespace korvelle::elevation
