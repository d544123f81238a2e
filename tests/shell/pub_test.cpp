#include "shell/pub.h"

#include <gtest/gtest.h>

#include "platform/memory/memory_platform.h"

namespace korvelle::shell {
namespace {

using platform::memory::MemoryPlatform;
namespace folder = platform::special_folder;

TEST(GetSpecialFolder, ReplacesThePathWithTheResolvedFolder) {
    MemoryPlatform os;
    os.setSpecialFolder(folder::kFavorites, L"C:\\Users\\me\\Favorites");
    std::wstring path = L"C:\\previous";
    GetSpecialFolder(os, folder::kFavorites, path);
    EXPECT_EQ(path, L"C:\\Users\\me\\Favorites");
}

TEST(GetSpecialFolder, LeavesThePathAsItWasWhenTheFolderCannotBeResolved) {
    MemoryPlatform os;
    std::wstring path = L"C:\\previous";
    GetSpecialFolder(os, folder::kFavorites, path);
    EXPECT_EQ(path, L"C:\\previous");
}

TEST(CreateShortcut, PassesEveryFieldAndWritesTheFile) {
    MemoryPlatform os;
    os.addDirectory(L"C:\\Links");
    EXPECT_EQ(CreateShortcut(os, L"C:\\b.exe", L"arg", L"C:\\Links\\x.lnk", L"desc", L"C:\\work"),
              platform::error::kSuccess);
    ASSERT_EQ(os.shortcutRequests().size(), 1u);
    const auto& request = os.shortcutRequests()[0];
    EXPECT_EQ(request.target, L"C:\\b.exe");
    EXPECT_EQ(request.arguments, L"arg");
    EXPECT_EQ(request.shortcutFile, L"C:\\Links\\x.lnk");
    EXPECT_EQ(request.description, L"desc");
    EXPECT_EQ(request.workingDir, L"C:\\work");
    EXPECT_TRUE(os.hasFile(L"C:\\Links\\x.lnk"));
}

}  // namespace
}  // namespace korvelle::shell
