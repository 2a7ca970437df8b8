// How many simulated seconds of a Jeep run on CountrySide (gas held) the game
// plays per wall second: the whole frame (run layer, world, physics, HUD)
// with drawing off, and with headless drawing at 800 x 480. A run that ends
// is replaced by a new one outside the timing. Rates are per wall second
// (the software rasteriser draws on threads of its own).
#include <benchmark/benchmark.h>

#include <memory>

#include "AutoplaySession.h"
#include "foundation/StartupTables.h"
#include "gameplay/GameLayer.h"

namespace {

// One session per process (the game keeps process-wide state); made before
// the benchmarks run and torn down after.
std::unique_ptr<autoplay::Session> g_session;

void startGasRun(autoplay::Session& session) {
  session.startRun();
  session.pressKey(kVirtualKeyRight, true);
}

void runFrames(benchmark::State& state, bool draw) {
  if (!g_session || !g_session->ok()) {
    state.SkipWithError(g_session ? g_session->error().c_str() : "no session");
    return;
  }
  autoplay::Session& session = *g_session;
  if (!session.runLayer()) startGasRun(session);
  const double frameTime = session.options().frameTime;
  double simulated = 0.0;
  for (auto _ : state) {
    session.stepFrame(draw);
    simulated += frameTime;
    GameLayer* layer = session.runLayer();
    if (!layer || layer->runOver) {
      state.PauseTiming();
      startGasRun(session);
      state.ResumeTiming();
    }
  }
  state.counters["simulated_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}

void BM_RunDrawingOff(benchmark::State& state) { runFrames(state, false); }
BENCHMARK(BM_RunDrawingOff)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RunHeadlessDrawing800x480(benchmark::State& state) { runFrames(state, true); }
BENCHMARK(BM_RunHeadlessDrawing800x480)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  autoplay::Options options;
  options.width = 800;
  options.height = 480;
  g_session = std::make_unique<autoplay::Session>(options);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_session.reset();
  return 0;
}
