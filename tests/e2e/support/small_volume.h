// A small volume that fills up: a tmpfs of a few KiB mounted on a folder on the Unix side,
// so that a write there fails for a full disk (Wine reports ERROR_DISK_FULL) while the
// folders around it have room. Mounting needs root; a test skips where it cannot.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "tests/e2e/support/text.h"

namespace korvelle::e2e {

// Why this machine cannot mount a small volume (not root, no mount), or nothing when it
// can; probed once per test program.
std::optional<std::wstring> whySmallVolumesCannotBeMounted();

#define KORVELLE_SKIP_WITHOUT_SMALL_VOLUMES()                                   \
    do {                                                                        \
        if (const auto why = ::korvelle::e2e::whySmallVolumesCannotBeMounted()) \
            GTEST_SKIP() << ::korvelle::e2e::toUtf8(*why);                      \
    } while (false)

// A tmpfs of `bytes` mounted on `folder` (a Windows path, made when missing) until
// unmount() or the destructor.
class SmallVolume {
public:
    SmallVolume(const std::wstring& folder, std::uint32_t bytes);
    ~SmallVolume();
    SmallVolume(const SmallVolume&) = delete;
    SmallVolume& operator=(const SmallVolume&) = delete;

    void unmount();

private:
    std::wstring folder_;
    std::wstring unixPath_;
    bool mounted_ = false;
};

}  // namespace korvelle::e2e
