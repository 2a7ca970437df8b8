// The part library as start-up builds it: the packed library file read,
// unscrambled and parsed into records, then the physics file's outlines.
#include <benchmark/benchmark.h>

#include "garage/GarageLibJsonParser.h"

namespace {

void BM_ReadShippedGarageFiles(benchmark::State& state) {
  std::size_t size = 0;
  if (!GarageLibJsonParser::loadFileData("garage/aaa.dat", size)) {
    state.SkipWithError("garage/aaa.dat is not in the resources");
    return;
  }
  std::size_t parts = 0;
  for (auto _ : state) {
    PartMap map;
    GarageLibJsonParser::getInstance()->parseLibrary(map);
    parts = map.size();
    benchmark::DoNotOptimize(map);
  }
  state.counters["parts"] = static_cast<double>(parts);
}
BENCHMARK(BM_ReadShippedGarageFiles)->Unit(benchmark::kMicrosecond);

}  // namespace
