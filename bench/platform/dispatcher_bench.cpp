/*
 * Times queueing a batch of tiny tasks on a dispatcher and draining them, for three batch sizes.
 */
#include <benchmark/benchmark.h>

#include "platform/Dispatcher.h"

namespace {

void BM_DispatcherPostAndDrain(benchmark::State& state) {
  platform::Dispatcher dispatcher("bench");
  const auto batch = static_cast<int>(state.range(0));
  int counter = 0;
  for (auto _ : state) {
    for (int i = 0; i < batch; ++i)
      dispatcher.runAsync(platform::DispatcherPriority::Normal, [&counter] { ++counter; });
    dispatcher.drain();
  }
  benchmark::DoNotOptimize(counter);
  // Counts tasks, not batches, so the rates of different batch sizes compare directly.
  state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_DispatcherPostAndDrain)->Arg(1)->Arg(64)->Arg(1024);

}  // namespace
