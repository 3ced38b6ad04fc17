#pragma once

#include <algorithm>
#include <cstdio>
#include <vector>

namespace korvane::bench {

// The lowest, median and highest of a benchmark's rounds.
struct Spread {
    double min = 0;
    double median = 0;
    double max = 0;

    static Spread of(std::vector<double> values) {
        if (values.empty()) return {};
        std::sort(values.begin(), values.end());
        return {values.front(), values[values.size() / 2], values.back()};
    }

    // One line of a report: what was measured, then the three figures.
    static void print(const char* what, const std::vector<double>& values, int width = 36,
                      int decimals = 2) {
        const Spread s = of(values);
        std::printf("%-*s min %8.*f  median %8.*f  max %8.*f\n", width, what, decimals, s.min,
                    decimals, s.median, decimals, s.max);
    }
};

} // namespace korvane::bench
