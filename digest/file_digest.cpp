// Hashes a file straight out of a read-only mapping, in one update, or a held
// file as it is read.
#include <algorithm>
#include <vector>

#include "digest/md5.h"

namespace korvelle::digest {

void FileDigest(platform::FileSystem& files, const std::wstring& path, TDigest& out) {
    TDigestContext context;
    DigestInit(context);
    {
        const auto mapped = files.mapReadOnly(path);
        if (mapped.ok()) {
            const std::span<const std::uint8_t> bytes = mapped.value()->bytes();
            // A size that does not fit the 32-bit length would be hashed truncated;
            // such a file is left out, so it gets the empty-input digest like any
            // other file that cannot be read.
            const auto length = static_cast<std::uint32_t>(bytes.size());
            if (length == bytes.size()) {
                DigestUpdate(context, bytes.data(), length);
            }
        }
    }
    DigestFinal(context, out);
}

std::string DigestHex(std::span<const std::uint8_t> bytes) {
    TDigestContext context;
    DigestInit(context);
    DigestUpdate(context, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    TDigest out{};
    DigestFinal(context, out);
    return DigestHex(out);
}

platform::Result<std::string> HeldDigestHex(platform::HeldForReading& file) {
    using R = platform::Result<std::string>;
    if (file.size() > 0xFFFFFFFFull) return R::failure(platform::error::kFileTooLarge);
    // Small enough to be read into and digested from the processor's cache,
    // and for the allocator to reuse rather than map afresh each time.
    constexpr std::uint64_t kChunk = 64 << 10;
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(std::min(file.size(), kChunk)));
    TDigestContext context;
    DigestInit(context);
    for (;;) {
        const auto got = file.read(buffer);
        if (!got) return R::failure(got.error());
        if (*got == 0) break;
        DigestUpdate(context, buffer.data(), static_cast<std::uint32_t>(*got));
    }
    TDigest out{};
    DigestFinal(context, out);
    return DigestHex(out);
}

platform::Result<std::string> FileDigestHex(platform::FileSystem& files, const std::wstring& path) {
    const auto mapped = files.mapReadOnly(path);
    if (!mapped) {
        if (mapped.error() == platform::error::kFileInvalid)
            return DigestHex(std::span<const std::uint8_t>());
        return platform::Result<std::string>::failure(mapped.error());
    }
    const std::span<const std::uint8_t> bytes = mapped.value()->bytes();
    if (static_cast<std::uint32_t>(bytes.size()) != bytes.size())
        return platform::Result<std::string>::failure(platform::error::kFileTooLarge);
    return DigestHex(bytes);
}

}  // namespace korvelle::digest
