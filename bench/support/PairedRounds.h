#pragma once

#include "Spread.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <type_traits>
#include <vector>

namespace korvane::bench {

// A case timed against its reference in alternate rounds of the same run, so that both meet the
// machine in the same state: each iteration of the benchmark is one round, the reference
// `repeats` times and then the case as often, each on the processor time of the whole process
// (work the case hands to other threads counts too). The benchmark's time is the case's own time
// of one repeat (register it with UseManualTime()); its counters give the reference's time of one
// repeat in seconds and the lowest, median and highest of the rounds' ratios, case over
// reference. `prepare`, when given, runs before each repeat of either, untimed.
class PairedRounds {
  public:
    static double processSeconds() {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
    }

    // The step of a case that prepares nothing: its repeats are timed as one block.
    struct NoPreparation {
        void operator()() const {}
    };

    template <typename Case, typename Reference, typename Prepare = NoPreparation>
    static void run(benchmark::State& state, int repeats, Case&& work, Reference&& reference,
                    Prepare&& prepare = {}) {
        std::vector<double> ratios;
        double referenceSeconds = 0;
        const auto timeOf = [&](auto& step) {
            double seconds = 0;
            if constexpr (std::is_same_v<std::decay_t<Prepare>, NoPreparation>) {
                const double start = processSeconds();
                for (int i = 0; i < repeats; ++i)
                    step();
                seconds = processSeconds() - start;
            } else {
                for (int i = 0; i < repeats; ++i) {
                    prepare();
                    const double start = processSeconds();
                    step();
                    seconds += processSeconds() - start;
                }
            }
            return seconds / repeats;
        };
        for (auto _ : state) {
            const double referenceTime = timeOf(reference);
            const double caseTime = timeOf(work);
            state.SetIterationTime(caseTime);
            referenceSeconds += referenceTime;
            if (referenceTime > 0) ratios.push_back(caseTime / referenceTime);
        }
        const Spread spread = Spread::of(ratios);
        state.counters["reference_s"] = referenceSeconds / double(state.iterations());
        state.counters["ratio_min"] = spread.min;
        state.counters["ratio_median"] = spread.median;
        state.counters["ratio_max"] = spread.max;
    }
};

} // namespace korvane::bench
