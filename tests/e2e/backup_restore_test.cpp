// The one-time backup in "备份" and the restore button, with the real program: the backup
// of the first start, kept across conversions and restarts, put back by "还原最初版本",
// refused as a whole while the game runs, and silent when there is none.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/control_ids.h"
#include "platform/win32/handles.h"
#include "tests/e2e/support/app_under_test.h"
#include "tests/e2e/support/child_windows.h"
#include "tests/e2e/support/failure.h"
#include "tests/e2e/support/files.h"
#include "tests/e2e/support/game_folder.h"
#include "tests/e2e/support/message_box.h"
#include "tests/e2e/support/text.h"
#include "tests/e2e/support/wait.h"

namespace korvelle::e2e {
namespace {

using platform::win32::KernelHandle;

namespace id = app::control_id;

const WindowMatch kMainWindow{L"TForm1", L"Korvelle  1.08~1.16"};
const std::wstring kRestored = L"还原成功";
const std::wstring kRestoreRefused = L"还原没有进行";

bool startsWith(const std::wstring& text, const std::wstring& prefix) {
    return text.rfind(prefix, 0) == 0;
}

std::wstring fileNumberName(int fileNumber) {
    return kGameFileNames[static_cast<size_t>(fileNumber - 1)];
}

// Names of the backed-up files that differ from the version's payload, or are missing.
std::vector<std::wstring> backupDiffersFrom(const GameFolder& game, int versionIndex) {
    std::vector<std::wstring> differing;
    for (int number = 1; number <= 5; ++number) {
        const std::wstring name = fileNumberName(number);
        if (!sameContents(game.file(L"备份\\" + name), payloadFile(versionIndex, number)))
            differing.push_back(name);
    }
    return differing;
}

std::vector<std::wstring> namesOf(const std::vector<int>& fileNumbers) {
    std::vector<std::wstring> names;
    for (int number : fileNumbers) names.push_back(fileNumberName(number));
    return names;
}

// The sample game of the folder, started by the program's own button; ended when the test
// ends if it still runs.
class RunningGame {
public:
    RunningGame(HWND mainWindow, const std::wstring& exePath) : exePath_(exePath) {
        clickButton(findChildById(mainWindow, id::btn14).hwnd);
        waitUntil([this] { return find(); }, L"the sample game's window", kStartTimeout);
    }
    ~RunningGame() {
        if (process_) {
            TerminateProcess(process_.get(), 1);
            WaitForSingleObject(process_.get(), 5000);
        }
    }
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;

    void close() {
        closeWindow(window_);
        if (WaitForSingleObject(process_.get(), 5000) != WAIT_OBJECT_0)
            fail(L"the sample game did not end");
        process_.reset();
    }

private:
    // A window of a process running this folder's executable: parallel tests run sample
    // games of their own.
    bool find() {
        for (HWND window = GetTopWindow(nullptr); window != nullptr;
             window = GetWindow(window, GW_HWNDNEXT)) {
            // GetWindowTextW reads another process's caption without a message, so a
            // window that closes meanwhile (another test's) just reads as empty.
            wchar_t caption[64] = {};
            GetWindowTextW(window, caption, 64);
            if (!IsWindowVisible(window) ||
                !std::wstring_view(caption).starts_with(L"StarCraft sample"))
                continue;
            DWORD processId = 0;
            GetWindowThreadProcessId(window, &processId);
            KernelHandle process(
                OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE | SYNCHRONIZE,
                            FALSE, processId));
            if (!process) continue;
            wchar_t image[MAX_PATH];
            DWORD size = MAX_PATH;
            if (!QueryFullProcessImageNameW(process.get(), 0, image, &size)) continue;
            if (CompareStringOrdinal(image, -1, exePath_.c_str(), -1, TRUE) != CSTR_EQUAL) continue;
            window_ = window;
            process_ = std::move(process);
            return true;
        }
        return false;
    }

    std::wstring exePath_;
    HWND window_ = nullptr;
    KernelHandle process_;
};

// A game folder of level 1.13 with korvelle.exe in it; `start()` runs the program there.
class BackupRestoreTest : public ::testing::Test {
protected:
    static constexpr int kOriginal = 5;
    static constexpr const wchar_t* kOriginalLabel = L"1.13";
    static constexpr int kConverted = 7;
    static constexpr const wchar_t* kConvertedCaption = L"转换为 1.14";
    static constexpr const wchar_t* kConvertedLabel = L"1.14";

    GameFolder game_ = GameFolder::create({.versionIndex = kOriginal, .withKorvelle = true});
    std::optional<AppUnderTest> app_;
    HWND window_ = nullptr;

    std::wstring backupFolder() const { return game_.file(L"备份"); }

