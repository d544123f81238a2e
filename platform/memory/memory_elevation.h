// The elevated start in memory: records each request and answers with what
// the test scripted (the scripted child's ElevatedRun carries what it wrote to
// the result channel); mapped network drives from a table; result channels
// named by a counter; a folder's identity from its path.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/elevation.h"
#include "platform/memory/memory_file_system.h"

namespace korvelle::platform::memory {

class MemoryElevation : public Elevation {
public:
    // What the elevated program does: gets the parameters, returns how it went.
    using Child = std::function<ElevatedRun(const std::wstring& parameters)>;

    explicit MemoryElevation(MemoryFileSystem& files);

    // --- Set-up.
    // Without a child every run is declined.
    void setElevatedChild(Child child) { child_ = std::move(child); }
    // drive: "Z:"; share: "\\server\share".
    void mapNetworkDrive(const std::wstring& drive, const std::wstring& share);
    // Non-zero: openResultChannel fails with it.
    void setResultChannelError(ErrorCode code) { channelError_ = code; }
    // The identity folderIdentity gives this folder (as spelled); other existing
    // folders get one from their final path, whatever its case; a missing one none.
    void setFolderIdentity(const std::wstring& folder, std::wstring identity) {
        identities_[folder] = std::move(identity);
    }

    // --- Every run asked for, declined ones included.
    const std::vector<std::wstring>& elevatedRuns() const { return runs_; }

    // --- Elevation.
    ElevatedRun runSelfElevated(const std::wstring& parameters) override;
    std::wstring networkPath(const std::wstring& path) override;
    Result<std::wstring> openResultChannel() override;
    std::wstring folderIdentity(const std::wstring& folder) override;

private:
    MemoryFileSystem& files_;
    Child child_;
    std::map<std::wstring, std::wstring> drives_;  // upper-case drive -> share
    ErrorCode channelError_ = error::kSuccess;
    int channelCount_ = 0;
    std::map<std::wstring, std::wstring> identities_;
    std::vector<std::wstring> runs_;
};

}  // namespace korvelle::platform::memory
