// Throughput of our DigestUpdate against OpenSSL's MD5 over the same 1 MiB
// buffer, ending with the ratio of the two (ours / OpenSSL).
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "digest/md5.h"

namespace {

using korvelle::digest::DigestInit;
using korvelle::digest::DigestUpdate;
using korvelle::digest::TDigestContext;

constexpr std::size_t kBufferSize = 1 << 20;
constexpr char kOurs[] = "DigestUpdate";
constexpr char kOpenssl[] = "OpenSSL_MD5_Update";

const std::vector<std::uint8_t>& buffer() {
    static const std::vector<std::uint8_t> bytes = [] {
        std::mt19937 generator(1321);
        std::vector<std::uint8_t> b(kBufferSize);
        for (auto& byte : b) {
            byte = static_cast<std::uint8_t>(generator());
        }
        return b;
    }();
    return bytes;
}

void ourUpdate(benchmark::State& state) {
    const auto& bytes = buffer();
    TDigestContext context;
    DigestInit(context);
    for (auto _ : state) {
        DigestUpdate(context, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        benchmark::DoNotOptimize(context.state);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void opensslUpdate(benchmark::State& state) {
    const auto& bytes = buffer();
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                          &EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1) {
        state.SkipWithError("OpenSSL MD5 is not available");
        return;
    }
    for (auto _ : state) {
        EVP_DigestUpdate(context.get(), bytes.data(), bytes.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// Prints as usual and keeps the median throughput of each benchmark.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> medianBytesPerSecond;

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            const auto counter = run.counters.find("bytes_per_second");
            if (run.aggregate_name == "median" && counter != run.counters.end()) {
                medianBytesPerSecond[run.run_name.function_name] = counter->second.value;
            }
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark(kOurs, ourUpdate)->Repetitions(7)->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark(kOpenssl, opensslUpdate)
        ->Repetitions(7)
        ->ReportAggregatesOnly(true);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto ours = reporter.medianBytesPerSecond.find(kOurs);
    const auto theirs = reporter.medianBytesPerSecond.find(kOpenssl);
    if (ours == reporter.medianBytesPerSecond.end() ||
        theirs == reporter.medianBytesPerSecond.end() || theirs->second <= 0) {
        std::printf("ratio: not measured (both benchmarks must run)\n");
        return 1;
    }
    std::printf("ratio (ours / OpenSSL, median throughput over 1 MiB): %.3f\n",
                ours->second / theirs->second);
    return 0;
}
