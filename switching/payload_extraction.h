// Writing one payload of this build to a file.
#pragma once

#include <string>

#include "platform/error.h"
#include "platform/file_system.h"
#include "platform/payload_store.h"

namespace korvelle::switching {

// Writes the payload of the given type and name to path, which must not
// exist, flushed to disk. kResourceNameNotFound when the build lacks it;
// a write failing part-way leaves the partial file to the caller.
platform::ErrorCode extractPayload(platform::PayloadStore& payloads, platform::FileSystem& files,
                                   const std::wstring& type, const std::wstring& name,
                                   const std::wstring& path);

}  // namespace korvelle::switching
