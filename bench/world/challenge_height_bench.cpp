// StageChallenge::getHeight per call, for each of the seven slots: the
// terrain asks it for every streamed point of a daily-challenge run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "world/stages/StageChallenge.h"

namespace {

void BM_ChallengeHeight(benchmark::State& state) {
  ChallengeStageDay day;
  day.slot = static_cast<int>(state.range(0));
  day.seed = 100;
  const std::unique_ptr<StageChallenge> stage(StageChallenge::create(day));
  if (!stage) {
    state.SkipWithError("no stage");
    return;
  }
  stage->setSeed(day.seed);
  float x = -20.0f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(stage->getHeight(x));
    x += 0.5f;
    if (x > 10000.0f) x = -20.0f;
  }
  state.SetLabel("slot " + std::to_string(day.slot));
}

BENCHMARK(BM_ChallengeHeight)->DenseRange(0, 6);

}  // namespace

BENCHMARK_MAIN();
