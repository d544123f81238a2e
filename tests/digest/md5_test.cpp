/*
 * Checks the MD5 functions in three ways: against digests written out in the tests, against
 * OpenSSL's MD5 on the same bytes, and by looking into the context itself. A digest takes
 * DigestInit, then the DigestUpdate calls, then DigestFinal, and DigestHex turns the result into
 * text; the helpers wrap that order for a message in one piece and for one in chunks. The random
 * inputs come from fixed seeds, so a failing length can be run again. Some tests read or set the
 * context's count and state, so they depend on its layout and not just on the digests.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "digest/md5.h"

namespace korvelle::digest {
namespace {

const std::uint8_t* bytesOf(const std::string& text) {
    return reinterpret_cast<const std::uint8_t*>(text.data());
}

std::string md5Hex(const std::string& message) {
    TDigestContext context;
    DigestInit(context);
    DigestUpdate(context, bytesOf(message), static_cast<std::uint32_t>(message.size()));
    TDigest digest;
    DigestFinal(context, digest);
    return DigestHex(digest);
}

// An independent MD5 to compare against.
TDigest opensslMd5(const std::uint8_t* bytes, std::size_t length) {
    // Zeroed first because the expectations below do not stop the function: after a failed call
    // the caller still gets a defined value to compare.
    TDigest digest{};
    unsigned int written = 0;
    EXPECT_EQ(EVP_Digest(bytes, length, digest.data(), &written, EVP_md5(), nullptr), 1);
    EXPECT_EQ(written, digest.size());
    return digest;
}

std::vector<std::uint8_t> randomBytes(std::size_t length, unsigned seed) {
    std::mt19937 generator(seed);
    // The distribution draws int because the standard does not allow it for 8-bit types; the range
    // keeps the cast below lossless.
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<std::uint8_t> bytes(length);
    for (auto& b : bytes) {
        b = static_cast<std::uint8_t>(byte(generator));
    }
    return bytes;
}

// Feeds the bytes in chunks whose sizes cycle through the pattern.
TDigest chunkedMd5(const std::uint8_t* bytes, std::size_t length,
                   const std::vector<std::uint32_t>& chunkSizes) {
    TDigestContext context;
    DigestInit(context);
    std::size_t done = 0;
    // A zero size makes an empty update and moves on, so the pattern needs at least one non-zero
    // size for the loop to end. With length 0 there is no update at all, and the digest is that of
    // the empty message.
    for (std::size_t i = 0; done < length; ++i) {
        // The last chunk is cut to what is left: 10 bytes with the pattern {3, 5} go in as 3, 5
        // and 2.
        const std::uint32_t chunk = static_cast<std::uint32_t>(
            std::min<std::size_t>(chunkSizes[i % chunkSizes.size()], length - done));
        DigestUpdate(context, bytes + done, chunk);
        done += chunk;
    }
    TDigest digest;
    DigestFinal(context, digest);
    return digest;
}

std::string repeated(const std::string& text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i) {
        result += text;
    }
    return result;
}

TEST(Md5, Rfc1321TestSuite) {
    struct Case {
        std::string message;
        std::string digest;
    };
    // The last two messages need a second block: 62 characters leave no room for the pad and the
    // 8-byte count in the first, and 80 digits are longer than one block.
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {repeated("1234567890", 8), "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(md5Hex(c.message), c.digest) << '"' << c.message << '"';
    }
}

// The pad brings the message to 56 bytes into a block, then the 8-byte bit count
// ends the block. Replaying the expected pad by hand must reproduce the digest.
TEST(Md5, PadsToTheBlockBoundary) {
    struct Case {
        std::uint32_t length;
        std::uint32_t padLength;
        std::string digest;  // of `length` bytes 'a', from md5sum
    };
    // The lengths sit on both sides of the point where the pad spills over. At 55 a single byte
    // reaches 56; at 56 the count no longer fits, so the pad runs through the next block: 56 + 64
    // + 8 = 128.
    const Case cases[] = {
        {0, 56, "d41d8cd98f00b204e9800998ecf8427e"},  {55, 1, "ef1772b6dff9a122358552954ad0df65"},
        {56, 64, "3b0c8ac703f828b04c6c197006d17218"}, {63, 57, "b06521f39153d618550606be297466d5"},
        {64, 56, "014842d480b571495a4a0363793f7367"}, {65, 55, "c743a45e0d2e6a95cb859adae0248435"},
        {119, 1, "8a7bd0732ed6a28ce75f6dabc90e1613"}, {120, 64, "5f61c0ccad4cac44c75ff505e1f1e537"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string message(c.length, 'a');
        EXPECT_EQ(md5Hex(message), c.digest);

        TDigestContext context;
        DigestInit(context);
        DigestUpdate(context, bytesOf(message), c.length);
        const std::uint64_t bits = std::uint64_t{c.length} * 8;
        std::vector<std::uint8_t> tail(c.padLength, 0);
        tail[0] = 0x80;
        // The count goes in low byte first: 55 bytes are 440 bits, 0x1b8, so the tail ends in b8
        // 01 and six zeros.
        for (int i = 0; i < 8; ++i) {
            tail.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
        }
        DigestUpdate(context, tail.data(), static_cast<std::uint32_t>(tail.size()));
        EXPECT_EQ((c.length + tail.size()) % 64, 0u);
        // The count is in bits and a block is 512 of them, so a remainder of 0 means that no bytes
        // wait in the buffer and the state read below is final.
        EXPECT_EQ(context.count[0] % 512, 0u);

        TDigest digest;
        for (int i = 0; i < 16; ++i) {
            // Each state word gives four bytes, lowest first: byte 5 is bits 8 to 15 of state[1].
            digest[i] = static_cast<std::uint8_t>(context.state[i / 4] >> (8 * (i % 4)));
        }
        EXPECT_EQ(DigestHex(digest), c.digest);
    }
}

TEST(Md5, MatchesOpensslForEveryLengthAroundTheBlockSizeAtUnalignedStarts) {
    // The 8 spare bytes keep the longest read inside the buffer: offset 7 plus length 200 ends at
    // 207 of 208.
    const auto source = randomBytes(200 + 8, 1321);
    for (std::size_t offset : {0, 1, 3, 7}) {
        for (std::size_t length = 0; length <= 200; ++length) {
            const std::uint8_t* start = source.data() + offset;
            TDigestContext context;
            DigestInit(context);
            DigestUpdate(context, start, static_cast<std::uint32_t>(length));
            TDigest digest;
            DigestFinal(context, digest);
            ASSERT_EQ(digest, opensslMd5(start, length))
                << "offset " << offset << ", length " << length;
        }
    }
}

TEST(Md5, SplittingTheInputIntoUpdatesDoesNotChangeTheDigest) {
    // The sizes fall just below, on and just above a block; the zeros are updates without data,
    // 128 is two blocks at once, and 55 + 9 fills a block exactly.
    const std::vector<std::vector<std::uint32_t>> patterns = {
        {1}, {3, 5}, {63}, {64}, {65}, {0, 17, 0, 64, 1, 128, 30}, {55, 9, 120},
    };
    const auto source = randomBytes(300 + 8, 56);
    for (const auto& pattern : patterns) {
        for (std::size_t offset : {0, 5}) {
            for (std::size_t length = 0; length <= 300; ++length) {
                const std::uint8_t* start = source.data() + offset;
                ASSERT_EQ(chunkedMd5(start, length, pattern), opensslMd5(start, length))
                    << "pattern starting " << pattern.front() << ", offset " << offset
                    << ", length " << length;
            }
        }
    }
}

TEST(Md5, MatchesOpensslOnLargeBuffers) {
    // The lengths leave 0, 13 and 3 bytes after the last whole block.
    for (std::size_t length :
         {std::size_t{1} << 20, (std::size_t{1} << 20) + 13, std::size_t{5'000'003}}) {
        // One byte more than needed, so that the first comparison can start at an odd address.
        const auto bytes = randomBytes(length + 1, static_cast<unsigned>(length));
        SCOPED_TRACE(length);
        EXPECT_EQ(chunkedMd5(bytes.data() + 1, length, {static_cast<std::uint32_t>(length)}),
                  opensslMd5(bytes.data() + 1, length));
        EXPECT_EQ(chunkedMd5(bytes.data(), length, {4096, 1, 100'000}),
                  opensslMd5(bytes.data(), length));
    }
}

TEST(Md5, BitCountCarriesIntoTheHighWord) {
    TDigestContext context;
    DigestInit(context);
    // One byte adds 8 bits: 0xfffffff8 + 8 wraps the low word to 0 and carries 1 into the high
    // word.
    context.count = {0xfffffff8u, 0};
    const std::uint8_t byte = 0;
    DigestUpdate(context, &byte, 1);
    EXPECT_EQ(context.count[0], 0u);
    EXPECT_EQ(context.count[1], 1u);

    // Here the low word does not land on 0, and the high word is not empty: 0xfffffff0 + 24 leaves
    // 8 and turns 7 into 8.
    context.count = {0xfffffff0u, 7};
    const std::uint8_t bytes[3] = {};
    DigestUpdate(context, bytes, 3);
    EXPECT_EQ(context.count[0], 8u);
    EXPECT_EQ(context.count[1], 8u);
}

TEST(Md5, FinalWipesTheWholeContext) {
    TDigestContext context;
    DigestInit(context);
    const std::string message(100, 'x');  // leaves a partial block in the buffer
    DigestUpdate(context, bytesOf(message), static_cast<std::uint32_t>(message.size()));
    TDigest digest;
    DigestFinal(context, digest);

    const std::array<std::uint8_t, sizeof context> zero{};
    // Compares every byte of the object, the 36 bytes buffered after the first block included. The
    // digest is checked afterwards, so wiping must not cost the result.
    EXPECT_EQ(std::memcmp(&context, zero.data(), sizeof context), 0);
    EXPECT_EQ(digest, opensslMd5(bytesOf(message), message.size()));
}

TEST(Md5, HexIsLowercaseHighNibbleFirstInDigestOrder) {
    const TDigest digest = {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef,
                            0xfe, 0xdc, 0xba, 0x98, 0x76, 0x54, 0x32, 0x10};
    EXPECT_EQ(DigestHex(digest), "0123456789abcdeffedcba9876543210");
    EXPECT_EQ(DigestHex(TDigest{}), std::string(32, '0'));
    // The bytes not named in the initializer are zero, and each must still give two digits.
    EXPECT_EQ(DigestHex(TDigest{0xff, 0xa0}), "ffa0" + std::string(28, '0'));
}

}  // namespace
}  // namespace korvelle::digest
