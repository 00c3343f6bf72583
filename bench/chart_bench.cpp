// Drawing the charts into the surface, for the typical person.
#include "birth.h"
#include "organ.h"
#include "screen/graph.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

void typicalPerson() {
    birthYear = 1950;
    birthDay = 1;
    birthMonth = 1;
    birthDayOfYear = 1;
    birthYearCycle = yearCycle(1950);
    birthHour = 0;
    birthMinute = 0;
    birthTimeIndex = 24;
    chartYear = 2000;
    chartYearCycle = yearCycle(2000);
    hourDay = 1;
    hourMonth = 1;
    hourDayNumber = 1;
}

void startHeadless() {
    // Headless graphics write pictures only at input reads, and none is made here.
    setenv("ORGANCLOCK_SNAPSHOTS", "/nonexistent", 1);
    int driver = 0;
    int mode = 0;
    InitGraph(driver, mode, "");
}

void yearChart(benchmark::State& state) {
    typicalPerson();
    startHeadless();
    for (auto _ : state) {
        drawYearChart();
        benchmark::DoNotOptimize(surfacePixels());
    }
}
BENCHMARK(yearChart)->Unit(benchmark::kMicrosecond);

void hourChart(benchmark::State& state) {
    typicalPerson();
    startHeadless();
    for (auto _ : state) {
        drawHourChart();
        benchmark::DoNotOptimize(surfacePixels());
    }
}
BENCHMARK(hourChart)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
