// The reference for the start-up benchmark: the least a Win32 window program
// does before its window shows (register a class, create the window, show
// it, run the message loop), built with the same toolchain as korvelle.exe.
// Built with KORVELLE_SKELETON it also makes as many child windows of text as
// korvelle.exe's main window has, so that the cost of a child window (large
// under Wine) is not counted as the program's own work.
#include <windows.h>

#include <string>

namespace {

constexpr const wchar_t* kClassName = L"KorvelleEmptyWindow";

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    if (!RegisterClassExW(&windowClass)) return 1;
    HWND window =
        CreateWindowExW(0, kClassName, L"Empty window", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                        CW_USEDEFAULT, 420, 540, nullptr, nullptr, instance, nullptr);
    if (!window) return 1;
#ifdef KORVELLE_SKELETON
    constexpr int kChildWindows = 22;
    for (int child = 0; child < kChildWindows; ++child) {
        const std::wstring text = L"\u8f6c\u6362\u4e3a 1.16.1 " + std::to_wstring(child);
        CreateWindowExW(0, L"STATIC", text.c_str(), WS_CHILD | WS_VISIBLE, 16 + (child % 2) * 200,
                        8 + (child / 2) * 40, 160, 30, window,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(100 + child)), instance,
                        nullptr);
    }
#endif
    ShowWindow(window, show);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
