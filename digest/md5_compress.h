// Inside the digest unit: compression of consecutive 64-byte blocks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace korvelle::digest {

// Same as DigestBlock on each of `count` blocks in turn.
void compressBlocks(std::array<std::uint32_t, 4>& state, const std::uint8_t* blocks,
                    std::size_t count);

}  // namespace korvelle::digest
