// What every Elevation does, written once: the in-memory one runs these cases
// natively, the Win32 one under Wine (where "runas" shows no prompt and starts
// the program at once). Each side defines makeElevationFixture().
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/elevation.h"

namespace korvelle::platform::contract {

class ElevationFixture {
public:
    virtual ~ElevationFixture() = default;
    virtual Elevation& elevation() = 0;
    // Parameters that make the elevated copy write text to the result
    // channel named pipe (empty text: write nothing), then end with exitCode.
    virtual std::wstring childParameters(const std::wstring& pipe, std::uint32_t exitCode,
                                         const std::string& text) = 0;
    // Why a prompt cannot be declined here; nullopt where the next run is declined.
    virtual std::optional<std::string> declineNextPrompt() = 0;
    // Why no network drive can be mapped here; nullopt where drive maps to share.
    virtual std::optional<std::string> mapNetworkDrive(const std::wstring& drive,
                                                       const std::wstring& share) = 0;
    // Existing folders of this case, made around the interface.
    virtual std::wstring makeFolder(const std::wstring& name) = 0;
};

std::unique_ptr<ElevationFixture> makeElevationFixture();

// The parameters both sides' children understand:
// "--helper=elevated <pipe> <exit code> <text as hex digits, or ->".
inline std::wstring elevatedChildParameters(const std::wstring& pipe, std::uint32_t exitCode,
                                            const std::string& text) {
    constexpr wchar_t kDigits[] = L"0123456789abcdef";
    std::wstring hex;
    for (unsigned char c : text) {
        hex += kDigits[c >> 4];
        hex += kDigits[c & 0xF];
    }
    return L"--helper=elevated " + pipe + L" " + std::to_wstring(exitCode) + L" " +
           (hex.empty() ? L"-" : hex);
}

}  // namespace korvelle::platform::contract
