#include "app/progress_line.h"

#include <algorithm>

namespace korvelle::app {
namespace {

constexpr ULONGLONG kQuietMs = 1000;
constexpr ULONGLONG kEveryMs = 100;

std::wstring megabytes(std::uint64_t bytes) { return std::to_wstring((bytes + (1u << 19)) >> 20); }

}  // namespace

ProgressLine::ProgressLine(ConsoleOutput& console, const texts::Texts& texts)
    : console_(console), texts_(texts), start_(GetTickCount64()) {}

ProgressLine::~ProgressLine() { finish(); }

void ProgressLine::update(const switching::CopyProgress& progress) {
    if (!console_.writesToConsole(ConsoleOutput::Stream::Output)) return;
    const ULONGLONG now = GetTickCount64();
    if (now - start_ < kQuietMs || now - lastShown_ < kEveryMs) return;
    lastShown_ = now;
    std::wstring line =
        texts::fill(texts_[texts::TextId::CommandLineIntoProgress],
                    {std::to_wstring(progress.filesDone), std::to_wstring(progress.filesTotal),
                     megabytes(progress.bytesDone), megabytes(progress.bytesTotal)});
    const std::size_t length = line.size();
    // Blanks over what a longer line before left.
    if (length < shownLength_) line.append(shownLength_ - length, L' ');
    shownLength_ = std::max(shownLength_, length);
    console_.writeText(ConsoleOutput::Stream::Output, L"\r" + line);
}

void ProgressLine::finish() {
    if (shownLength_ == 0) return;
    console_.writeText(ConsoleOutput::Stream::Output,
                       L"\r" + std::wstring(shownLength_ * 2, L' ') + L"\r");
    shownLength_ = 0;
}

}  // namespace korvelle::app
