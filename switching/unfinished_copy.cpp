/*
 * Turns the record of an unfinished copy into the bytes of its marker file and back. Reading
 * splits the mapped bytes into lines, checks the heading and game folder, then vets the names. One
 * bad name rejects the whole record, so a caller gets all of it or nullopt.
 */
#include "switching/unfinished_copy.h"

#include <algorithm>
#include <string_view>

namespace korvelle::switching {

namespace {

// UTF-16LE lines: this heading, the game folder, then one name a line.
constexpr std::wstring_view kHeading = L"Korvelle: an unfinished copy of a game folder";

// Writes the low byte first whatever the machine's order, as the reader expects. A newline inside
// a line would read back as two lines.
void append(std::vector<std::uint8_t>& bytes, std::wstring_view line) {
    for (wchar_t c : line) {
        const auto unit = static_cast<std::uint16_t>(c);
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    bytes.push_back(static_cast<std::uint8_t>(L'\n'));
    bytes.push_back(0);
}

}  // namespace

std::vector<std::uint8_t> unfinishedCopyBytes(const UnfinishedCopy& copy) {
    std::vector<std::uint8_t> bytes;
    append(bytes, kHeading);
    append(bytes, copy.gameDir);
    for (const std::wstring& name : copy.names) append(bytes, name);
    return bytes;
}

std::optional<UnfinishedCopy> readUnfinishedCopy(platform::FileSystem& files,
                                                 const std::wstring& folder) {
    const std::wstring path = folder + kUnfinishedCopyMarker;
    if (!files.fileExists(path)) return std::nullopt;
    auto mapped = files.mapReadOnly(path);
    if (!mapped) return std::nullopt;
    const auto bytes = (*mapped)->bytes();
    if (bytes.size() % 2 != 0) return std::nullopt;
    // One line is open from the start and each newline opens another, so heading and folder alone
    // give three entries, the last empty. A file cut off mid-line leaves text there and is
    // refused.
    std::vector<std::wstring> lines(1);
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        const auto c = static_cast<wchar_t>(bytes[i] | (bytes[i + 1] << 8));
        if (c == L'\n') {
            lines.emplace_back();
        } else {
            lines.back().push_back(c);
        }
    }
    // Every line ends with its newline: the last one read is empty.
    if (lines.size() < 3 || !lines.back().empty() || lines[0] != kHeading || lines[1].empty())
        return std::nullopt;
    lines.pop_back();
    UnfinishedCopy copy{lines[1], {lines.begin() + 2, lines.end()}};
    for (const std::wstring& name : copy.names) {
        // Names inside the folder only.
        if (name.empty() || name.front() == L'\\' || name.find(L':') != std::wstring::npos)
            return std::nullopt;
        // The <= lets a trailing backslash show up as an empty part: for "maps\", at reaches 5,
        // the size, and the name is refused.
        for (std::size_t at = 0; at <= name.size();) {
            const std::size_t end = std::min(name.find(L'\\', at), name.size());
            const std::wstring_view part = std::wstring_view(name).substr(at, end - at);
            if (part.empty() || part == L"." || part == L"..") return std::nullopt;
            at = end + 1;
        }
    }
    return copy;
}

}  // namespace korvelle::switching
