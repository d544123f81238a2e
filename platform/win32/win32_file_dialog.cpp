#include "platform/win32/win32_file_dialog.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "platform/win32/system_library.h"

namespace korvelle::platform::win32 {
namespace {

// Long paths fit; the dialog reports a too-small buffer rather than cutting.
constexpr std::size_t kPathBuffer = 32768;

}  // namespace

std::wstring Win32FileDialog::toFilterList(const std::wstring& filter) {
    std::wstring list = filter;
    std::replace(list.begin(), list.end(), L'|', L'\0');
    // The list ends with two nulls; c_str() adds the second.
    if (list.empty() || list.back() != L'\0') list.push_back(L'\0');
    return list;
}

std::optional<std::wstring> Win32FileDialog::chooseFile(const std::wstring& filter,
                                                        const std::wstring& initialDir) {
    const std::wstring filterList = toFilterList(filter);
    std::vector<wchar_t> file(kPathBuffer, L'\0');
    if (lastChoice_.size() < file.size())
        std::copy(lastChoice_.begin(), lastChoice_.end(), file.begin());

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner_ ? owner_() : nullptr;
    dialog.lpstrFilter = filter.empty() ? nullptr : filterList.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrInitialDir = initialDir.empty() ? nullptr : initialDir.c_str();
    // No existence check on purpose: the caller looks at what was chosen.
    dialog.Flags = OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_EXPLORER;

    auto* open = comdlg32().find<decltype(::GetOpenFileNameW)>("GetOpenFileNameW");
    if (!open || !open(&dialog)) return std::nullopt;  // cancelled or failed
    lastChoice_.assign(file.data());
    return lastChoice_;
}

}  // namespace korvelle::platform::win32
