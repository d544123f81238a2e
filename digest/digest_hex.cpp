/*
 * Turns a digest into text by looking up each nibble in a digit table.
 */
#include "digest/md5.h"

namespace korvelle::digest {

std::string DigestHex(const TDigest& digest) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * digest.size());
    for (const std::uint8_t byte : digest) {
        // The byte 0xd4 gives 'd' from the shift and '4' from the mask.
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0f];
    }
    return text;
}

}  // namespace korvelle::digest
