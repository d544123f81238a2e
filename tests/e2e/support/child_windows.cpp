#include "tests/e2e/support/child_windows.h"

#include <cwchar>

#include "tests/e2e/support/failure.h"

namespace korvelle::e2e {
namespace {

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

DWORD_PTR sendMessageTo(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                        std::wstring_view what) {
    DWORD_PTR result = 0;
    // Not SMTO_ABORTIFHUNG: Wine counts a thread that has taken no message for 5 s as hung
    // (a window at work, or one slowed by a busy machine), and the read would fail at once
    // instead of waiting for the window to answer.
    if (!SendMessageTimeoutW(hwnd, message, wParam, lParam, SMTO_NORMAL,
                             static_cast<UINT>(kMessageTimeout.count()), &result)) {
        const DWORD code = GetLastError();
        std::wstring reason =
            code == ERROR_TIMEOUT
                ? L"no answer within " + std::to_wstring(kMessageTimeout.count()) + L" ms"
                : L"Windows error " + std::to_wstring(code);
        fail(std::wstring(what) + L" to the " + nameWindow(hwnd) + L" failed: " + reason);
    }
    return result;
}

bool answersMessages(HWND hwnd, std::chrono::milliseconds timeout) {
    DWORD_PTR ignored = 0;
    return SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG,
                               static_cast<UINT>(timeout.count()), &ignored) != 0;
}

std::wstring windowText(HWND hwnd) {
    const DWORD_PTR length = sendMessageTo(hwnd, WM_GETTEXTLENGTH, 0, 0, L"WM_GETTEXTLENGTH");
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const DWORD_PTR copied = sendMessageTo(hwnd, WM_GETTEXT, text.size(),
                                           reinterpret_cast<LPARAM>(text.data()), L"WM_GETTEXT");
    text.resize(static_cast<size_t>(copied));
    return text;
}

std::wstring windowCaption(HWND hwnd) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring windowClassName(HWND hwnd) {
    wchar_t name[256] = {};
    const int length = GetClassNameW(hwnd, name, 256);
    return std::wstring(name, static_cast<size_t>(length));
}

std::wstring nameWindow(HWND hwnd) {
    wchar_t handle[32] = {};
    swprintf(handle, 32, L"0x%lx", static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(hwnd)));
    std::wstring text = std::wstring(L"window ") + handle;
    if (!IsWindow(hwnd)) return text + L" (no longer there)";
    text += L" of class '" + windowClassName(hwnd) + L"'";
    const std::wstring caption = windowCaption(hwnd);
    if (!caption.empty()) text += L" captioned '" + caption + L"'";
    return text;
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
    for (HWND hwnd : handles) {
        // The list is a snapshot: a child destroyed since (a closing box's buttons) is
        // left out rather than failing the read of its text.
        try {
            children.push_back(describeWindow(hwnd));
        } catch (const HarnessFailure&) {
            if (IsWindow(hwnd)) throw;
        }
    }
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
        fail(L"timed out after " + std::to_wstring(timeout.count()) +
             L" ms waiting for the text '" + expected + L"' in the " + nameWindow(hwnd) +
             L"; it shows '" + last + L"'");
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
