#include "activity.h"

#include <benchmark/benchmark.h>

// One organ on one day, as the charts and tables compute it.
static void activityPercentOneValue(benchmark::State& state) {
    ActivityInputs in{4, 1, 2};
    int k = 0;
    int day = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(activityPercent(k, day, in));
        k = (k + 1) % 12;
        day = day % 365 + 1;
    }
}
BENCHMARK(activityPercentOneValue);

// The 12 x 365 values of a year chart.
static void yearOfActivity(benchmark::State& state) {
    ActivityInputs in{4, 1, 2};
    for (auto _ : state) {
        int sum = 0;
        for (int day = 1; day <= 365; ++day) {
            for (int k = 0; k < 12; ++k) {
                sum += scaledActivity(k, day, 300, in);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(yearOfActivity);

BENCHMARK_MAIN();
