// MD5 message digest (RFC 1321) of byte strings and whole files, and its text
// form. Used to recognise the installed game executable.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "platform/file_system.h"

namespace korvelle::digest {

using TDigest = std::array<std::uint8_t, 16>;

// Running state of one digest.
struct TDigestContext {
    std::array<std::uint32_t, 4> state;   // chaining values A, B, C, D
    std::array<std::uint32_t, 2> count;   // message bits absorbed, low word first
    std::array<std::uint8_t, 64> buffer;  // bytes of the incomplete block
};

void DigestInit(TDigestContext& context);
void DigestUpdate(TDigestContext& context, const std::uint8_t* bytes, std::uint32_t length);
// Pads, writes the digest and wipes the whole context.
void DigestFinal(TDigestContext& context, TDigest& digest);

// The MD5 compression of one 64-byte block into the four state words.
void DigestBlock(std::array<std::uint32_t, 4>& state, std::span<const std::uint8_t, 64> block);

// Digest of the whole file. A file that cannot be mapped (missing, unreadable,
// locked, empty, 4 GiB or more) gives the digest of empty input; never an error.
void FileDigest(platform::FileSystem& files, const std::wstring& path, TDigest& out);

// The MD5 text of the whole file, or why it could not be read (missing,
// locked, 4 GiB or more). An empty file has the empty-input digest.
platform::Result<std::string> FileDigestHex(platform::FileSystem& files, const std::wstring& path);

// The MD5 text of what a held file holds from where its reading stands to its
// end, or why it could not be read; 4 GiB or more fails as for FileDigestHex.
platform::Result<std::string> HeldDigestHex(platform::HeldForReading& file);

// The MD5 text of a byte string.
std::string DigestHex(std::span<const std::uint8_t> bytes);

// 32 lowercase hexadecimal digits, bytes in digest order, high nibble first.
std::string DigestHex(const TDigest& digest);

}  // namespace korvelle::digest
