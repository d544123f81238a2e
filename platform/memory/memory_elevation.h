// The elevated start in memory: records each request and answers with what
// the test scripted (the scripted child may write its result file into the
// memory file system); mapped network drives from a table; temporary files
// made in the memory file system.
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
    // The folder newTemporaryFile creates its files in (made when missing).
    void setTemporaryFolder(const std::wstring& folder) { tempFolder_ = folder; }
    // Non-zero: newTemporaryFile fails with it.
    void setTemporaryFileError(ErrorCode code) { tempFileError_ = code; }

    // --- Every run asked for, declined ones included.
    const std::vector<std::wstring>& elevatedRuns() const { return runs_; }

    // --- Elevation.
    ElevatedRun runSelfElevated(const std::wstring& parameters) override;
    std::wstring networkPath(const std::wstring& path) override;
    Result<std::wstring> newTemporaryFile() override;

private:
    MemoryFileSystem& files_;
    Child child_;
    std::map<std::wstring, std::wstring> drives_;  // upper-case drive -> share
    std::wstring tempFolder_ = L"C:\\Users\\player\\AppData\\Local\\Temp\\";
    ErrorCode tempFileError_ = error::kSuccess;
    int tempCount_ = 0;
    std::vector<std::wstring> runs_;
};

}  // namespace korvelle::platform::memory
