// The harness against its own sample window program, so it is known to work before any
// product window exists: windows, texts, clicks, message boxes, the file dialog, the
// browser stub, exit codes, game folders and timeouts.
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/handles.h"
#include "tests/e2e/support/app_under_test.h"
#include "tests/e2e/support/child_windows.h"
#include "tests/e2e/support/environment.h"
#include "tests/e2e/support/failure.h"
#include "tests/e2e/support/file_dialog.h"
#include "tests/e2e/support/files.h"
#include "tests/e2e/support/game_folder.h"
#include "tests/e2e/support/message_box.h"
#include "tests/e2e/support/sample_app/sample_window.h"

namespace korvelle::e2e {
namespace {

using platform::win32::KernelHandle;

// Windows' wide strings (UTF-16, surrogate pairs included) read as text in failures.
TEST(Harness, WideStringsPrintAsUtf8) {
    // U+1F600 lies outside the 16-bit range, so the wide string holds it as two surrogates. They
    // must be joined into the one four-byte sequence F0 9F 98 80, not encoded separately.
    EXPECT_EQ(testing::PrintToString(std::wstring(L"没找到游戏目录！！\U0001F600")),
              "L\"没找到游戏目录！！\xF0\x9F\x98\x80\"");
    const wchar_t* pointer = L"运行星际";
    // A pointer must print the text it points to, quoted like a std::wstring, not merely an
    // address.
    EXPECT_EQ(testing::PrintToString(pointer), "L\"运行星际\"");
    // The inner comparison is meant to fail. The macro passes only if it gives exactly one
    // non-fatal failure whose message contains the quoted text.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(std::wstring(pointer), std::wstring(L"还原")), "L\"还原\"");
}

// The pixels of one character drawn in the message boxes' font.
std::vector<COLORREF> drawnInMessageFont(wchar_t character) {
    NONCLIENTMETRICSW metrics{};
    // Windows reads the structure's size from this field, so it must be set before the call.
    metrics.cbSize = sizeof(metrics);
    EXPECT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0));
    HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
    HDC dc = CreateCompatibleDC(nullptr);
    // A new memory DC holds only a one-pixel monochrome bitmap. Without a larger one selected into
    // it, nothing of the glyph could be read back.
    HBITMAP bitmap = CreateBitmap(32, 32, 1, 32, nullptr);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldFont = SelectObject(dc, font);
    RECT rect{0, 0, 32, 32};
    // The bitmap is created without initial bits, so its contents are undefined until filled.
    // Leftover pixels would make two drawings differ whatever their glyphs.
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    // The length of 1 is passed because a lone character has no terminating null, and DT_NOPREFIX
    // keeps an ampersand from being taken as an underline mark.
    DrawTextW(dc, &character, 1, &rect, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    std::vector<COLORREF> pixels;
    // Rows are read top to bottom, so pixel (x, y) lands at y * 32 + x. The 1024 entries of two
    // drawings can then be compared as whole vectors.
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) pixels.push_back(GetPixel(dc, x, y));
    }
    // The DC's own objects go back first, because GDI objects must not be deleted while selected
    // into a DC.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    DeleteObject(font);
    return pixels;
}

// The prefix links the message boxes' font to a Chinese one (tests/wine/link_fonts.sh):
// two different characters come out as two different glyphs, not as the same empty box.
TEST(Harness, MessageBoxFontDrawsChinese) {
    const std::vector<COLORREF> zhuan = drawnInMessageFont(L'转');
    const std::vector<COLORREF> huan = drawnInMessageFont(L'换');
    EXPECT_NE(zhuan, huan);
    // The comparison above would still pass if just one of the two characters lacked a glyph. This
    // one shows that the first is not drawn as the missing-glyph box.
    EXPECT_NE(zhuan, drawnInMessageFont(L'\xE000'));  // a private-use code: no glyph anywhere
}

