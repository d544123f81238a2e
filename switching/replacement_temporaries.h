// Names of the files a replacement keeps beside each target while it runs.
// The replacement and its recovery must agree on them.
#pragma once

#include <string>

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

}  // namespace korvelle::switching::replacement
