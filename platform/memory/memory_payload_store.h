// Resources of the program's own executable, held in memory.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/payload_store.h"

namespace korvelle::platform::memory {

class MemoryPayloadStore : public PayloadStore {
public:
    // Type and name match without regard to ASCII case, as FindResourceW does.
    void addPayload(const std::wstring& type, const std::wstring& name,
                    std::vector<std::uint8_t> bytes);
    void addPayload(const std::wstring& type, const std::wstring& name, std::string_view bytes);
    // Every find call as (type, name).
    const std::vector<std::pair<std::wstring, std::wstring>>& payloadLookups() const {
        return lookups_;
    }

    std::optional<std::span<const std::uint8_t>> find(const std::wstring& type,
                                                      const std::wstring& name) override;

private:
    // Replaced payloads stay alive: spans handed out must not dangle.
    std::list<std::vector<std::uint8_t>> buffers_;
    std::map<std::wstring, const std::vector<std::uint8_t>*> byKey_;
    std::vector<std::pair<std::wstring, std::wstring>> lookups_;
};

}  // namespace korvelle::platform::memory
