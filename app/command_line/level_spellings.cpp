/*
 * Builds one LevelSpelling per catalogue entry, in index order, taking the label as caption unless
 * kCaptionForms holds another for that index.
 */
#include "app/command_line/level_spellings.h"

#include <array>

namespace korvelle::app::command_line {
namespace {

// The buttons' captions after "转换为 ", where they differ from the label.
struct CaptionForm {
    int index;
    std::wstring_view caption;
};
constexpr std::array<CaptionForm, 3> kCaptionForms{{
    {0, L"1.08B"},
    {11, L"1.13e"},
    {12, L"sc 1.16.1"},
}};

}  // namespace

std::vector<LevelSpelling> levelSpellings(switching::VersionCatalogue catalogue) {
    std::vector<LevelSpelling> levels;
    for (size_t i = 0; i < catalogue.size(); ++i) {
        const int index = static_cast<int>(i);
        LevelSpelling level{index, catalogue[i].label, catalogue[i].label};
        for (const CaptionForm& form : kCaptionForms) {
            // Entry 11 keeps its catalogue label but gets the caption 1.13e; entry 5 has no row,
            // so its caption stays equal to its label.
            if (form.index == index) level.caption = form.caption;
        }
        levels.push_back(level);
    }
    return levels;
}

}  // namespace korvelle::app::command_line
