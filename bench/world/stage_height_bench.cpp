// Stage::getHeight per call, for each of the 31 stages. The terrain asks it
// for every streamed point and the content layer several times per frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "foundation/GameState.h"
#include "world/CreateStage.h"
#include "world/Stage.h"

namespace {

void BM_StageHeight(benchmark::State& state) {
  selectedStageIndex = static_cast<int>(state.range(0));
  const std::unique_ptr<Stage> stage(createStage());
  if (!stage) {
    state.SkipWithError("no stage");
    return;
  }
  // Walk the first 10 km in terrain-point steps, as a long run does.
  float x = -20.0f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(stage->getHeight(x));
    x += 0.5f;
    if (x > 10000.0f) x = -20.0f;
  }
  state.SetLabel(std::to_string(stage->getStageId()));
}

BENCHMARK(BM_StageHeight)->DenseRange(1, 31);

}  // namespace

BENCHMARK_MAIN();
