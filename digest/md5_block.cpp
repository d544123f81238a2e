// The MD5 compression function, fully unrolled. The step forms are chosen for
// a short dependency chain: the message word and the constant go into `a`
// before the round function, and G is split into two disjoint halves that are
// added separately, so only the last AND waits for the newest value `b`.
#include <bit>
#include <cstring>

#include "digest/md5.h"
#include "digest/md5_compress.h"

namespace korvelle::digest {
namespace {

using Word = std::uint32_t;

// Reads message word index, 0 to 15, of a 64-byte block, least significant byte first as MD5
// defines it: the bytes 01 02 03 04 give 0x04030201 on either branch.
inline Word word(const std::uint8_t* block, int index) {
    const std::uint8_t* p = block + 4 * index;
    if constexpr (std::endian::native == std::endian::little) {
        Word value;
        // The block may lie at any address in a caller's buffer, so the word is copied out;
        // reading through a cast pointer would break the alignment and aliasing rules.
        std::memcpy(&value, p, sizeof value);
        return value;
    } else {
        return Word{p[0]} | Word{p[1]} << 8 | Word{p[2]} << 16 | Word{p[3]} << 24;
    }
}

// F(b,c,d) = (b & c) | (~b & d), written as a select.
template <int S>
inline void stepF(Word& a, Word b, Word c, Word d, Word wordPlusConstant) {
    a += wordPlusConstant;
    // Where a bit of b is 1 the two xors with d cancel and leave c; where it is 0, d comes
    // through. With b = 1100, c = 1010, d = 0110 the result is 1010.
    a += d ^ (b & (c ^ d));
    // The rotation has to come after the additions above and before b is added. Unsigned words
    // wrap modulo 2^32, which MD5 relies on.
    a = std::rotl(a, S) + b;
}

// G(b,c,d) = (b & d) | (c & ~d); the two halves never share a bit.
template <int S>
inline void stepG(Word& a, Word b, Word c, Word d, Word wordPlusConstant) {
    a += wordPlusConstant;
    // With b = 1100, c = 1010, d = 0110 this half is 1000 and the next 0100; their sum 1100 equals
    // their OR, as no carry can arise.
    a += ~d & c;
    a += d & b;
    a = std::rotl(a, S) + b;
}

// H(b,c,d) = b ^ c ^ d: a result bit is 1 when an odd number of the three inputs have it set.
template <int S>
inline void stepH(Word& a, Word b, Word c, Word d, Word wordPlusConstant) {
    a += wordPlusConstant;
    a += b ^ c ^ d;
    a = std::rotl(a, S) + b;
}

// I(b,c,d) = c ^ (b | ~d). With b = 1100, c = 1010, d = 0110: ~d is 1001, the OR gives 1101 and
// the xor with c 0111.
template <int S>
inline void stepI(Word& a, Word b, Word c, Word d, Word wordPlusConstant) {
    a += wordPlusConstant;
    a += c ^ (b | ~d);
    a = std::rotl(a, S) + b;
}

}  // namespace

// Carries the state from block to block. blocks must hold count * 64 readable bytes; with a count
// of 0, which DigestUpdate passes when no whole block is left, nothing is read and the state is
// stored back unchanged.
void compressBlocks(std::array<std::uint32_t, 4>& state, const std::uint8_t* blocks,
                    std::size_t count) {
    // Worked on in locals because a byte pointer may alias state, which could force stores and
    // reloads around the message reads.
    Word a = state[0];
    Word b = state[1];
    Word c = state[2];
    Word d = state[3];
    for (const std::uint8_t* x = blocks; count != 0; --count, x += 64) {
        // The values on entry to this block, needed again after its 64 steps.
        const Word aa = a;
        const Word bb = b;
        const Word cc = c;
        const Word dd = d;

        // Round 1 takes the words in order, 0 to 15. Instead of moving values, the arguments shift
        // by one place per step: a is written first, then d, c and b, and after four steps the
        // names line up again. Each step needs the previous result as its b, so the calls cannot
        // be reordered.
        stepF<7>(a, b, c, d, word(x, 0) + 0xd76aa478u);
        stepF<12>(d, a, b, c, word(x, 1) + 0xe8c7b756u);
        stepF<17>(c, d, a, b, word(x, 2) + 0x242070dbu);
        stepF<22>(b, c, d, a, word(x, 3) + 0xc1bdceeeu);
        stepF<7>(a, b, c, d, word(x, 4) + 0xf57c0fafu);
        stepF<12>(d, a, b, c, word(x, 5) + 0x4787c62au);
        stepF<17>(c, d, a, b, word(x, 6) + 0xa8304613u);
        stepF<22>(b, c, d, a, word(x, 7) + 0xfd469501u);
        stepF<7>(a, b, c, d, word(x, 8) + 0x698098d8u);
        stepF<12>(d, a, b, c, word(x, 9) + 0x8b44f7afu);
        stepF<17>(c, d, a, b, word(x, 10) + 0xffff5bb1u);
        stepF<22>(b, c, d, a, word(x, 11) + 0x895cd7beu);
        stepF<7>(a, b, c, d, word(x, 12) + 0x6b901122u);
        stepF<12>(d, a, b, c, word(x, 13) + 0xfd987193u);
        stepF<17>(c, d, a, b, word(x, 14) + 0xa679438eu);
        stepF<22>(b, c, d, a, word(x, 15) + 0x49b40821u);

        // Round 2 starts at word 1 and goes on by 5 modulo 16: 1, 6, 11, 0, 5 and so on, each word
        // once.
        stepG<5>(a, b, c, d, word(x, 1) + 0xf61e2562u);
        stepG<9>(d, a, b, c, word(x, 6) + 0xc040b340u);
        stepG<14>(c, d, a, b, word(x, 11) + 0x265e5a51u);
        stepG<20>(b, c, d, a, word(x, 0) + 0xe9b6c7aau);
        stepG<5>(a, b, c, d, word(x, 5) + 0xd62f105du);
        stepG<9>(d, a, b, c, word(x, 10) + 0x02441453u);
        stepG<14>(c, d, a, b, word(x, 15) + 0xd8a1e681u);
        stepG<20>(b, c, d, a, word(x, 4) + 0xe7d3fbc8u);
        stepG<5>(a, b, c, d, word(x, 9) + 0x21e1cde6u);
        stepG<9>(d, a, b, c, word(x, 14) + 0xc33707d6u);
        stepG<14>(c, d, a, b, word(x, 3) + 0xf4d50d87u);
        stepG<20>(b, c, d, a, word(x, 8) + 0x455a14edu);
        stepG<5>(a, b, c, d, word(x, 13) + 0xa9e3e905u);
        stepG<9>(d, a, b, c, word(x, 2) + 0xfcefa3f8u);
        stepG<14>(c, d, a, b, word(x, 7) + 0x676f02d9u);
        stepG<20>(b, c, d, a, word(x, 12) + 0x8d2a4c8au);

        // Round 3 starts at word 5 and goes on by 3 modulo 16: 5, 8, 11, 14, 1.
        stepH<4>(a, b, c, d, word(x, 5) + 0xfffa3942u);
        stepH<11>(d, a, b, c, word(x, 8) + 0x8771f681u);
        stepH<16>(c, d, a, b, word(x, 11) + 0x6d9d6122u);
        stepH<23>(b, c, d, a, word(x, 14) + 0xfde5380cu);
        stepH<4>(a, b, c, d, word(x, 1) + 0xa4beea44u);
        stepH<11>(d, a, b, c, word(x, 4) + 0x4bdecfa9u);
        stepH<16>(c, d, a, b, word(x, 7) + 0xf6bb4b60u);
        stepH<23>(b, c, d, a, word(x, 10) + 0xbebfbc70u);
        stepH<4>(a, b, c, d, word(x, 13) + 0x289b7ec6u);
        stepH<11>(d, a, b, c, word(x, 0) + 0xeaa127fau);
        stepH<16>(c, d, a, b, word(x, 3) + 0xd4ef3085u);
        stepH<23>(b, c, d, a, word(x, 6) + 0x04881d05u);
        stepH<4>(a, b, c, d, word(x, 9) + 0xd9d4d039u);
        stepH<11>(d, a, b, c, word(x, 12) + 0xe6db99e5u);
        stepH<16>(c, d, a, b, word(x, 15) + 0x1fa27cf8u);
        stepH<23>(b, c, d, a, word(x, 2) + 0xc4ac5665u);

        // Round 4 starts at word 0 and goes on by 7 modulo 16: 0, 7, 14, 5, 12.
        stepI<6>(a, b, c, d, word(x, 0) + 0xf4292244u);
        stepI<10>(d, a, b, c, word(x, 7) + 0x432aff97u);
        stepI<15>(c, d, a, b, word(x, 14) + 0xab9423a7u);
        stepI<21>(b, c, d, a, word(x, 5) + 0xfc93a039u);
        stepI<6>(a, b, c, d, word(x, 12) + 0x655b59c3u);
        stepI<10>(d, a, b, c, word(x, 3) + 0x8f0ccc92u);
        stepI<15>(c, d, a, b, word(x, 10) + 0xffeff47du);
        stepI<21>(b, c, d, a, word(x, 1) + 0x85845dd1u);
        stepI<6>(a, b, c, d, word(x, 8) + 0x6fa87e4fu);
        stepI<10>(d, a, b, c, word(x, 15) + 0xfe2ce6e0u);
        stepI<15>(c, d, a, b, word(x, 6) + 0xa3014314u);
        stepI<21>(b, c, d, a, word(x, 13) + 0x4e0811a1u);
        stepI<6>(a, b, c, d, word(x, 4) + 0xf7537e82u);
        stepI<10>(d, a, b, c, word(x, 11) + 0xbd3af235u);
        stepI<15>(c, d, a, b, word(x, 2) + 0x2ad7d2bbu);
        stepI<21>(b, c, d, a, word(x, 9) + 0xeb86d391u);

        // The 64 steps alone could be run backwards; adding the entry values prevents that. The
        // sums are the next block's input.
        a += aa;
        b += bb;
        c += cc;
        d += dd;
    }
    state = {a, b, c, d};
}

// The span's fixed extent puts the 64-byte length into the type, where compressBlocks has to rely
// on its count.
void DigestBlock(std::array<std::uint32_t, 4>& state, std::span<const std::uint8_t, 64> block) {
    compressBlocks(state, block.data(), 1);
}

}  // namespace korvelle::digest
