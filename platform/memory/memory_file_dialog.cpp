/*
 * Notes each request for a file, hands out the next queued answer and, if told to, moves the file
 * system's current directory to the chosen file's folder.
 */
#include "platform/memory/memory_file_dialog.h"

#include <utility>

namespace korvelle::platform::memory {

MemoryFileDialog::MemoryFileDialog(MemoryFileSystem& files) : files_(files) {}

void MemoryFileDialog::queueDialogAnswer(std::optional<std::wstring> answer) {
    answers_.push_back(std::move(answer));
}

std::optional<std::wstring> MemoryFileDialog::chooseFile(const std::wstring& filter,
                                                         const std::wstring& initialDir) {
    calls_.push_back({filter, initialDir, answers_.empty()});
    if (answers_.empty()) return std::nullopt;
    std::optional<std::wstring> answer = std::move(answers_.front());
    answers_.pop_front();
    if (answer && changesCurrentDirectory_) {
        const std::size_t cut = answer->rfind(L'\\');
        // For "C:\a\b.txt" the folder tested is "C:\a\". A missing one is skipped, because
        // setCurrentDirectory() would create it.
        if (cut != std::wstring::npos && files_.hasDirectory(answer->substr(0, cut + 1))) {
            files_.setCurrentDirectory(answer->substr(0, cut));
        }
    }
    return answer;
}

}  // namespace korvelle::platform::memory
