// The streaming interface: absorbs bytes block by block and pads at the end.
#include <algorithm>

#include "digest/md5.h"
#include "digest/md5_compress.h"

namespace korvelle::digest {
namespace {

constexpr std::uint32_t kBlockSize = 64;

void storeLittle(std::uint32_t value, std::uint8_t* out) {
    out[0] = static_cast<std::uint8_t>(value);
    out[1] = static_cast<std::uint8_t>(value >> 8);
    out[2] = static_cast<std::uint8_t>(value >> 16);
    out[3] = static_cast<std::uint8_t>(value >> 24);
}

}  // namespace

void DigestInit(TDigestContext& context) {
    context.state = {0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u};
    context.count = {0, 0};
    context.buffer.fill(0);
}

void DigestUpdate(TDigestContext& context, const std::uint8_t* bytes, std::uint32_t length) {
    const std::uint32_t index = (context.count[0] >> 3) % kBlockSize;

    // A 64-bit bit counter in two words; length * 8 may carry into the high word.
    const std::uint32_t lowBits = length << 3;
    context.count[0] += lowBits;
    if (context.count[0] < lowBits) {
        ++context.count[1];
    }
    context.count[1] += length >> 29;

    const std::uint32_t partLength = kBlockSize - index;
    if (length < partLength) {
        std::copy_n(bytes, length, context.buffer.data() + index);
        return;
    }

    std::copy_n(bytes, partLength, context.buffer.data() + index);
    DigestBlock(context.state, context.buffer);
    // The remaining whole blocks go straight from the caller's bytes, in one
    // call so the chaining values stay in registers.
    const std::uint32_t wholeBlocks = (length - partLength) / kBlockSize;
    compressBlocks(context.state, bytes + partLength, wholeBlocks);
    const std::uint32_t done = partLength + wholeBlocks * kBlockSize;
    std::copy_n(bytes + done, length - done, context.buffer.data());
}

void DigestFinal(TDigestContext& context, TDigest& digest) {
    std::array<std::uint8_t, 8> bitCount;
    storeLittle(context.count[0], bitCount.data());
    storeLittle(context.count[1], bitCount.data() + 4);

    // Pad to 56 bytes into a block, leaving room for the bit count.
    static constexpr std::array<std::uint8_t, kBlockSize> kPadding = {0x80};
    const std::uint32_t index = (context.count[0] >> 3) % kBlockSize;
    const std::uint32_t padLength = index < 56 ? 56 - index : 120 - index;
    DigestUpdate(context, kPadding.data(), padLength);
    DigestUpdate(context, bitCount.data(), static_cast<std::uint32_t>(bitCount.size()));

    for (std::size_t i = 0; i < context.state.size(); ++i) {
        storeLittle(context.state[i], digest.data() + 4 * i);
    }
    context = TDigestContext{};
}

}  // namespace korvelle::digest
