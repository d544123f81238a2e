/*
 * Answers requests for an elevated run, network paths, result channels and folder identities from
 * what was set up beforehand. Drive letters are upper-cased when stored and when looked up, so
 * "z:" finds "Z:". The file system is asked only for a folder whose identity was not set.
 */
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
    // With Z: mapped to \\server\share, "z:\a.txt" becomes "\\server\share\a.txt".
    return share->second + path.substr(2);
}

Result<std::wstring> MemoryElevation::openResultChannel() {
    if (channelError_ != error::kSuccess) return Result<std::wstring>::failure(channelError_);
    std::wstring digits = std::to_wstring(++channelCount_);
    // Pads to 32 digits; an int has at most 10, so the difference stays positive.
    digits.insert(0, 32 - digits.size(), L'0');
    return L"\\\\.\\pipe\\korvelle-" + digits;
}

std::wstring MemoryElevation::folderIdentity(const std::wstring& folder) {
    if (auto it = identities_.find(folder); it != identities_.end()) return it->second;
    // As the system's file index: one folder, however it is spelled or
    // reached; nothing for a folder that is not there.
    if (!files_.hasDirectory(folder)) return {};
    // Hashing the upper-cased final path gives a link and its target the same text.
    return L"1:" +
           std::to_wstring(std::hash<std::wstring>{}(upper(files_.finalPath(folder))) % 100000);
}

}  // namespace korvelle::platform::memory
