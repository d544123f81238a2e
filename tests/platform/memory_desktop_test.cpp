#include "platform/memory/memory_platform.h"

#include <gtest/gtest.h>

namespace korvelle::platform::memory {
namespace {

TEST(MemoryDesktop, ShortcutIsAFileInAnExistingFolderUnlessRefused) {
    MemoryPlatform os;
    os.addDirectory(L"C:\\Users\\Public\\Desktop");
    Desktop& desktop = os.platform().desktop;

    const std::wstring link = L"C:\\Users\\Public\\Desktop\\Tamsa网.lnk";
    EXPECT_EQ(desktop.createShortcut(L"http://x", L"", link, L"d", L"C:\\"), 0u);
    EXPECT_TRUE(os.fileExists(link));
    EXPECT_EQ(desktop.createShortcut(L"http://x", L"", L"C:\\NoFolder\\a.lnk", L"d", L""),
              error::kShortcutNotSaved);

    os.setShortcutError(0x80004005);
    EXPECT_EQ(
        desktop.createShortcut(L"http://x", L"", L"C:\\Users\\Public\\Desktop\\b.lnk", L"", L""),
        0x80004005u);
    EXPECT_FALSE(os.fileExists(L"C:\\Users\\Public\\Desktop\\b.lnk"));
    ASSERT_EQ(os.shortcutRequests().size(), 3u);
    EXPECT_EQ(os.shortcutRequests()[0].shortcutFile, link);
}

TEST(MemoryDesktop, DialogAnswersInOrderAndRecordsAnUnexpectedCall) {
    MemoryPlatform os;
    os.queueDialogAnswer(L"C:\\Games\\SC\\StarCraft.exe");
    os.queueDialogAnswer(std::nullopt);
    FileDialog& dialog = os.platform().fileDialog;

    EXPECT_EQ(dialog.chooseFile(L"f|*.exe", L"C:\\"), L"C:\\Games\\SC\\StarCraft.exe");
    EXPECT_EQ(dialog.chooseFile(L"f|*.exe", L""), std::nullopt);
    EXPECT_EQ(dialog.chooseFile(L"f|*.exe", L""), std::nullopt);
    const std::vector<DialogCall> expected{
        {L"f|*.exe", L"C:\\", false}, {L"f|*.exe", L"", false}, {L"f|*.exe", L"", true}};
    EXPECT_EQ(os.dialogCalls(), expected);
}

}  // namespace
}  // namespace korvelle::platform::memory