    void start(const std::wstring& expectedLabel) {
        app_.reset();
        app_.emplace(game_.korvelleExe(), game_.path());
        window_ = app_->waitForWindow(kMainWindow);
        waitForText(versionDisplay(), expectedLabel);
    }

    HWND versionDisplay() const { return findChildById(window_, id::lbl6).hwnd; }

    std::optional<MessageBoxWindow> clickAndMaybeReadMessage(HWND button) {
        clickButton(button);
        auto box = tryWaitForMessageBox(app_->processId(), 1500ms);
        if (box) box->press(IDOK);
        return box;
    }

    std::wstring clickAndReadMessage(HWND button) {
        clickButton(button);
        const MessageBoxWindow box = waitForMessageBox(app_->processId());
        box.press(IDOK);
        return box.text;
    }

    void convert() {
        EXPECT_TRUE(
            startsWith(clickAndReadMessage(findChildByText(window_, kConvertedCaption).hwnd),
                       L"转换版本完成"));
        waitForText(versionDisplay(), kConvertedLabel);
        ASSERT_TRUE(game_.holdsVersion(kConverted));
    }

    HWND restoreButton() const { return findChildById(window_, id::RzButton2).hwnd; }
};

TEST_F(BackupRestoreTest, FirstStartBacksUpTheFiveFilesSilentlyAndLaterStartsKeepThem) {
    start(kOriginalLabel);
    EXPECT_FALSE(tryWaitForMessageBox(app_->processId(), 1s).has_value());
    EXPECT_EQ(backupDiffersFrom(game_, kOriginal), std::vector<std::wstring>{});

    convert();
    start(kConvertedLabel);
    // The second start found a backup: it still holds the first start's files.
    EXPECT_EQ(backupDiffersFrom(game_, kOriginal), std::vector<std::wstring>{});
    EXPECT_TRUE(game_.holdsVersion(kConverted));
}

TEST_F(BackupRestoreTest, AnInterruptedEarlierBackupIsTakenAgain) {
    // An earlier first start cut off before it copied the executable: copies of some other
    // files, one of them half written, and no "备份\StarCraft.exe".
    CreateDirectoryW(backupFolder().c_str(), nullptr);
    writeFileBytes(game_.file(L"备份\\BATTLE.SNP"), {'c', 'u', 't'});
    copyFile(payloadFile(kOriginal, 2), game_.file(L"备份\\Patch_rt.mpq"));

    start(kOriginalLabel);
    EXPECT_EQ(backupDiffersFrom(game_, kOriginal), std::vector<std::wstring>{});
}

TEST_F(BackupRestoreTest, RestorePutsTheOriginalFilesBackAfterAConversion) {
    start(kOriginalLabel);
    convert();

    EXPECT_EQ(clickAndReadMessage(restoreButton()), kRestored);
    waitForText(versionDisplay(), kOriginalLabel);
    EXPECT_EQ(namesOf(game_.filesDifferingFrom(kOriginal)), std::vector<std::wstring>{});
    // The backup stays for the next restore.
    EXPECT_EQ(backupDiffersFrom(game_, kOriginal), std::vector<std::wstring>{});
}

TEST_F(BackupRestoreTest, RestoreWhileTheGameRunsChangesNothingAndSaysSo) {
    start(kOriginalLabel);
    convert();
    RunningGame running(window_, game_.file(L"StarCraft.exe"));

    const std::wstring message = clickAndReadMessage(restoreButton());
    EXPECT_TRUE(startsWith(message, kRestoreRefused)) << toUtf8(message);
    EXPECT_EQ(namesOf(game_.filesDifferingFrom(kConverted)), std::vector<std::wstring>{});
    EXPECT_EQ(windowText(versionDisplay()), kConvertedLabel);

    // Once the game is closed the same button works.
    running.close();
    EXPECT_EQ(clickAndReadMessage(restoreButton()), kRestored);
    waitForText(versionDisplay(), kOriginalLabel);
    EXPECT_TRUE(game_.holdsVersion(kOriginal));
}

TEST_F(BackupRestoreTest, RestoreWithoutABackupChangesNothingAndShowsNoMessage) {
    start(kOriginalLabel);
    convert();
    // The backup goes away while the program runs, leaving what looks like one but lacks
    // the executable.
    ASSERT_TRUE(DeleteFileW(game_.file(L"备份\\StarCraft.exe").c_str()));

    EXPECT_FALSE(clickAndMaybeReadMessage(restoreButton()).has_value());
    EXPECT_EQ(namesOf(game_.filesDifferingFrom(kConverted)), std::vector<std::wstring>{});
    EXPECT_EQ(windowText(versionDisplay()), kConvertedLabel);
    EXPECT_TRUE(app_->isRunning());
}

}  // namespace
}  // namespace korvelle::e2e
