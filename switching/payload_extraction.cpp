/*
 * Looks the payload up before writing, so a missing one creates no file at path; otherwise the
 * write's own error code goes back unchanged.
 */
#include "switching/payload_extraction.h"

namespace korvelle::switching {

platform::ErrorCode extractPayload(platform::PayloadStore& payloads, platform::FileSystem& files,
                                   const std::wstring& type, const std::wstring& name,
                                   const std::wstring& path) {
    const auto bytes = payloads.find(type, name);
    if (!bytes) return platform::error::kResourceNameNotFound;
    return files.writeNewFile(path, *bytes);
}

}  // namespace korvelle::switching
