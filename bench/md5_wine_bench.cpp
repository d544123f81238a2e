// The MD5 that ships (the i686 build, run under Wine or on Windows) against
// advapi32's MD5 in the same process, over buffers of 64 KiB, 1 MiB and the
// game executable's size. Each round times both as a pair, in alternating
// order; the ratio is per pair, our throughput over advapi32's (above 1 means
// ours is faster). Cycles are time-stamp counter ticks.
//
// Usage: md5_wine_bench [rounds]
#include <windows.h>

#include <intrin.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "digest/md5.h"

namespace {

// advapi32 exports these without a header.
struct AdvapiMd5Context {
    ULONG count[2];
    ULONG state[4];
    unsigned char input[64];
    unsigned char digest[16];
};
using Md5Init = void(WINAPI*)(AdvapiMd5Context*);
using Md5Update = void(WINAPI*)(AdvapiMd5Context*, const unsigned char*, unsigned int);
using Md5Final = void(WINAPI*)(AdvapiMd5Context*);

struct Advapi {
    Md5Init init;
    Md5Update update;
    Md5Final final;
};

template <class Function>
Function procedure(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

constexpr std::size_t kSizes[] = {64 * 1024, 1024 * 1024, 1220608};
constexpr const char* kSizeNames[] = {"64 KiB", "1 MiB", "1.2 MB (game executable)"};
constexpr std::size_t kBytesPerSample = 24u << 20;

struct Summary {
    double min, median, max;
};

Summary summarise(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    const std::size_t n = samples.size();
    return {samples.front(), n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2,
            samples.back()};
}

void ours(const std::uint8_t* bytes, std::size_t size, unsigned char out[16]) {
    korvelle::digest::TDigestContext context;
    korvelle::digest::DigestInit(context);
    korvelle::digest::DigestUpdate(context, bytes, static_cast<std::uint32_t>(size));
    korvelle::digest::TDigest digest{};
    korvelle::digest::DigestFinal(context, digest);
    std::memcpy(out, digest.data(), 16);
}

void theirs(const Advapi& advapi, const std::uint8_t* bytes, std::size_t size,
            unsigned char out[16]) {
    AdvapiMd5Context context{};
    advapi.init(&context);
    advapi.update(&context, bytes, static_cast<unsigned int>(size));
    advapi.final(&context);
    std::memcpy(out, context.digest, 16);
}

// Ticks per byte over enough repetitions to fill one sample.
template <class Digest>
double ticksPerByte(Digest digest, std::size_t size) {
    const std::size_t repetitions = std::max<std::size_t>(1, kBytesPerSample / size);
    unsigned char out[16];
    const unsigned long long start = __rdtsc();
    for (std::size_t i = 0; i < repetitions; ++i) digest(out);
    const unsigned long long ticks = __rdtsc() - start;
    return static_cast<double>(ticks) / static_cast<double>(repetitions * size);
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    HMODULE module = GetModuleHandleW(L"advapi32.dll");
    if (!module) module = LoadLibraryW(L"advapi32.dll");
    const Advapi advapi{procedure<Md5Init>(module, "MD5Init"),
                        procedure<Md5Update>(module, "MD5Update"),
                        procedure<Md5Final>(module, "MD5Final")};
    if (!advapi.init || !advapi.update || !advapi.final) {
        std::printf("ratio: not measured (advapi32 has no MD5Init/MD5Update/MD5Final)\n");
        return 1;
    }

    std::vector<std::uint8_t> buffer(kSizes[2] > kSizes[1] ? kSizes[2] : kSizes[1]);
    std::mt19937 generator(1321);
    for (auto& byte : buffer) byte = static_cast<std::uint8_t>(generator());

    std::printf(
        "MD5, %d rounds in alternating pairs; ticks a byte (min / median / max), "
        "ratio = our throughput / advapi32's\n",
        rounds);
    double ratioBySize[3] = {};
    for (std::size_t s = 0; s < std::size(kSizes); ++s) {
        const std::size_t size = kSizes[s];
        unsigned char a[16], b[16];
        ours(buffer.data(), size, a);
        theirs(advapi, buffer.data(), size, b);
        if (std::memcmp(a, b, 16) != 0) {
            std::printf("ratio: not measured (the digests of %s differ)\n", kSizeNames[s]);
            return 1;
        }
        std::vector<double> our, their, ratios;
        for (int round = 0; round <= rounds; ++round) {
            double t[2];
            for (int step = 0; step < 2; ++step) {
                const int which = (round + step) % 2;
                t[which] =
                    which == 0
                        ? ticksPerByte([&](unsigned char* out) { ours(buffer.data(), size, out); },
                                       size)
                        : ticksPerByte(
                              [&](unsigned char* out) { theirs(advapi, buffer.data(), size, out); },
                              size);
            }
            if (round == 0) continue;  // warm-up
            our.push_back(t[0]);
            their.push_back(t[1]);
            ratios.push_back(t[1] / t[0]);
        }
        const Summary o = summarise(our), th = summarise(their), r = summarise(ratios);
        std::printf(
            "  %-26s ours %.2f %.2f %.2f   advapi32 %.2f %.2f %.2f   ratio %.3f %.3f %.3f\n",
            kSizeNames[s], o.min, o.median, o.max, th.min, th.median, th.max, r.min, r.median,
            r.max);
        ratioBySize[s] = r.median;
    }
    std::printf(
        "ratio %.3f (ours / advapi32 MD5 throughput at 1 MiB, median of pairs; "
        "64 KiB %.3f, 1.2 MB %.3f)\n",
        ratioBySize[1], ratioBySize[0], ratioBySize[2]);
    return 0;
}
