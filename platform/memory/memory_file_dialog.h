// The open-file dialog, answered from a queue the test fills.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/memory/memory_file_system.h"

namespace korvelle::platform::memory {

struct DialogCall {
    std::wstring filter;
    std::wstring initialDir;
    // The queue was empty: the code under test asked more often than the test expected.
    bool unanswered;
    bool operator==(const DialogCall&) const = default;
};

class MemoryFileDialog : public FileDialog {
public:
    explicit MemoryFileDialog(MemoryFileSystem& files);

    // A path is what the user confirmed; nullopt is Cancel.
    void queueDialogAnswer(std::optional<std::wstring> answer);
    // The real dialog may move the current directory to the chosen file's folder.
    void setDialogChangesCurrentDirectory(bool changes) { changesCurrentDirectory_ = changes; }
    const std::vector<DialogCall>& dialogCalls() const { return calls_; }
    std::size_t pendingDialogAnswers() const { return answers_.size(); }

    std::optional<std::wstring> chooseFile(const std::wstring& filter,
                                           const std::wstring& initialDir) override;

private:
    MemoryFileSystem& files_;
    std::deque<std::optional<std::wstring>> answers_;
    bool changesCurrentDirectory_ = false;
    std::vector<DialogCall> calls_;
};

}  // namespace korvelle::platform::memory
