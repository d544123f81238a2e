// The site offer on a Taiwan system (this test runs under LC_ALL=zh_TW.UTF-8): the
// question in Traditional Chinese, and the shortcuts under the name they have on every
// system, so that a later run in any language finds them. The all-users desktop and
// Favorites belong to the whole prefix: the test starts and ends with both shortcuts
// removed.
#include <windows.h>

#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/support/app_under_test.h"
#include "tests/e2e/support/child_windows.h"
#include "tests/e2e/support/failure.h"
#include "tests/e2e/support/files.h"
#include "tests/e2e/support/game_folder.h"
#include "tests/e2e/support/korvelle_window.h"
#include "tests/e2e/support/message_box.h"

namespace korvelle::e2e {
namespace {

std::wstring shortcutIn(int csidl) {
    wchar_t path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path))) {
        fail(L"SHGetFolderPathW(" + std::to_wstring(csidl) + L") failed");
    }
    return joinPath(path, L"Tamsa网.lnk");
}

class TraditionalSiteOffer : public ::testing::Test {
protected:
    void SetUp() override { removeShortcuts(); }
    void TearDown() override { removeShortcuts(); }
    void removeShortcuts() {
        for (const std::wstring& link : links) {
            if (!DeleteFileW(link.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) {
                failWithLastError(L"DeleteFileW(" + link + L")");
            }
        }
    }
    const std::vector<std::wstring> links{shortcutIn(CSIDL_COMMON_DESKTOPDIRECTORY),
                                          shortcutIn(CSIDL_FAVORITES)};
};

TEST_F(TraditionalSiteOffer, AsksInTraditionalAndYesWritesTheShortcutsUnderTheirOwnName) {
    const GameFolder folder = GameFolder::create({.name = L"offer", .withKorvelle = true});
    KorvelleWindow korvelle(folder);
    closeWindow(korvelle.window);
    const MessageBoxWindow box = waitForMessageBox(korvelle.app.processId());
    EXPECT_EQ(box.caption, L"Tamsa提示您!!");
    EXPECT_EQ(box.text, L"是否要在桌面上建立Tamsa網的捷徑？");
    box.press(IDYES);
    // Two captioned windows close and Yes loads COM and the shell for the first time.
    EXPECT_EQ(korvelle.app.waitForExit(std::chrono::seconds(20)), 0u);
    for (const std::wstring& link : links) EXPECT_TRUE(fileExists(link));
}

}  // namespace
}  // namespace korvelle::e2e
