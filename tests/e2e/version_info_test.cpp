// The version information of korvelle.exe, as Explorer's Properties shows it: a build
// from the generated sample payloads says so there too, as its caption does; the one
// version of the build reaches it, the manifest, --version and the JSON.
#include <windows.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "korvelle_version.h"
#include "tests/e2e/support/child_windows.h"
#include "tests/e2e/support/command_run.h"
#include "tests/e2e/support/environment.h"
#include "tests/e2e/support/game_folder.h"
#include "tests/e2e/support/korvelle_window.h"
#include "tests/e2e/support/text.h"

namespace korvelle::e2e {
namespace {

const std::wstring kSampleMark = L"样例构建 sample build";

// Keeps the raw version block beside the values taken from it, because text() looks its strings up
// in the block on each call and returns copies.
struct VersionInfo {
    std::vector<unsigned char> block;
    DWORD fileFlags = 0;
    std::wstring fileVersion;  // of the fixed part, "1.0.0.0"
    std::wstring productVersion;

    // A string of the Simplified Chinese, UTF-16 table; empty when absent.
    std::wstring text(const wchar_t* name) const {
        // The name completes the query path: FileVersion gives
        // \StringFileInfo\080404B0\FileVersion, where 0804 is the language and 04B0 is code page
        // 1200 in hex.
        std::wstring path = std::wstring(L"\\StringFileInfo\\080404B0\\") + name;
        void* value = nullptr;
        UINT length = 0;
        if (!VerQueryValueW(block.data(), path.c_str(), &value, &length) || length == 0) return {};
        return std::wstring(static_cast<const wchar_t*>(value));
    }
};

// Uses EXPECT and plain returns, since GoogleTest's ASSERT macros work only in functions returning
// void. A file without version information fails the test here and yields an empty VersionInfo.
VersionInfo readVersionInfo(const std::wstring& file) {
    VersionInfo info;
    DWORD size = GetFileVersionInfoSizeW(file.c_str(), nullptr);
    EXPECT_NE(size, 0u) << "no version information in " << toUtf8(file);
    if (size == 0) return info;
    info.block.resize(size);
    EXPECT_TRUE(GetFileVersionInfoW(file.c_str(), 0, size, info.block.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The path of a single backslash asks for the fixed part. The pointer received points into
    // info.block, so the numbers are copied out while the block is at hand.
    if (VerQueryValueW(info.block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) &&
        fixed) {
        // The mask says which flag bits are valid; the others are dropped before a test looks at
        // them.
        info.fileFlags = fixed->dwFileFlags & fixed->dwFileFlagsMask;
        info.fileVersion = std::to_wstring(HIWORD(fixed->dwFileVersionMS)) + L"." +
                           std::to_wstring(LOWORD(fixed->dwFileVersionMS)) + L"." +
                           std::to_wstring(HIWORD(fixed->dwFileVersionLS)) + L"." +
                           std::to_wstring(LOWORD(fixed->dwFileVersionLS));
        info.productVersion = std::to_wstring(HIWORD(fixed->dwProductVersionMS)) + L"." +
                              std::to_wstring(LOWORD(fixed->dwProductVersionMS)) + L"." +
                              std::to_wstring(HIWORD(fixed->dwProductVersionLS)) + L"." +
                              std::to_wstring(LOWORD(fixed->dwProductVersionLS));
    }
    return info;
}

// The program's own manifest (resource 1 of type RT_MANIFEST), as text.
std::string manifestOf(const std::wstring& file) {
    // Loaded as data, the executable's resources can be read without running any of its code.
    HMODULE module = LoadLibraryExW(file.c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    EXPECT_NE(module, nullptr) << "cannot read the resources of " << toUtf8(file);
    if (!module) return {};
    std::string text;
    if (HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), RT_MANIFEST)) {
        if (HGLOBAL loaded = LoadResource(module, found)) {
            // Resource data carries no terminator, so its length comes from SizeofResource. The
            // bytes are copied before FreeLibrary, which takes the mapping away.
            text.assign(static_cast<const char*>(LockResource(loaded)),
                        SizeofResource(module, found));
        }
    }
    FreeLibrary(module);
    return text;
}

TEST(VersionInfo, MarksASampleBuildAsItsCaptionDoes) {
    GameFolder folder = GameFolder::create({.versionIndex = 9, .withKorvelle = true});
    KorvelleWindow korvelle(folder);
    // The caption of the running program decides what the file's version information has to say,
    // so the same test serves a sample build and a full one.
    const bool sampleCaption = windowText(korvelle.window).find(kSampleMark) != std::wstring::npos;

    const VersionInfo info = readVersionInfo(korvelleExePath());
    const std::wstring description = info.text(L"FileDescription");
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // check; the sample mark may follow.
    EXPECT_EQ(description.rfind(L"Korvelle 1.08~1.16各版本合集", 0), 0u) << toUtf8(description);
    EXPECT_EQ(description.find(kSampleMark) != std::wstring::npos, sampleCaption)
        << toUtf8(description);
    EXPECT_EQ((info.fileFlags & VS_FF_SPECIALBUILD) != 0, sampleCaption);
    // Both sides are truth values: the SpecialBuild string must be there for a sample build and
    // absent or empty for another.
    EXPECT_EQ(info.text(L"SpecialBuild").empty(), !sampleCaption);
    EXPECT_EQ(info.text(L"OriginalFilename"), L"korvelle.exe");
    // Properties, Details names the licence and whose the game files are.
    const std::wstring copyright = info.text(L"LegalCopyright");
    EXPECT_NE(copyright.find(L"MIT License"), std::wstring::npos) << toUtf8(copyright);
    EXPECT_NE(copyright.find(L"game files"), std::wstring::npos) << toUtf8(copyright);
}

TEST(VersionInfo, CarriesTheBuildsOneVersionEverywhere) {
    // The build's version comes in two forms: the four-number one is compared with the fixed part,
    // the FileVersion string and the manifest, the text one with ProductVersion, --version and the
    // JSON.
    const std::wstring quad = toWide(KORVELLE_VERSION_QUAD);
    const std::string version = KORVELLE_VERSION_TEXT;
    const VersionInfo info = readVersionInfo(korvelleExePath());
    EXPECT_EQ(info.fileVersion, quad);
    EXPECT_EQ(info.productVersion, quad);
    EXPECT_EQ(info.text(L"FileVersion"), quad);
    EXPECT_EQ(info.text(L"ProductVersion"), toWide(version));

    const std::string manifest = manifestOf(korvelleExePath());
    // The manifest is searched as plain text, so the order of the two attributes and the single
    // space between them matter.
    EXPECT_NE(
        manifest.find("name=\"Korvelle\" version=\"" + std::string(KORVELLE_VERSION_QUAD) + "\""),
        std::string::npos)
        << manifest;

    // --version and the JSON say whether this is a sample build, as the file flags do.
    const bool sample = (info.fileFlags & VS_FF_SPECIALBUILD) != 0;
    const CommandRun shown = runCommand(L"--version");
    EXPECT_EQ(shown.exitCode, 0u) << shown.errors;
    EXPECT_EQ(shown.output.rfind("Korvelle " + version, 0), 0u) << shown.output;
    EXPECT_EQ(shown.output.find("sample build") != std::string::npos, sample) << shown.output;

    const CommandRun identified = runCommand(L"--identify --json");
    // The last argument turns exceptions off: output that is not JSON gives a discarded value,
    // which is no object, and the next line then stops the test and prints the output.
    const auto object = nlohmann::json::parse(identified.output, nullptr, false);
    ASSERT_TRUE(object.is_object()) << identified.output;
    // A sample build adds a suffix here: 1.0.0 is reported as 1.0.0-sample.
    EXPECT_EQ(object["version"], sample ? version + "-sample" : version) << identified.output;
}

}  // namespace
}  // namespace korvelle::e2e
