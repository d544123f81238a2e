#include "tests/e2e/support/file_dialog.h"

#include <dlgs.h>

#include "tests/e2e/support/child_windows.h"
#include "tests/e2e/support/failure.h"
#include "tests/e2e/support/message_box.h"

namespace korvelle::e2e {
namespace {

// The file-name field: an edit (edt1) in the classic template, or the edit inside the
// combo box cmb13 in the Explorer-style one.
std::optional<HWND> fileNameField(HWND dialog) {
    for (const ChildWindow& child : childWindows(dialog)) {
        if (child.className == L"Edit" && (child.id == edt1 || child.id == cmb13)) {
            return child.hwnd;
        }
    }
    for (const ChildWindow& child : childWindows(dialog)) {
        if (child.className == L"ComboBox" && child.id == cmb13) {
            if (HWND edit = FindWindowExW(child.hwnd, nullptr, L"Edit", nullptr)) return edit;
        }
    }
    return std::nullopt;
}

std::optional<FileDialogWindow> findFileDialog(DWORD processId) {
    for (HWND hwnd : topLevelWindowsOf(processId)) {
        if (windowClassName(hwnd) != L"#32770" || !fileNameField(hwnd)) continue;
        return FileDialogWindow{hwnd, windowText(hwnd)};
    }
    return std::nullopt;
}

void postCommand(HWND dialog, int id) {
    if (!PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                      reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)))) {
        failWithLastError(L"PostMessageW(WM_COMMAND)");
    }
}

}  // namespace

std::vector<std::wstring> FileDialogWindow::fileTypes() const {
    const auto list = tryFindChildById(hwnd, cmb1);
    if (!list) fail(L"the file dialog has no file-type list:" + describeChildren(hwnd));
    const DWORD_PTR count = sendMessageTo(list->hwnd, CB_GETCOUNT, 0, 0, L"CB_GETCOUNT");
    std::vector<std::wstring> types;
    for (WPARAM index = 0; index < count; ++index) {
        const DWORD_PTR length =
            sendMessageTo(list->hwnd, CB_GETLBTEXTLEN, index, 0, L"CB_GETLBTEXTLEN");
        std::wstring text(static_cast<size_t>(length) + 1, L'\0');
        const DWORD_PTR copied =
            sendMessageTo(list->hwnd, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()),
                          L"CB_GETLBTEXT");
        text.resize(static_cast<size_t>(copied));
        types.push_back(std::move(text));
    }
    return types;
}

std::wstring FileDialogWindow::fileName() const {
    const auto field = fileNameField(hwnd);
    if (!field) fail(L"the file dialog has no file-name field:" + describeChildren(hwnd));
    return windowText(*field);
}

void FileDialogWindow::cancel() const {
    postCommand(hwnd, IDCANCEL);
    waitUntilClosed(hwnd);
}

void FileDialogWindow::choose(const std::wstring& path) const {
    const auto field = fileNameField(hwnd);
    if (!field) fail(L"the file dialog has no file-name field:" + describeChildren(hwnd));
    sendMessageTo(*field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()), L"WM_SETTEXT");
    postCommand(hwnd, IDOK);
    if (!pollUntil([&] { return !IsWindow(hwnd); }, kUiTimeout)) {
        fail(L"the file dialog stayed open for " + std::to_wstring(kUiTimeout.count()) +
             L" ms after choosing " + path);
    }
}

FileDialogWindow waitForFileDialog(DWORD processId, std::chrono::milliseconds timeout) {
    if (auto dialog = tryWaitForFileDialog(processId, timeout)) return *dialog;
    fail(L"timed out after " + std::to_wstring(timeout.count()) +
         L" ms waiting for a file dialog of process " + std::to_wstring(processId));
}

std::optional<FileDialogWindow> tryWaitForFileDialog(DWORD processId,
                                                     std::chrono::milliseconds timeout) {
    std::optional<FileDialogWindow> dialog;
    pollUntil(
        [&] {
            dialog = findFileDialog(processId);
            return dialog.has_value();
        },
        timeout);
    return dialog;
}

}  // namespace korvelle::e2e
