// How many simulated seconds of a Jeep run on CountrySide (gas held) the game
// plays per CPU second: the whole frame (run layer, world, physics, HUD)
// with drawing off, and with headless drawing at 1280 x 720 (the harness
// finishes every drawn frame, as a buffer swap would). Only frames of a run
// in progress are timed: the frame that ends a run (it builds the result
// panel) and the start of the next run are left out.
//
// The floor is bare Box2D (no listener, no adapter, no game) stepping a copy
// of the same run's world: each run benchmark copies the live world, plays
// and times the next stretch of frames, then steps the copy as many times,
// and reports its frames as a multiple of the bare steps over the same
// stretches ("x_box2d_step"; one physics step per 1/60 s frame). BM_BareBox2DStep times the copies alone. Times are the
// process's CPU time (the rasteriser's threads included), which a busy
// machine disturbs far less than wall time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "AutoplaySession.h"
#include "WorldCopy.h"
#include "../support/RunTiming.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/StartupTables.h"
#include "gameplay/GameContentLayer.h"
#include "gameplay/GameLayer.h"
#include "textures/TextureDecodeAhead.h"

namespace {

using bench_support::processSeconds;

// Profiling only the timed frames: with VELTRAX_STRETCH_LOG naming a file,
// each timed stretch's start and end on the monotonic clock go there, one
// line each ("<start> <end>"), to cut a `perf record -k CLOCK_MONOTONIC`
// profile to the frames the benchmark times.
class StretchLog {
 public:
  StretchLog() {
    const char* path = std::getenv("VELTRAX_STRETCH_LOG");
    if (path && *path) file_ = std::fopen(path, "w");
  }
  ~StretchLog() {
    if (file_) std::fclose(file_);
  }
  StretchLog(const StretchLog&) = delete;
  StretchLog& operator=(const StretchLog&) = delete;
  double now() const {
    if (!file_) return 0.0;
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  }
  void add(double start, double end) {
    if (file_) std::fprintf(file_, "%.9f %.9f\n", start, end);
  }

