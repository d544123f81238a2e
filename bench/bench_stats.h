// Timing helpers shared by the benchmark programs.
#pragma once

#include <windows.h>

#include <algorithm>
#include <vector>

namespace korvelle::payload::bench {

// Ticks become milliseconds: 25,000 ticks at 10,000,000 per second give 2.5. Only differences
// between two calls are meaningful.
inline double nowMs() {
    LARGE_INTEGER frequency;
    LARGE_INTEGER counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

struct Summary {
    double min;
    double median;
    double max;
};

// Sorts its own copy and needs at least one sample. For 4, 1, 3, 2 the median is (2 + 3) / 2 =
// 2.5.
inline Summary summarise(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    const std::size_t n = samples.size();
    const double median = n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2.0;
    return {samples.front(), median, samples.back()};
}

}  // namespace korvelle::payload::bench
