// The copy's progress on the console: one line, rewritten in place, shown only
// once the copy has taken more than a second and only on a console (never in a
// file or a pipe, where a rewritten line would be noise).
#pragma once

#include <windows.h>

#include <string>

#include "app/console_output.h"
#include "switching/second_installation.h"
#include "texts/texts.h"

namespace korvelle::app {

class ProgressLine {
public:
    ProgressLine(ConsoleOutput& console, const texts::Texts& texts);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void update(const switching::CopyProgress& progress);
    // Clears the line so that the report starts at the margin.
    void finish();

private:
    ConsoleOutput& console_;
    const texts::Texts& texts_;
    ULONGLONG start_;
    ULONGLONG lastShown_ = 0;
    std::size_t shownLength_ = 0;
};

}  // namespace korvelle::app
