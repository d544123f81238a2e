// The version information of korvelle.exe, as Explorer's Properties shows it: a build
// from the generated sample payloads says so there too, as its caption does.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/support/child_windows.h"
#include "tests/e2e/support/environment.h"
#include "tests/e2e/support/game_folder.h"
#include "tests/e2e/support/korvelle_window.h"
#include "tests/e2e/support/text.h"

namespace korvelle::e2e {
namespace {

const std::wstring kSampleMark = L"样例构建 sample build";

struct VersionInfo {
    std::vector<unsigned char> block;
    DWORD fileFlags = 0;

    // A string of the Simplified Chinese, UTF-16 table; empty when absent.
    std::wstring text(const wchar_t* name) const {
        std::wstring path = std::wstring(L"\\StringFileInfo\\080404B0\\") + name;
        void* value = nullptr;
        UINT length = 0;
        if (!VerQueryValueW(block.data(), path.c_str(), &value, &length) || length == 0) return {};
        return std::wstring(static_cast<const wchar_t*>(value));
    }
};

VersionInfo readVersionInfo(const std::wstring& file) {
    VersionInfo info;
    DWORD size = GetFileVersionInfoSizeW(file.c_str(), nullptr);
    EXPECT_NE(size, 0u) << "no version information in " << toUtf8(file);
    if (size == 0) return info;
    info.block.resize(size);
    EXPECT_TRUE(GetFileVersionInfoW(file.c_str(), 0, size, info.block.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (VerQueryValueW(info.block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) &&
        fixed) {
        info.fileFlags = fixed->dwFileFlags & fixed->dwFileFlagsMask;
    }
    return info;
}

TEST(VersionInfo, MarksASampleBuildAsItsCaptionDoes) {
    GameFolder folder = GameFolder::create({.versionIndex = 9, .withKorvelle = true});
    KorvelleWindow korvelle(folder);
    const bool sampleCaption = windowText(korvelle.window).find(kSampleMark) != std::wstring::npos;

    const VersionInfo info = readVersionInfo(korvelleExePath());
    const std::wstring description = info.text(L"FileDescription");
    EXPECT_EQ(description.rfind(L"Korvelle 1.08~1.16各版本合集", 0), 0u) << toUtf8(description);
    EXPECT_EQ(description.find(kSampleMark) != std::wstring::npos, sampleCaption)
        << toUtf8(description);
    EXPECT_EQ((info.fileFlags & VS_FF_SPECIALBUILD) != 0, sampleCaption);
    EXPECT_EQ(info.text(L"SpecialBuild").empty(), !sampleCaption);
    EXPECT_EQ(info.text(L"OriginalFilename"), L"korvelle.exe");
}

}  // namespace
}  // namespace korvelle::e2e
