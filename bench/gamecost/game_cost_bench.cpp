// What an undrawn run frame costs across the whole game: every stage with the
// Jeep, then every vehicle the factory builds on CountrySide, each driven by
// the levelling pilot for a stretch of simulated seconds (20 by default,
// VELTRAX_GAME_COST_SECONDS to change it). The cases come from the stage list
// and the vehicle factory, so a new stage or vehicle adds its row by itself.
//
// One row per case: microseconds of process CPU per frame, that as a multiple
// of the CountrySide Jeep's frame (the first case), and the mean bodies,
// fixtures and live track components of the world while it was timed. Runs
// that end inside the stretch are restarted, their last frame and the next
// run's fade left out, as the run benchmark does.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "../support/RunTiming.h"
#include "AutoplaySession.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/StageIds.h"
#include "gameplay/ComponentSpawner.h"
#include "gameplay/GameContentLayer.h"
#include "gameplay/GameLayer.h"
#include "vehicles/core/CarCatalog.h"
#include "vehicles/cars/PlayerCarJeep.h"
#include "vehicles/core/VehicleFactory.h"
#include "world/StageInfo.h"

namespace {

using bench_support::processSeconds;


std::unique_ptr<autoplay::Session> g_session;
double g_referenceFrameSeconds = 0.0;  // the CountrySide Jeep's, once it ran

// Frames between two reads of the process clock (a read walks every thread).
constexpr int kFramesPerStretch = 30;
constexpr int kUntimedFrames = 60;

double simulatedSecondsPerCase() {
  const char* text = std::getenv("VELTRAX_GAME_COST_SECONDS");
  const double seconds = text ? std::atof(text) : 20.0;
  return seconds > 0 ? seconds : 20.0;
}

bool runInProgress(autoplay::Session& session) {
  GameLayer* layer = session.runLayer();
  return layer && layer->entered && bench_support::runInProgress(layer);
}

struct WorldCounts {
  int bodies = 0;
  int fixtures = 0;
  int liveComponents = 0;
};

WorldCounts countWorld(autoplay::Session& session) {
  WorldCounts counts;
  GameLayer* layer = session.runLayer();
  GameContentLayer* content = layer ? layer->getContentLayer() : nullptr;
  if (!content) return counts;
  if (content->physicsWorld && content->physicsWorld->world) {
    for (const b2Body* body = content->physicsWorld->world->GetBodyList(); body; body = body->GetNext()) {
      ++counts.bodies;
      for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) ++counts.fixtures;
    }
  }
  for (const ComponentSpawner* spawner : content->spawners) {
    if (!spawner) continue;
    counts.liveComponents += static_cast<int>(spawner->window.size()) + (spawner->current ? 1 : 0) +
                             (spawner->previous ? 1 : 0);
  }
  return counts;
}

// Plays (untimed) until a run of the selected stage and vehicle is under way.
void reachRun(autoplay::Session& session, bool fresh) {
  if (fresh || !session.runLayer() || session.runLayer()->runOver) session.startRun();
  while (!runInProgress(session)) {
    GameLayer* layer = session.runLayer();
    if (!layer || layer->runOver) session.startRun();
    session.stepFrame(false);
  }
}

void BM_GameCost(benchmark::State& state, int stage, int car) {
  if (!g_session || !g_session->ok()) {
    state.SkipWithError(g_session ? g_session->error().c_str() : "no session");
    return;
  }
  autoplay::Session& session = *g_session;
  session.select(stage, car);
  const double frameTime = session.options().frameTime;
  const long long framesWanted = static_cast<long long>(simulatedSecondsPerCase() / frameTime);
  double timed = 0.0;
  long long frames = 0;
  long long restarts = 0;
  double bodies = 0, fixtures = 0, components = 0;
  long long samples = 0;
  for (auto _ : state) {
    reachRun(session, true);
    // The run's first second is played untimed: the screen change's parking
    // and heap trim and the first use of each sound come then, and would
    // weigh on the first case (the reference) most.
    for (int i = 0; i < kUntimedFrames && runInProgress(session); ++i) {
      session.flyLevel();
      session.stepFrame(false);
    }
    reachRun(session, false);
    while (frames < framesWanted) {
      int played = 0;
      const double start = processSeconds();
      while (played < kFramesPerStretch && runInProgress(session)) {
        session.flyLevel();
        session.stepFrame(false);
        ++played;
      }
      const double seconds = processSeconds() - start;
      if (played == kFramesPerStretch && runInProgress(session)) {
        timed += seconds;
        frames += played;
        const WorldCounts counts = countWorld(session);
        bodies += counts.bodies;
        fixtures += counts.fixtures;
        components += counts.liveComponents;
        ++samples;
      } else {
        // The stretch held a run's end: played, not timed.
        ++restarts;
        reachRun(session, false);
      }
    }
    state.SetIterationTime(timed);
  }
  const double frameSeconds = frames > 0 ? timed / static_cast<double>(frames) : 0.0;
  if (stage == stage_id::kCountrySide && car == PlayerCarJeep::kIndex && g_referenceFrameSeconds == 0.0)
    g_referenceFrameSeconds = frameSeconds;
  state.counters["us_per_frame"] = frameSeconds * 1e6;
  state.counters["x_countryside_jeep"] = g_referenceFrameSeconds > 0 ? frameSeconds / g_referenceFrameSeconds : 0.0;
  state.counters["bodies"] = samples ? bodies / static_cast<double>(samples) : 0.0;
  state.counters["fixtures"] = samples ? fixtures / static_cast<double>(samples) : 0.0;
  state.counters["live_components"] = samples ? components / static_cast<double>(samples) : 0.0;
  state.counters["restarts"] = static_cast<double>(restarts);
}

std::string caseName(const char* kind, int index, const std::string& label) {
  return std::string(kind) + "/" + std::to_string(index) + "_" + label;
}

// Each case is one stretch of simulated time, timed by hand.
void addCase(const std::string& name, int stage, int car) {
  benchmark::RegisterBenchmark(name.c_str(), BM_GameCost, stage, car)
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond);
}

void registerCases() {
  // The reference first: the ratios of every later row are against it.
  addCase("stage/1_countryside", stage_id::kCountrySide, PlayerCarJeep::kIndex);
  for (size_t i = 0; i < stageInfoList.size(); ++i) {
    const int stage = static_cast<int>(i);
    if (!stageInfoList[i] || stage == stage_id::kChallenge || stage == stage_id::kCountrySide) continue;
    addCase(caseName("stage", stage, stageInfoList[i]->getId()), stage, PlayerCarJeep::kIndex);
  }
  for (int car = 0; car < static_cast<int>(carCatalog.size()); ++car) {
    if (car == PlayerCarJeep::kIndex || !isVehicleAvailable(car)) continue;
    addCase(caseName("vehicle", car, carCatalog[car].id), stage_id::kCountrySide, car);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  autoplay::Options options;
  options.width = 1280;
  options.height = 720;
  options.pilot = autoplay::Pilot::level;
  g_session = std::make_unique<autoplay::Session>(options);
  // The stage list and the catalogue are read at start-up, so the cases are
  // known once the session has booted.
  registerCases();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_session.reset();
  return 0;
}
