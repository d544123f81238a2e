// The command line's option names that two sides write: the parser reads
// them, and the window writes them on its elevated copy's command line. Each
// is spelt once here, as the UTF-8 the parser reads and the UTF-16 a command
// line is made of (the names are ASCII).
#pragma once

#include <cstddef>
#include <string_view>

namespace korvelle::option_names {

template <std::size_t N>
struct OptionName {
    char narrow[N] = {};
    wchar_t wide[N] = {};

    consteval OptionName(const char (&name)[N]) {
        for (std::size_t i = 0; i < N; ++i) {
            narrow[i] = name[i];
            wide[i] = static_cast<wchar_t>(name[i]);
        }
    }
    constexpr std::string_view utf8() const { return {narrow, N - 1}; }
    constexpr std::wstring_view text() const { return {wide, N - 1}; }
};

// The commands the elevated copy is given.
inline constexpr OptionName kTo{"--to"};
inline constexpr OptionName kRestore{"--restore"};
inline constexpr OptionName kImportRegistry{"--import-registry"};

inline constexpr OptionName kGame{"--game"};
// Internal, from the window to its elevated copy: the pipe its result goes
// to, and the identity ("SERIAL:INDEX") the game folder must have.
inline constexpr OptionName kResultPipe{"--result-pipe"};
inline constexpr OptionName kExpectFolder{"--expect-folder"};
// The answers the window was given before the refusal.
inline constexpr OptionName kNoBackupOk{"--no-backup-ok"};
inline constexpr OptionName kUncheckedOk{"--unchecked-ok"};

}  // namespace korvelle::option_names
