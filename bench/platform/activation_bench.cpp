#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/Activation.h"

namespace {

// Only the base is needed: the cost measured is lookup, entry call,
// dynamic_cast and the reference round trip, as at each remote-settings read.
void BM_ActivationPerCall(benchmark::State& state) {
  // The tests' component library is built beside this program.
  const auto library = platform::executableFolder() / "libplatform_activation_fixture.so";
  if (!std::filesystem::exists(library)) {
    state.SkipWithError("test component library not built");
    return;
  }
  platform::registerComponentLibrary("Bench.Fixture", library);
  for (auto _ : state) {
    auto factory = platform::activationFactory<platform::ActivationFactory>("Bench.Fixture.Greeter");
    benchmark::DoNotOptimize(factory.get());
  }
}
BENCHMARK(BM_ActivationPerCall);

}  // namespace
