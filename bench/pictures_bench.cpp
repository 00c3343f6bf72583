// The two sweeps drawn point by point into the surface: the organ wheel of the
// first picture and the petals of the second.
#include "organ.h"
#include "pictures.h"
#include "screen/graph.h"

#include <benchmark/benchmark.h>

namespace {

void setUpColours() {
    for (int k = 0; k < 12; ++k) {
        organColour[static_cast<std::size_t>(k)] = organByLegend(k).organColour;
    }
}

void BM_SweepOrganWheel(benchmark::State& state) {
    setUpColours();
    for (auto _ : state) {
        sweepOrganWheel();
        benchmark::DoNotOptimize(surfacePixels());
    }
}
BENCHMARK(BM_SweepOrganWheel)->Unit(benchmark::kMicrosecond);

void BM_RelativeActivityDiagram(benchmark::State& state) {
    setUpColours();
    wheelIndex = 0;
    for (auto _ : state) {
        drawRelativeActivityDiagram();
        benchmark::DoNotOptimize(surfacePixels());
    }
}
BENCHMARK(BM_RelativeActivityDiagram)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
