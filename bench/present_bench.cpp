#include "present/picture_file.h"
#include "present/png_picture.h"
#include "screen/graph.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// A busy screen: every pixel a colour of its own, as no picture of the
// programs is, so that compression gets the worst of it.
void BM_WritePngOfBusySurface(benchmark::State& state) {
    unsigned seed = 12345;
    for (int y = 0; y < screenHeight; ++y) {
        for (int x = 0; x < screenWidth; ++x) {
            seed = seed * 1103515245u + 12345u;
            PutPixel(x, y, static_cast<int>(seed >> 16) & 15);
        }
    }
    std::string path =
        (std::filesystem::temp_directory_path() / "organclock-bench-busy.png").string();
    for (auto _ : state) {
        const std::string problem =
            writePngFile(path, surfacePixels(), Placing::replace).status.text();
        if (!problem.empty()) {
            state.SkipWithError(problem.c_str());
            break;
        }
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_WritePngOfBusySurface)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
