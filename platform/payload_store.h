// Read-only data carried inside the program's own executable.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace korvelle::platform {

class PayloadStore {
public:
    virtual ~PayloadStore() = default;
    // The bytes of the resource of the given type and name (names match
    // without regard to case); nullopt when the build lacks it. The bytes stay
    // valid for the life of the process.
    virtual std::optional<std::span<const std::uint8_t>> find(const std::wstring& type,
                                                              const std::wstring& name) = 0;
};

}  // namespace korvelle::platform
