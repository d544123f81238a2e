#include "app/message_boxes.h"

namespace korvelle::app {

std::wstring withClosingPeriod(std::wstring text) {
    if (!text.empty() && text.back() > L'.') text += L'.';
    return text;
}

void showMessage(HWND owner, const std::wstring& text) {
    MessageBoxW(owner, text.c_str(), kApplicationTitle, MB_OK);
}

void showErrorBox(HWND owner, const std::wstring& text) {
    MessageBoxW(owner, withClosingPeriod(text).c_str(), kApplicationTitle, MB_OK | MB_ICONSTOP);
}

bool askYesNo(const std::wstring& text, const std::wstring& caption) {
    // Task-modal: with no owner, this keeps the window from taking a second
    // close request while the question is open.
    return MessageBoxW(nullptr, text.c_str(), caption.c_str(), MB_YESNO | MB_TASKMODAL) == IDYES;
}

}  // namespace korvelle::app
