// Names of the files a replacement keeps beside each target while it runs.
// The replacement and its recovery must agree on them.
#pragma once

#include <string>

#include "platform/file_system.h"

namespace korvelle::switching::replacement {

struct TemporaryPaths {
    std::wstring target;
    std::wstring fresh;   // the new content, written before any target is touched
    std::wstring old;     // the original, set aside until the swap is committed
    std::wstring absent;  // empty marker: the target had no original
};

inline TemporaryPaths temporaryPaths(const std::wstring& folder, const std::wstring& fileName) {
    const std::wstring target = folder + fileName;
    return {target, target + L".korvelle-new", target + L".korvelle-old",
            target + L".korvelle-none"};
}

// Deletes a new file this replacement wrote or swapped in. A copy keeps its
// source's attributes, and a read-only file refuses deletion until they go.
inline platform::ErrorCode deleteOwnFile(platform::FileSystem& files, const std::wstring& path) {
    files.setAttributes(path, platform::attributes::kArchive);
    return files.deleteFile(path);
}

}  // namespace korvelle::switching::replacement
