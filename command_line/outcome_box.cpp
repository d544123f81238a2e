#include "command_line/outcome_box.h"

namespace korvelle::command_line {

std::wstring boxText(const OutcomeBox& box, const texts::Texts& texts) {
    std::wstring text;
    for (const texts::Message& paragraph : box.paragraphs) {
        const std::wstring words = texts.render(paragraph);
        if (words.empty()) continue;
        if (!text.empty()) text += L"\r\n";
        text += words;
    }
    return text;
}

bool showsOutcomeBox(const OutputFacts& facts, const OutputOptions& options) {
    // A script reads the output, the file or the pipe, or asked for silence.
    if (options.json || options.resultFile || options.resultPipe || options.quiet) return false;
    if (facts.consoleToAttach || facts.standardOutput || facts.standardError) return false;
    // A box nobody can see would keep a start-up script running as SYSTEM waiting forever.
    return facts.session != 0 && facts.visibleInteractiveStation;
}

}  // namespace korvelle::command_line
