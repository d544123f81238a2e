/*
 * Stores byte payloads under a case-folded type and name, and finds them again as views, not
 * copies.
 */
#include "platform/memory/memory_payload_store.h"

#include "platform/memory/path_text.h"

namespace korvelle::platform::memory {

namespace {
std::wstring payloadKey(const std::wstring& type, const std::wstring& name) {
    // The separator keeps "AB" + "C" and "A" + "BC" from sharing a key.
    return foldCase(type) + L'\n' + foldCase(name);
}
}  // namespace

void MemoryPayloadStore::addPayload(const std::wstring& type, const std::wstring& name,
                                    std::vector<std::uint8_t> bytes) {
    buffers_.push_back(std::move(bytes));
    // Points into buffers_, whose elements must therefore not move as it grows. Adding a key again
    // redirects it, but the old buffer stays for views already handed out.
    byKey_[payloadKey(type, name)] = &buffers_.back();
}

void MemoryPayloadStore::addPayload(const std::wstring& type, const std::wstring& name,
                                    std::string_view bytes) {
    addPayload(type, name, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

std::optional<std::span<const std::uint8_t>> MemoryPayloadStore::find(const std::wstring& type,
                                                                      const std::wstring& name) {
    // Logged before the search, in the caller's spelling, so misses are recorded too.
    lookups_.emplace_back(type, name);
    auto it = byKey_.find(payloadKey(type, name));
    if (it == byKey_.end()) return std::nullopt;
    return std::span<const std::uint8_t>(*it->second);
}

}  // namespace korvelle::platform::memory
