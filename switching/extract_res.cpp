/*
 * Copies one payload from the store into a new file; the bool form drops the reason for a failure.
 */
#include "switching/extract_res.h"

namespace korvelle::switching {

platform::ErrorCode extractResource(platform::PayloadStore& payloads, platform::FileSystem& files,
                                    const std::wstring& type, const std::wstring& name,
                                    const std::wstring& path) {
    const auto bytes = payloads.find(type, name);
    // A missing payload returns before the file system is touched, so nothing appears at path.
    if (!bytes) return platform::error::kResourceNameNotFound;
    return files.writeNewFile(path, *bytes);
}

bool ExtractRes(platform::PayloadStore& payloads, platform::FileSystem& files,
                const std::wstring& type, const std::wstring& name, const std::wstring& path) {
    return extractResource(payloads, files, type, name, path) == platform::error::kSuccess;
}

}  // namespace korvelle::switching
