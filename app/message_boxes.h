// The program's kinds of box: the message (no icon, or the warning icon when it
// tells of a failure) and the default error box (stop icon), all with one OK
// button and the application title.
#pragma once

#include <windows.h>

#include <string>

#include "window_words/window_box.h"

namespace korvelle::app {

inline constexpr const wchar_t* kApplicationTitle = L"Korvelle";

// An error text gets a closing period when its last character sorts after ".".
std::wstring withClosingPeriod(std::wstring text);

enum class MessageTone { Plain, Warning };

void showMessage(HWND owner, const std::wstring& text, MessageTone tone = MessageTone::Plain);
void showErrorBox(HWND owner, const std::wstring& text);
// The box of an outcome's tone: the message, the warning or the error box.
void showToned(HWND owner, const std::wstring& text, window_words::Tone tone);

// Yes/No question without an owner; true for Yes.
bool askYesNo(const std::wstring& text, const std::wstring& caption);
// The same where Yes risks the user's files: Enter answers No.
bool askYesNoDefaultNo(const std::wstring& text, const std::wstring& caption);

}  // namespace korvelle::app
