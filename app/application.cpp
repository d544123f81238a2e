#include "app/application.h"

#include <stdexcept>

#include "app/resources/resource_ids.h"
#include "app/wording.h"

namespace korvelle::app {
namespace {

// Posted to itself: activation is handed on once the activating message is done.
constexpr UINT kActivateMainWindow = WM_APP + 1;

}  // namespace

Application::Application(HINSTANCE instance, const std::wstring& title) : instance_(instance) {
    // No common controls here: the only one, the directory's hint, loads them
    // when it is first needed.
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &WindowBase::windowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_KORVELLE),
                                                      IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                                      GetSystemMetrics(SM_CYICON), LR_SHARED));
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_KORVELLE),
                                                        IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                        GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kClassName;
    if (!RegisterClassExW(&windowClass))
        throw std::runtime_error(exceptionText(texts::TextId::CannotRegisterApplicationClass));

    // A visible window of no size at the screen's centre: it is only the taskbar entry.
    HWND window =
        CreateWindowExW(0, kClassName, title.c_str(),
                        WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                        GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
                        nullptr, nullptr, instance, creationParameter());
    if (!window)
        throw std::runtime_error(exceptionText(texts::TextId::CannotCreateApplicationWindow));
    // Only Restore, Minimize and Close make sense on the taskbar entry.
    HMENU systemMenu = GetSystemMenu(window, FALSE);
    DeleteMenu(systemMenu, SC_MAXIMIZE, MF_BYCOMMAND);
    DeleteMenu(systemMenu, SC_SIZE, MF_BYCOMMAND);
    DeleteMenu(systemMenu, SC_MOVE, MF_BYCOMMAND);
    ShowWindow(window, SW_SHOWNOACTIVATE);
}

void Application::paintPending() {
    // Bounded: a window that never validates would keep offering WM_PAINT.
    MSG message{};
    for (int i = 0; i < 64 && PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE); ++i)
        DispatchMessageW(&message);
}

int Application::run(const std::function<bool(MSG&)>& keyFilter) {
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (keyFilter && keyFilter(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

LRESULT Application::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND window = hwnd();
    switch (message) {
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE && mainWindow_) {
                PostMessageW(window, kActivateMainWindow, 0, 0);
            }
            return 0;
        case kActivateMainWindow:
            if (mainWindow_ && IsWindowVisible(mainWindow_) && !IsIconic(window)) {
                // A box open over the main window is the one to activate.
                HWND popup = GetLastActivePopup(mainWindow_);
                SetActiveWindow(popup && IsWindowEnabled(popup) ? popup : mainWindow_);
            }
            return 0;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_CLOSE) {
                if (mainWindow_) PostMessageW(mainWindow_, WM_CLOSE, 0, 0);
                return 0;
            }
            break;
        case WM_CLOSE:
            // The taskbar's close asks the main window, which may refuse.
            if (mainWindow_) PostMessageW(mainWindow_, WM_CLOSE, 0, 0);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace korvelle::app
