#include <benchmark/benchmark.h>

#include "platform/Async.h"
#include "platform/Dispatcher.h"

namespace {

// One value through a three-step chain, each step hopping onto a dispatcher
// that this thread drains: the overhead a platform completion pays.
void BM_AsyncChainOnDispatcher(benchmark::State& state) {
  platform::Dispatcher dispatcher("bench");
  for (auto _ : state) {
    platform::AsyncSource<int> source;
    auto chain = source.async()
                     .then(dispatcher, [](int v) { return v + 1; })
                     .then(dispatcher, [](int v) { return v * 2; })
                     .onError(dispatcher, [](const platform::PlatformError&) { return 0; });
    source.complete(20);
    while (!chain.isDone()) dispatcher.drain();
    benchmark::DoNotOptimize(chain.result().value());
  }
}
BENCHMARK(BM_AsyncChainOnDispatcher);

}  // namespace
