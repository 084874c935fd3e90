#pragma once
// Wall time per benchmark iteration, for the ratio counters that set a measurement against its peer
// in the same run (absolute times on shared machines are noise).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <type_traits>

namespace bench {

// Runs `body` once an iteration (given the iteration's index when it takes one) and returns the
// mean nanoseconds an iteration took, 0 when none ran.
template <class F>
double NanosPerIteration(benchmark::State& state, F&& body) {
    const auto start = std::chrono::steady_clock::now();
    int64_t runs = 0;
    for (auto _ : state) {
        if constexpr (std::is_invocable_v<F&, int64_t>)
            body(runs);
        else
            body();
        ++runs;
    }
    const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    return runs > 0 ? spent.count() / double(runs) : 0.0;
}

}  // namespace bench
