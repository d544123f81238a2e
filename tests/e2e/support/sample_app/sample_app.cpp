// A small dialog window for proving the e2e harness: message boxes, a counter, the common
// file dialog, a shell "open" of a loopback address, and two ways to end with exit codes.
// With the argument --warm-up it draws Chinese and Latin text in the fonts the product
// uses and ends by itself (exit code 0): the fixture runs it once, so that Wine's font
// loading in a fresh prefix is paid there rather than by the first test's window.
// With "--busy MS" its thread sleeps MS milliseconds once the window is shown, as a first
// window does while Wine loads fonts: shown, but not answering messages. With
// --ui-language it ends at once with GetUserDefaultUILanguage as its exit code.
#include <windows.h>

#include <commdlg.h>
#include <shellapi.h>

#include <cwchar>
#include <string>

#include "tests/e2e/support/sample_app/sample_app_ids.h"

namespace {

int clicks = 0;
bool warmingUp = false;
DWORD busyMs = 0;
constexpr UINT_PTR kWarmUpTimer = 1;

// The product's fonts: these faces, normal and bold, in the character set of their texts.
void drawInProductFonts(HWND dialog) {
    HDC dc = GetDC(dialog);
    if (!dc) return;
    const struct {
        const wchar_t* face;
        BYTE charset;
        const wchar_t* text;
    } fonts[] = {
        {L"MS Sans Serif", GB2312_CHARSET, L"Korvelle  1.08~1.16各版本合集 没有找到《星际争霸》"},
        {L"宋体", GB2312_CHARSET, L"Korvelle  1.08~1.16各版本合集 没有找到《星际争霸》"},
        {L"新細明體", CHINESEBIG5_CHARSET, L"Korvelle  1.08~1.16各版本合輯 找不到《星海爭霸》"},
    };
    RECT area{};
    GetClientRect(dialog, &area);
    for (const auto& font : fonts) {
        for (LONG weight : {FW_NORMAL, FW_BOLD}) {
            LOGFONTW logFont{};
            logFont.lfHeight = -12;
            logFont.lfWeight = weight;
            logFont.lfCharSet = font.charset;
            lstrcpynW(logFont.lfFaceName, font.face, LF_FACESIZE);
            HFONT handle = CreateFontIndirectW(&logFont);
            if (!handle) continue;
            HGDIOBJ old = SelectObject(dc, handle);
            DrawTextW(dc, font.text, -1, &area, DT_SINGLELINE | DT_NOPREFIX);
            SelectObject(dc, old);
            DeleteObject(handle);
        }
    }
    ReleaseDC(dialog, dc);
}

void setStatus(HWND dialog, const std::wstring& text) {
    SetDlgItemTextW(dialog, SAMPLE_STATUS, text.c_str());
}

void chooseFile(HWND dialog) {
    wchar_t path[MAX_PATH] = L"";
    OPENFILENAMEW open{};
    open.lStructSize = sizeof open;
    open.hwndOwner = dialog;
    open.lpstrFilter = L"starcraft.exe\0starcraft.exe\0";
    open.lpstrFile = path;
    open.nMaxFile = MAX_PATH;
    open.Flags = OFN_EXPLORER | OFN_HIDEREADONLY;
    if (GetOpenFileNameW(&open)) {
        setStatus(dialog, std::wstring(L"选择了 ") + path);
    } else {
        setStatus(dialog, L"已取消");
    }
}

INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            SetWindowTextW(dialog, L"样例窗口 Korvelle e2e");
            SetDlgItemTextW(dialog, SAMPLE_MESSAGE_BUTTON, L"显示消息");
            SetDlgItemTextW(dialog, SAMPLE_COUNT_BUTTON, L"计数");
            SetDlgItemTextW(dialog, SAMPLE_OPEN_FILE_BUTTON, L"打开文件");
            SetDlgItemTextW(dialog, SAMPLE_OPEN_SITE_BUTTON, L"打开网址");
            SetDlgItemTextW(dialog, SAMPLE_QUIT_BUTTON, L"退出");
            SetDlgItemTextW(dialog, SAMPLE_ERROR_BUTTON, L"错误");
            setStatus(dialog, L"就绪");
            // A timer message comes only once nothing else is queued: after the first paint.
            if (warmingUp) SetTimer(dialog, kWarmUpTimer, 10, nullptr);
            if (busyMs) {
                // Shown first, so it is never seen visible and answering before the sleep.
                ShowWindow(dialog, SW_SHOWNORMAL);
                UpdateWindow(dialog);
                Sleep(busyMs);
            }
            return TRUE;
        case WM_TIMER:
            if (wParam == kWarmUpTimer) {
                KillTimer(dialog, kWarmUpTimer);
                drawInProductFonts(dialog);
                // Ended without closing the window: Wine waits about 2 s for a window
                // manager when a captioned window closes, and Xvfb has none.
                ExitProcess(0);
            }
            break;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case SAMPLE_MESSAGE_BUTTON:
                    MessageBoxW(dialog, L"你好，世界", L"样例", MB_OK);
                    setStatus(dialog, L"消息已确认");
                    return TRUE;
                case SAMPLE_ERROR_BUTTON:
                    MessageBoxW(dialog, L"出错了。", L"样例", MB_OK | MB_ICONSTOP);
                    return TRUE;
                case SAMPLE_COUNT_BUTTON:
                    setStatus(dialog, L"计数 " + std::to_wstring(++clicks));
                    return TRUE;
                case SAMPLE_OPEN_FILE_BUTTON:
                    chooseFile(dialog);
                    return TRUE;
                case SAMPLE_OPEN_SITE_BUTTON:
                    ShellExecuteW(nullptr, L"open", L"http://127.0.0.1/korvelle-e2e", nullptr,
                                  nullptr, SW_SHOWNORMAL);
                    setStatus(dialog, L"网址已打开");
                    return TRUE;
                case SAMPLE_QUIT_BUTTON:
                    EndDialog(dialog, SAMPLE_QUIT_EXIT_CODE);
                    return TRUE;
                case IDCANCEL:
                    setStatus(dialog, L"Esc");
                    return TRUE;
            }
            break;
        case WM_CLOSE:
            EndDialog(dialog, 0);
            return TRUE;
    }
    return FALSE;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR arguments, int) {
    const std::wstring options = arguments ? arguments : L"";
    // The UI language this process got, as its exit code, for the harness's locale check.
    if (options == L"--ui-language") return GetUserDefaultUILanguage();
    warmingUp = options == L"--warm-up";
    if (options.rfind(L"--busy ", 0) == 0) busyMs = std::wcstoul(options.c_str() + 7, nullptr, 10);
    // The dialog's own class, so tests find it by class name.
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefDlgProcW;
    windowClass.cbWndExtra = DLGWINDOWEXTRA;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"KorvelleE2eSample";
    if (!RegisterClassExW(&windowClass)) return 100;
    return static_cast<int>(
        DialogBoxParamW(instance, MAKEINTRESOURCEW(SAMPLE_DIALOG), nullptr, dialogProc, 0));
}