TEST(Harness, FindsTheWindowOfItsOwnProcessAndReadsChildren) {
    SampleWindow sample;
    // A second instance must not be mistaken for the first.
    SampleWindow other;
    EXPECT_NE(sample.window, other.window);
    // Both instances have a window matching kSampleWindow, so only the process can tell them
    // apart.
    EXPECT_EQ(sample.app.findWindow(kSampleWindow), sample.window);
    // The class is right and the caption wrong: a search that matched on the class alone would
    // fail here.
    EXPECT_FALSE(sample.app.findWindow({L"KorvelleE2eSample", L"其他"}).has_value());

    const ChildWindow status = findChildById(sample.window, SAMPLE_STATUS);
    EXPECT_EQ(status.className, L"Static");
    EXPECT_EQ(status.text, L"就绪");
    EXPECT_EQ(status.parent, sample.window);

    const ChildWindow count = findChildByText(sample.window, L"计数");
    EXPECT_EQ(count.id, SAMPLE_COUNT_BUTTON);
    EXPECT_EQ(count.className, L"Button");
    EXPECT_TRUE(count.visible);
    EXPECT_TRUE(count.style & WS_TABSTOP);
    // Dialog units: the count button sits 20 units (a positive number of pixels) below
    // the message button, at the same left edge and size.
    const ChildWindow message = findChildById(sample.window, SAMPLE_MESSAGE_BUTTON);
    EXPECT_EQ(count.rect.left, message.rect.left);
    EXPECT_GT(count.rect.top, message.rect.top);
    EXPECT_EQ(count.width(), message.width());
    EXPECT_GT(count.width(), 0);

    // The number is exact, so adding a direct child to the sample window, or removing one, means
    // changing it here.
    EXPECT_EQ(directChildWindows(sample.window).size(), 7u);
}

TEST(Harness, ClickedButtonActs) {
    SampleWindow sample;
    clickButton(sample.control(SAMPLE_COUNT_BUTTON));
    // Waiting for 1 before clicking again keeps the two clicks apart, so reaching 2 shows that the
    // second was counted as well.
    sample.waitForStatus(L"计数 1");
    clickButton(sample.control(SAMPLE_COUNT_BUTTON));
    sample.waitForStatus(L"计数 2");
}

TEST(Harness, MessageBoxIsReadAndOkPressed) {
    struct Case {
        int button;
        const wchar_t* text;
        bool hasIcon;
        IconColour colour;
    };
    for (const Case& box : {Case{.button = SAMPLE_MESSAGE_BUTTON,
                           .text = L"你好，世界",
                           .hasIcon = false,
                           .colour = IconColour::None},
                            Case{.button = SAMPLE_ERROR_BUTTON,
                            .text = L"出错了。",
                            .hasIcon = true,
                            .colour = IconColour::Stop}}) {
        SCOPED_TRACE(box.button);
        // Each case gets its own program, so no box or status is carried over from the case
        // before.
        SampleWindow sample;
        clickButton(sample.control(box.button));
        const MessageBoxWindow shown = waitForMessageBox(sample.app.processId());
        EXPECT_EQ(shown.caption, L"样例");
        EXPECT_EQ(shown.text, box.text);
        EXPECT_EQ(shown.buttonIds, std::vector<int>{IDOK});
        EXPECT_EQ(shown.hasIcon, box.hasIcon);
        EXPECT_EQ(iconColour(shown), box.colour);
        shown.press(IDOK);
    }
}

TEST(Harness, WindowBehindTheBoxGoesOnOnlyAfterOk) {
    SampleWindow sample;
    clickButton(sample.control(SAMPLE_MESSAGE_BUTTON));
    const MessageBoxWindow box = waitForMessageBox(sample.app.processId());
    // The status is read while the box is still open: the sample sets its new text only after the
    // box returns, and a window behind a modal box can still be queried.
    EXPECT_EQ(windowText(sample.control(SAMPLE_STATUS)), L"就绪");
    box.press(IDOK);
    sample.waitForStatus(L"消息已确认");
}

TEST(Harness, PressingAButtonTheBoxLacksFailsAndKeepsTheBox) {
    SampleWindow sample;
    clickButton(sample.control(SAMPLE_MESSAGE_BUTTON));
    const MessageBoxWindow box = waitForMessageBox(sample.app.processId());
    // The box has only OK. The failed press must leave it open, so that the press of IDOK below
    // still finds it.
    EXPECT_THROW(box.press(IDYES), HarnessFailure);
    EXPECT_TRUE(IsWindow(box.hwnd));
    box.press(IDOK);
}

TEST(Harness, WaitsEndWithAFailureInsteadOfHanging) {
    SampleWindow sample;
    // With the same timeout, the try form returns an empty optional where the plain wait in the
    // next line throws.
    EXPECT_FALSE(tryWaitForMessageBox(sample.app.processId(), 300ms).has_value());
    EXPECT_THROW(waitForMessageBox(sample.app.processId(), 300ms), HarnessFailure);
    EXPECT_THROW(waitForFileDialog(sample.app.processId(), 300ms), HarnessFailure);
    EXPECT_THROW(sample.app.waitForExit(300ms), HarnessFailure);
    EXPECT_THROW(waitForText(sample.control(SAMPLE_STATUS), L"never", 300ms), HarnessFailure);
    EXPECT_THROW(sample.app.waitForWindow({L"NoSuchClass", L""}, 300ms), HarnessFailure);
    // This lookup takes no timeout. It must throw for an id that no child has, not return an empty
    // ChildWindow.
    EXPECT_THROW(findChildById(sample.window, 9999), HarnessFailure);
}

