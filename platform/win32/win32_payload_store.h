// Resources embedded in the program's own executable.
#pragma once

#include "platform/payload_store.h"

namespace korvelle::platform::win32 {

class Win32PayloadStore final : public PayloadStore {
public:
    std::optional<std::span<const std::uint8_t>> find(const std::wstring& type,
                                                      const std::wstring& name) override;
};

}  // namespace korvelle::platform::win32
