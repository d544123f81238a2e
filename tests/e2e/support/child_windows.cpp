#include "tests/e2e/support/child_windows.h"

#include "tests/e2e/support/failure.h"

namespace korvelle::e2e {
namespace {

constexpr UINT kSendTimeoutMs = 2000;

BOOL CALLBACK collectChild(HWND hwnd, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
    return TRUE;
}

struct ProcessWindows {
    DWORD processId;
    bool visibleOnly;
    std::vector<HWND> found;
};

BOOL CALLBACK collectTopLevel(HWND hwnd, LPARAM data) {
    auto* query = reinterpret_cast<ProcessWindows*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    if (owner == query->processId && (!query->visibleOnly || IsWindowVisible(hwnd))) {
        query->found.push_back(hwnd);
    }
    return TRUE;
}

}  // namespace

std::wstring windowText(HWND hwnd) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs,
                             &length)) {
        failWithLastError(L"WM_GETTEXTLENGTH");
    }
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                             SMTO_ABORTIFHUNG, kSendTimeoutMs, &copied)) {
        failWithLastError(L"WM_GETTEXT");
    }
    text.resize(static_cast<size_t>(copied));
    return text;
}

std::wstring windowClassName(HWND hwnd) {
    wchar_t name[256] = {};
    const int length = GetClassNameW(hwnd, name, 256);
    return std::wstring(name, static_cast<size_t>(length));
}

RECT clientRectOnScreen(HWND hwnd) {
    RECT rect{};
    if (!GetClientRect(hwnd, &rect)) failWithLastError(L"GetClientRect");
    MapWindowPoints(hwnd, HWND_DESKTOP, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

ChildWindow describeWindow(HWND hwnd) {
    ChildWindow child;
    child.hwnd = hwnd;
    child.parent = GetAncestor(hwnd, GA_PARENT);
    child.className = windowClassName(hwnd);
    child.text = windowText(hwnd);
    child.id = GetDlgCtrlID(hwnd);
    GetWindowRect(hwnd, &child.rect);
    if (child.parent != nullptr && child.parent != GetDesktopWindow()) {
        MapWindowPoints(HWND_DESKTOP, child.parent, reinterpret_cast<POINT*>(&child.rect), 2);
    }
    child.style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    child.exStyle = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE));
    child.visible = IsWindowVisible(hwnd) != FALSE;
    child.enabled = IsWindowEnabled(hwnd) != FALSE;
    return child;
}

std::vector<ChildWindow> childWindows(HWND parent) {
    std::vector<HWND> handles;
    EnumChildWindows(parent, collectChild, reinterpret_cast<LPARAM>(&handles));
    std::vector<ChildWindow> children;
    children.reserve(handles.size());
    for (HWND hwnd : handles) children.push_back(describeWindow(hwnd));
    return children;
}

std::vector<ChildWindow> directChildWindows(HWND parent) {
    std::vector<ChildWindow> direct;
    for (ChildWindow& child : childWindows(parent)) {
        if (child.parent == parent) direct.push_back(std::move(child));
    }
    return direct;
}

std::optional<ChildWindow> tryFindChildByText(HWND parent, const std::wstring& text) {
    for (ChildWindow& child : childWindows(parent)) {
        if (child.text == text) return std::move(child);
    }
    return std::nullopt;
}

std::optional<ChildWindow> tryFindChildById(HWND parent, int id) {
    for (ChildWindow& child : childWindows(parent)) {
        if (child.id == id) return std::move(child);
    }
    return std::nullopt;
}

std::wstring describeChildren(HWND parent) {
    std::wstring lines;
    for (const ChildWindow& child : childWindows(parent)) {
        lines += L"\n  " + child.className + L" id " + std::to_wstring(child.id) + L" '" +
                 child.text + L"' (" + std::to_wstring(child.rect.left) + L"," +
                 std::to_wstring(child.rect.top) + L" " + std::to_wstring(child.width()) + L"x" +
                 std::to_wstring(child.height()) + L")";
    }
    return lines.empty() ? L" (no children)" : lines;
}

ChildWindow findChildByText(HWND parent, const std::wstring& text) {
    if (auto child = tryFindChildByText(parent, text)) return *child;
    fail(L"no child window with text '" + text + L"'; the children are:" +
         describeChildren(parent));
}

ChildWindow findChildById(HWND parent, int id) {
    if (auto child = tryFindChildById(parent, id)) return *child;
    fail(L"no child window with id " + std::to_wstring(id) + L"; the children are:" +
         describeChildren(parent));
}

void waitForText(HWND hwnd, const std::wstring& expected, std::chrono::milliseconds timeout) {
    std::wstring last;
    if (!pollUntil(
            [&] {
                last = windowText(hwnd);
                return last == expected;
            },
            timeout)) {
        fail(L"timed out waiting for the text '" + expected + L"'; the window shows '" + last +
             L"'");
    }
}

void clickButton(HWND button) {
    if (!PostMessageW(button, BM_CLICK, 0, 0)) failWithLastError(L"PostMessageW(BM_CLICK)");
}

void closeWindow(HWND hwnd) {
    if (!PostMessageW(hwnd, WM_CLOSE, 0, 0)) failWithLastError(L"PostMessageW(WM_CLOSE)");
}

std::vector<HWND> topLevelWindowsOf(DWORD processId, bool visibleOnly) {
    ProcessWindows query{processId, visibleOnly, {}};
    EnumWindows(collectTopLevel, reinterpret_cast<LPARAM>(&query));
    return query.found;
}

}  // namespace korvelle::e2e