// A window that is shown but busy, as a first window is while Wine loads its fonts, is
// returned only once it answers; one that never answers fails, naming the window.
TEST(Harness, WaitsForAShownWindowToAnswerMessages) {
    AppUnderTest busy(besideTestProgram(L"e2e_sample_app.exe"), scratchFolder(), L"--busy 3000");
    const HWND window = busy.waitForWindow(kSampleWindow);
    EXPECT_TRUE(answersMessages(window, kMessageTimeout));
    EXPECT_EQ(windowText(findChildById(window, SAMPLE_STATUS).hwnd), L"就绪");

    // The busy value is twenty times the one above, and the wait below is cut to 5 s, so the wait
    // has to give up first.
    AppUnderTest hung(besideTestProgram(L"e2e_sample_app.exe"), scratchFolder(), L"--busy 60000");
    try {
        hung.waitForWindow(kSampleWindow, 5s);
        // Reached only if no exception came; without it, a wait that wrongly returned would let
        // the test pass. The try block stands in for EXPECT_THROW because the message is examined
        // too.
        ADD_FAILURE() << "a window that never answers was returned";
    } catch (const HarnessFailure& failure) {
        EXPECT_THAT(failure.what(), ::testing::HasSubstr("did not answer messages"));
        EXPECT_THAT(failure.what(), ::testing::HasSubstr("of class 'KorvelleE2eSample' captioned"));
    }
}

TEST(Harness, FileDialogIsCancelledOrGivenAPath) {
    SampleWindow sample;
    clickButton(sample.control(SAMPLE_OPEN_FILE_BUTTON));
    FileDialogWindow dialog = waitForFileDialog(sample.app.processId());
    EXPECT_EQ(dialog.fileTypes(), std::vector<std::wstring>{L"starcraft.exe"});
    dialog.cancel();
    sample.waitForStatus(L"已取消");

    // The chosen file differs from the dialog's filter only in case, and it lies in a folder made
    // for this test.
    const std::wstring folder = freshTestFolder();
    const std::wstring chosen = joinPath(folder, L"StarCraft.exe");
    writeFileBytes(chosen, {'M', 'Z'});
    clickButton(sample.control(SAMPLE_OPEN_FILE_BUTTON));
    // The second click opens a new dialog, so the variable must be given the new window; the
    // cancelled one is gone.
    dialog = waitForFileDialog(sample.app.processId());
    dialog.choose(chosen);
    sample.waitForStatus(L"选择了 " + chosen);
}

TEST(Harness, ShellOpenOfAnAddressReachesOnlyTheBrowserStub) {
    SampleWindow sample;
    clickButton(sample.control(SAMPLE_OPEN_SITE_BUTTON));
    sample.waitForStatus(L"网址已打开");
    // The status only tells that the sample's call came back. The log shows that the address
    // reached the stub, and comparing the whole vector also rules out extra lines.
    EXPECT_EQ(waitForBrowserLogLines(1),
              std::vector<std::wstring>{L"http://127.0.0.1/korvelle-e2e"});
}

TEST(Harness, ExitCodesOfQuitAndClose) {
    {
        SampleWindow sample;
        clickButton(sample.control(SAMPLE_QUIT_BUTTON));
        // A code other than 0 shows that the program's real exit code is passed on; closing the
        // window, in the next block, gives 0.
        EXPECT_EQ(sample.app.waitForExit(), static_cast<DWORD>(SAMPLE_QUIT_EXIT_CODE));
    }
    {
        SampleWindow sample;
        closeWindow(sample.window);
        EXPECT_EQ(sample.app.waitForExit(), 0u);
        EXPECT_FALSE(sample.app.isRunning());
    }
}

