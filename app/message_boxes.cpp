#include "app/message_boxes.h"

namespace korvelle::app {

std::wstring withClosingPeriod(std::wstring text) {
    if (!text.empty() && text.back() > L'.') text += L'.';
    return text;
}

void showMessage(HWND owner, const std::wstring& text, MessageTone tone) {
    const UINT icon = tone == MessageTone::Warning ? MB_ICONWARNING : 0;
    MessageBoxW(owner, text.c_str(), kApplicationTitle, MB_OK | icon);
}

void showErrorBox(HWND owner, const std::wstring& text) {
    MessageBoxW(owner, withClosingPeriod(text).c_str(), kApplicationTitle, MB_OK | MB_ICONSTOP);
}

void showToned(HWND owner, const std::wstring& text, window_words::Tone tone) {
    switch (tone) {
        case window_words::Tone::Plain:
            showMessage(owner, text);
            break;
        case window_words::Tone::Warning:
            showMessage(owner, text, MessageTone::Warning);
            break;
        case window_words::Tone::Error:
            showErrorBox(owner, text);
            break;
    }
}

namespace {

bool ask(const std::wstring& text, const std::wstring& caption, UINT defaultButton) {
    // Task-modal: with no owner, this keeps the window from taking a second
    // close request while the question is open.
    return MessageBoxW(nullptr, text.c_str(), caption.c_str(),
                       MB_YESNO | MB_TASKMODAL | defaultButton) == IDYES;
}

}  // namespace

bool askYesNo(const std::wstring& text, const std::wstring& caption) {
    return ask(text, caption, MB_DEFBUTTON1);
}

bool askYesNoDefaultNo(const std::wstring& text, const std::wstring& caption) {
    return ask(text, caption, MB_DEFBUTTON2);
}

}  // namespace korvelle::app