 private:
  std::FILE* file_ = nullptr;
};

StretchLog& stretchLog() {
  static StretchLog instance;
  return instance;
}


// One session per process (the game keeps process-wide state); made before
// the benchmarks run and torn down after.
std::unique_ptr<autoplay::Session> g_session;

// Half a simulated second, then a fresh copy. A copy steps without the game
// (no gas, no terrain streamed ahead, no springs refreshed), so the longer it
// runs the less it is the run's world: copies stepped for 15 s cost 30 %
// less a step than copies stepped for 0.5 s.
constexpr int kStepsPerCopy = 30;

void startGasRun(autoplay::Session& session) {
  session.startRun();
  session.pressKey(kVirtualKeyRight, true);
}

bool sessionReady(benchmark::State& state) {
  if (g_session && g_session->ok()) return true;
  state.SkipWithError(g_session ? g_session->error().c_str() : "no session");
  return false;
}

bool runInProgress(autoplay::Session& session) { return bench_support::runInProgress(session.runLayer()); }

// Google Benchmark calls a benchmark several times (growing iteration
// counts, chosen by how long the last call took) and keeps the last call.
// Each call starts a new gas run, so the worlds it copies and the frames it
// times are those of the same moments of a run whatever the earlier calls
// played: from round to round the figures are of the same worlds.
void startFreshRun(autoplay::Session& session, bool draw) {
  startGasRun(session);
  while (!runInProgress(session)) session.stepFrame(draw);
}

// Plays `frames` undrawn frames of the gas run, starting a new run when one ends.
void advanceRun(autoplay::Session& session, int frames) {
  for (int i = 0; i < frames; ++i) {
    GameLayer* layer = session.runLayer();
    if (!layer || layer->runOver) startFreshRun(session, false);
    session.stepFrame(false);
  }
}

b2World* liveWorld(autoplay::Session& session) {
  GameLayer* layer = session.runLayer();
  GameContentLayer* content = layer ? layer->getContentLayer() : nullptr;
  return content && content->physicsWorld ? content->physicsWorld->world : nullptr;
}

// What the copies stepped were made of, on average over the copies.
struct CopySizes {
  double bodies = 0.0;
  double joints = 0.0;
  int jointsLeftOut = 0;
  int copies = 0;
  void add(const run_bench::WorldCopy& copy) {
    bodies += copy.bodies;
    joints += copy.joints;
    jointsLeftOut += copy.jointsLeftOut;
    ++copies;
  }
  void report(benchmark::State& state) const {
    if (copies == 0) return;
    state.counters["bodies"] = bodies / copies;
    state.counters["joints"] = joints / copies;
    state.counters["joints_left_out"] = jointsLeftOut;
    state.counters["copies"] = copies;
  }
};

// A fresh copy's first step finds every contact at once (the live world
// finds them as they come) and has no impulses to start from: it is
// stepped before the copy is timed.
run_bench::WorldCopy settledCopy(b2World& live) {
  run_bench::WorldCopy copy = run_bench::copyWorld(live);
  copy.world->Step(static_cast<float>(PhysicsWorld::kStepTime), 8, 3);
  return copy;
}

// Process CPU seconds of `steps` bare steps, stepped as the game steps.
double bareStepSeconds(b2World& world, long long steps) {
  const float stepTime = static_cast<float>(PhysicsWorld::kStepTime);
  const double start = processSeconds();
  for (long long i = 0; i < steps; ++i) world.Step(stepTime, 8, 3);
  return processSeconds() - start;
}


// The player's first run after start-up, drawn at 1280 x 720 from the
// vehicle tab's play (its fade included) for 20 simulated seconds: the
// longest frame is the hitch a player sees. Wall time per frame (the
// harness finishes every drawn frame), that frame's process CPU time and
// the game thread's own. One run only, and only as the first benchmark: a
// later run finds the run's pictures read already.
// VELTRAX_FIRST_RUN_SECONDS shortens it (the smoke run plays one second).
double firstRunSeconds() {
  const char* text = std::getenv("VELTRAX_FIRST_RUN_SECONDS");
  const double seconds = text ? std::atof(text) : 20.0;
  return seconds > 0 ? seconds : 20.0;
}

double clockSeconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void BM_FirstRunLongestFrame(benchmark::State& state) {
  if (!sessionReady(state)) return;
  autoplay::Session& session = *g_session;
  std::vector<double> wall;
  std::vector<double> cpu;
  std::vector<double> game;  // the game thread's own CPU time
  double longestWall = 0.0;
  int longestAt = -1;
  for (auto _ : state) {
    if (session.runLayer()) {
      state.SkipWithError("a run was played before: its pictures are read already");
      return;
    }
    startGasRun(session);
    const int frames = static_cast<int>(firstRunSeconds() / session.options().frameTime);
    for (int i = 0; i < frames; ++i) {
      const double cpuStart = processSeconds();
      const double threadStart = clockSeconds(CLOCK_THREAD_CPUTIME_ID);
      const double wallStart = clockSeconds(CLOCK_MONOTONIC);
      const double loggedStart = stretchLog().now();
      session.stepFrame(true);
      const double frameWall = clockSeconds(CLOCK_MONOTONIC) - wallStart;
      const double frameThread = clockSeconds(CLOCK_THREAD_CPUTIME_ID) - threadStart;
      const double frameCpu = processSeconds() - cpuStart;
      game.push_back(frameThread);
      wall.push_back(frameWall);
      cpu.push_back(frameCpu);
      stretchLog().add(loggedStart, stretchLog().now());
      if (frameWall > longestWall) {
        longestWall = frameWall;
        longestAt = i;
      }
    }
  }
  if (wall.empty()) return;
  std::vector<double> sorted = wall;
  std::sort(sorted.begin(), sorted.end());
  double sum = 0.0;
  for (double w : wall) sum += w;
  state.counters["frames"] = static_cast<double>(wall.size());
  state.counters["mean_ms"] = 1000.0 * sum / static_cast<double>(wall.size());
  state.counters["p99_ms"] = 1000.0 * sorted[static_cast<std::size_t>(0.99 * static_cast<double>(sorted.size() - 1))];
  state.counters["longest_ms"] = 1000.0 * longestWall;
  state.counters["longest_at_frame"] = longestAt;
  // CPU time says the same on a busy machine, where wall time mostly says how busy it is.
  const auto dearest = std::max_element(cpu.begin(), cpu.end());
  state.counters["most_cpu_ms"] = 1000.0 * *dearest;
  state.counters["most_cpu_at_frame"] = static_cast<double>(dearest - cpu.begin());
  // The game thread alone: what the workers decode ahead at the same time
  // is in the process's time but holds no frame up.
  const auto dearestGame = std::max_element(game.begin(), game.end());
  state.counters["game_thread_most_ms"] = 1000.0 * *dearestGame;
  state.counters["game_thread_most_at_frame"] = static_cast<double>(dearestGame - game.begin());
  std::vector<double> sortedCpu = cpu;
  std::sort(sortedCpu.begin(), sortedCpu.end());
  state.counters["cpu_p99_ms"] =
      1000.0 * sortedCpu[static_cast<std::size_t>(0.99 * static_cast<double>(sortedCpu.size() - 1))];
  // The second longest, to tell one hitch from a slow stretch.
  state.counters["second_ms"] = sorted.size() > 1 ? 1000.0 * sorted[sorted.size() - 2] : 0.0;
}
BENCHMARK(BM_FirstRunLongestFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BareBox2DStep(benchmark::State& state) {
  if (!sessionReady(state)) return;
  autoplay::Session& session = *g_session;
  const float stepTime = static_cast<float>(PhysicsWorld::kStepTime);
  startFreshRun(session, false);
  advanceRun(session, 60);
  b2World* world = liveWorld(session);
  if (!world) {
    state.SkipWithError("no run world to copy");
    return;
  }
  run_bench::WorldCopy copy = settledCopy(*world);
  CopySizes sizes;
  sizes.add(copy);
  // The clock (a system call) is read only at the pauses between copies.
  int sinceCopy = 0;
  for (auto _ : state) {
    copy.world->Step(stepTime, 8, 3);
    if (++sinceCopy == kStepsPerCopy) {
      state.PauseTiming();
      // Follow the run: the next copy is of the world as it stands then.
      advanceRun(session, kStepsPerCopy);
      if (b2World* next = liveWorld(session)) {
        copy = settledCopy(*next);
        sizes.add(copy);
      }
      sinceCopy = 0;
      state.ResumeTiming();
    }
  }
  sizes.report(state);
}
BENCHMARK(BM_BareBox2DStep)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// Times only frames of a run in progress, in stretches of a few frames: the
// process's CPU clock is a system call that walks every thread of the
// process, dear next to one frame, so it is read once per stretch (as the
// bare steps read it once per copy). A stretch in which a run ends (that
// frame builds the result panel, a scene visit into its thumbnail reading
// the run's pictures from their files) is played, not timed, and so is the
// next run's fade, which tears the old run down: gas runs end every few
// seconds, so those frames would weigh far more than the run.
constexpr int kFramesPerStretch = 30;
static_assert(kStepsPerCopy % kFramesPerStretch == 0, "a copy is stepped for whole stretches");

// The floor each stretch of frames is compared with: the live world is
// copied at the start of a period of frames, and once the period's frames
// are played and timed, the copy is stepped as many times and timed. Frame
// and bare step are then of the same world over the same simulated time,
// measured within milliseconds of each other, under the same load.
class BarePeriods {
 public:
  explicit BarePeriods(double stepsPerFrame) : m_stepsPerFrame(stepsPerFrame) {}

  bool open() const { return m_copy.world != nullptr; }
  void begin(b2World& live) {
    m_copy = settledCopy(live);
    m_sizes.add(m_copy);
    m_framesTimed = 0;
    m_frameSeconds = 0.0;
  }
  // A stretch of the period was timed.
  void timed(int frames, double seconds) {
    m_framesTimed += frames;
    m_frameSeconds += seconds;
  }
  bool full() const { return m_framesTimed >= kStepsPerCopy; }
  // Steps the copy through the period's timed frames and closes it.
  void end() {
    if (!open()) return;
    const auto steps = static_cast<long long>(std::lround(m_framesTimed * m_stepsPerFrame));
    if (steps > 0) {
      const double bare = bareStepSeconds(*m_copy.world, steps);
      m_bareSeconds += bare;
      m_bareSteps += steps;
      m_framing += m_frameSeconds;
      if (bare > 0.0) m_ratios.push_back(m_frameSeconds / bare);
    }
    m_copy = {};
  }
  void report(benchmark::State& state, long long frames) {
    m_sizes.report(state);
    state.counters["periods"] = static_cast<double>(m_ratios.size());
    if (m_bareSteps == 0 || frames == 0) return;
    const double stepSeconds = m_bareSeconds / static_cast<double>(m_bareSteps);
    state.counters["bare_step_us"] = 1e6 * stepSeconds;
    state.counters["x_box2d_step"] = m_framing / m_bareSeconds;
    if (m_ratios.empty()) return;
    // Each period against its own copy: a slow spell of the machine lands
    // on both halves of a period, so the middle period says the same
    // however the load moved between them.
    const auto middle = m_ratios.begin() + static_cast<std::ptrdiff_t>(m_ratios.size() / 2);
    std::nth_element(m_ratios.begin(), middle, m_ratios.end());
    state.counters["x_box2d_step_median"] = *middle;
  }

 private:
  double m_stepsPerFrame;
  run_bench::WorldCopy m_copy;
  CopySizes m_sizes;
  int m_framesTimed = 0;
  double m_frameSeconds = 0.0;  // the open period's timed frames
  double m_framing = 0.0;       // timed frames of closed periods
  double m_bareSeconds = 0.0;
  long long m_bareSteps = 0;
  std::vector<double> m_ratios;  // per closed period: frames' time over its copy's
};

void runFrames(benchmark::State& state, bool draw) {
  if (!sessionReady(state)) return;
  autoplay::Session& session = *g_session;
  startFreshRun(session, draw);
  // Pictures the start-up asked workers for are not the run's frames: their
  // decoding would land on the process clock of the first stretches.
  if (cocos2d::TextureDecodeAhead* ahead = cocos2d::TextureDecodeAhead::existing()) ahead->settle();
  const double frameTime = session.options().frameTime;
  BarePeriods bare(frameTime / PhysicsWorld::kStepTime);
  double simulated = 0.0;
  double framing = 0.0;
  long long frames = 0;
  long long runEnds = 0;
  long long stretchesLeftOut = 0;
  while (state.KeepRunningBatch(kFramesPerStretch)) {
    for (;;) {
      while (!runInProgress(session)) {
        GameLayer* layer = session.runLayer();
        if (!layer || layer->runOver) {
          ++runEnds;
          startGasRun(session);
        }
        session.stepFrame(draw);
      }
      if (!bare.open()) {
        b2World* live = liveWorld(session);
        if (!live) {
          state.SkipWithError("no run world to copy");
          return;
        }
        bare.begin(*live);
      }
      int played = 0;
      const double loggedStart = stretchLog().now();
      const double stretchStart = processSeconds();
      while (played < kFramesPerStretch && runInProgress(session)) {
        session.stepFrame(draw);
        ++played;
      }
      const double stretchSeconds = processSeconds() - stretchStart;
      if (played == kFramesPerStretch && runInProgress(session)) {
        state.SetIterationTime(stretchSeconds);
        stretchLog().add(loggedStart, stretchLog().now());
        framing += stretchSeconds;
        frames += kFramesPerStretch;
        simulated += kFramesPerStretch * frameTime;
        bare.timed(kFramesPerStretch, stretchSeconds);
        if (bare.full()) bare.end();
        break;
      }
      // The run ended: its copy has gone as far as the run's timed frames.
      bare.end();
      ++stretchesLeftOut;
    }
  }
  bare.end();
  state.counters["simulated_s_per_cpu_s"] = framing > 0.0 ? simulated / framing : 0.0;
  state.counters["run_ends_left_out"] = static_cast<double>(runEnds);
  state.counters["stretches_left_out"] = static_cast<double>(stretchesLeftOut);
  bare.report(state, frames);
}

// Each iteration is one timed frame; a stretch's process CPU time is shared
// by its frames.
void BM_RunDrawingOff(benchmark::State& state) { runFrames(state, false); }
BENCHMARK(BM_RunDrawingOff)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_RunHeadlessDrawing1280x720(benchmark::State& state) { runFrames(state, true); }
BENCHMARK(BM_RunHeadlessDrawing1280x720)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  autoplay::Options options;
  options.width = 1280;
  options.height = 720;
  g_session = std::make_unique<autoplay::Session>(options);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_session.reset();
  return 0;
}