TEST(Harness, EndingTheTestEndsTheProgram) {
    // Declared outside the block so that the handle outlives the sample and can still be waited on
    // after its destructor has run.
    KernelHandle watched;
    {
        SampleWindow sample;
        // Opened while the program runs: afterwards its id might no longer lead to it, whereas an
        // open handle keeps the process object alive. SYNCHRONIZE is the only right that waiting
        // needs.
        watched = KernelHandle(OpenProcess(SYNCHRONIZE, FALSE, sample.app.processId()));
        ASSERT_TRUE(watched);
        // A timeout on a zero wait means the process is still running. Without this check, a
        // program that had ended by itself would satisfy the last line.
        ASSERT_EQ(WaitForSingleObject(watched.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
    }
    // The wait is zero again, so the process must already have ended when the destructor returns,
    // not some time later.
    EXPECT_EQ(WaitForSingleObject(watched.get(), 0), static_cast<DWORD>(WAIT_OBJECT_0));
}

TEST(Harness, GameFolderHoldsTheFilesOfOneVersion) {
    // A payload folder of its own: two versions whose files differ in one byte.
    const std::wstring payloads = freshTestFolder(L"payloads");
    // Each payload holds its version and its file number as two bytes, so a file's contents tell
    // where it came from: {9, 4} is file 4 of version 9.
    for (int version : {3, 9}) {
        for (int number = 1; number <= 5; ++number) {
            writeFileBytes(
                joinPath(payloads, payloadName(version, number)),
                {static_cast<unsigned char>(version), static_cast<unsigned char>(number)});
        }
    }
    // The name is the version index followed by the file number, here 12 and 5. Index 12 is
    // accepted and 13 throws.
    EXPECT_EQ(payloadName(12, 5), L"125EXE");
    EXPECT_THROW(payloadName(13, 1), HarnessFailure);
    EXPECT_THROW(payloadName(0, 6), HarnessFailure);

    const GameFolder game = GameFolder::create({.versionIndex = 9, .payloadFolder = payloads});
    EXPECT_EQ(game.read(L"StarCraft.exe"), (std::vector<unsigned char>{9, 4}));
    EXPECT_EQ(game.read(L"Patch_rt.mpq"), (std::vector<unsigned char>{9, 2}));
    EXPECT_TRUE(game.holdsVersion(9));
    // The two versions' payloads differ in their first byte, so all five files are listed.
    EXPECT_EQ(game.filesDifferingFrom(3), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(fileExists(game.korvelleExe()));

    // These are the bytes of version 3's file 5, which makes the folder a mixture: only number 5
    // differs from version 9.
    writeFileBytes(game.gameFile(5), {3, 5});
    EXPECT_EQ(game.filesDifferingFrom(9), std::vector<int>{5});
    DeleteFileW(game.gameFile(1).c_str());
    // A missing file counts as differing, just like one with other contents, and the numbers come
    // in ascending order.
    EXPECT_EQ(game.filesDifferingFrom(9), (std::vector<int>{1, 5}));

    // Made afresh: nothing of the earlier folder of the same name survives.
    writeFileBytes(game.file(L"stray.txt"), {1});
    const GameFolder again = GameFolder::create({.versionIndex = 3, .payloadFolder = payloads});
    // Both folders were created under the default name, so game and again now stand for the same
    // directory, with version 3 in it.
    EXPECT_EQ(again.path(), game.path());
    EXPECT_TRUE(again.holdsVersion(3));
    EXPECT_FALSE(fileExists(again.file(L"stray.txt")));

    // Without a version index the folder is created but gets no game files.
    const GameFolder empty = GameFolder::create({.name = L"empty", .payloadFolder = payloads});
    EXPECT_FALSE(fileExists(empty.gameFile(4)));
    EXPECT_TRUE(directoryExists(empty.path()));

    // The payload folder has only versions 3 and 9, so asking for 5 must throw instead of
    // returning a folder without its files.
    EXPECT_THROW(GameFolder::create({.versionIndex = 5, .payloadFolder = payloads}),
                 HarnessFailure);
}

TEST(Harness, GameFolderFromTheBuiltPayloadsAndProgram) {
    // The paths the wrapper hands over reach real files of this build.
    const GameFolder game = GameFolder::create({.versionIndex = 9, .withKorvelle = true});
    EXPECT_TRUE(game.holdsVersion(9));
    EXPECT_TRUE(sameContents(game.korvelleExe(), korvelleExePath()));
    EXPECT_EQ(game.pathWithBackslash().back(), L'\\');
    // rfind with start position 0 can match only at the beginning, so this checks that the game
    // folder's path starts with the scratch folder's.
    EXPECT_EQ(game.pathWithBackslash().rfind(scratchFolder(), 0), 0u);
}

}  // namespace
}  // namespace korvelle::e2e
