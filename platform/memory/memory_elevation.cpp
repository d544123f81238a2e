#include "platform/memory/memory_elevation.h"

#include <cwctype>

namespace korvelle::platform::memory {

namespace {

std::wstring upper(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(c));
    return text;
}

}  // namespace

MemoryElevation::MemoryElevation(MemoryFileSystem& files) : files_(files) {}

void MemoryElevation::mapNetworkDrive(const std::wstring& drive, const std::wstring& share) {
    drives_[upper(drive)] = share;
}

ElevatedRun MemoryElevation::runSelfElevated(const std::wstring& parameters) {
    runs_.push_back(parameters);
    if (!child_) return ElevatedRun{ElevatedRunStatus::Declined, error::kCancelled, 0};
    return child_(parameters);
}

std::wstring MemoryElevation::networkPath(const std::wstring& path) {
    if (path.size() < 2 || path[1] != L':') return path;
    auto share = drives_.find(upper(path.substr(0, 2)));
    if (share == drives_.end()) return path;
    return share->second + path.substr(2);
}

Result<std::wstring> MemoryElevation::newTemporaryFile() {
    if (tempFileError_ != error::kSuccess) return Result<std::wstring>::failure(tempFileError_);
    if (ErrorCode code = files_.createDirectoryPath(tempFolder_); code != error::kSuccess)
        return Result<std::wstring>::failure(code);
    std::wstring path;
    ErrorCode code = error::kSuccess;
    do {
        path = tempFolder_ + L"kor" + std::to_wstring(++tempCount_) + L".tmp";
        code = files_.writeNewFile(path, {});
    } while (code == error::kFileExists);
    if (code != error::kSuccess) return Result<std::wstring>::failure(code);
    return path;
}

}  // namespace korvelle::platform::memory
