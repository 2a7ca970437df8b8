// A 10 km run's ground at a fast driving speed: each frame adds the points
// the content layer would, rebuilds the end wall and draws the terrain once.
// Reports time per frame and heap allocations per frame once the ring is full.
#include <benchmark/benchmark.h>

#include <b2compat/b2compat.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "allocation_counter.h"
#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "gameplay/GameContentLayer.h"
#include "world/stages/ProceduralStages.h"
#include "world/terrain/Terrain.h"

namespace {

using namespace cocos2d;

constexpr double kFrame = 1.0 / 60.0;
constexpr float kSpeed = 40.0f;  // units (metres) per second: flat out
constexpr float kRunLength = 10000.0f;
constexpr float kLookAhead = 40.0f;
constexpr int kCapacity = 200;
// 10000 / 40 is 250 seconds, which at 60 frames a second makes 15000 frames.
constexpr int kFrames = static_cast<int>(kRunLength / kSpeed / kFrame);

struct ProgramFiles {
  const char* key;
  const char* vertex;
  const char* fragment;
};

// Must run with a GL context up and before the terrains are created. Running it again for a second
// benchmark registers fresh programs under the same keys.
void registerPrograms() {
  static constexpr ProgramFiles files[] = {
      {"terrain_shader", "shaders/terrain.vsh", "shaders/terrain.fsh"},
      {"terrain_surface_shader", "shaders/terrain_surface.vsh", "shaders/terrain_surface.fsh"},
      {"terrain_top_surface_shader", "shaders/terrain_top_surface.vsh", "shaders/terrain_top_surface.fsh"},
      {"terrain_shader_top", "shaders/terrain_top.vsh", "shaders/terrain_top.fsh"},
  };
  for (const ProgramFiles& f : files) {
    auto* program = new CCGLProgram();
    program->initWithVertexShaderFilename(f.vertex, f.fragment);
    // Attribute locations have to be bound before link(), as a binding takes effect only when the
    // program is linked. Uniform locations exist only afterwards, so updateUniforms() follows it.
    program->addAttribute(kCCAttributeNamePosition, kCCVertexAttrib_Position);
    program->addAttribute(kCCAttributeNameTexCoord, kCCVertexAttrib_TexCoords);
    program->link();
    program->updateUniforms();
    CCShaderCache::sharedShaderCache()->addProgram(program, f.key);
    // The cache keeps its own reference, so this gives up the one from `new`.
    program->release();
  }
}

// The content layer's part: one world node scaled to pixels, a camera that
// follows the vehicle, the terrains and the per-frame streaming.
struct Run {
  explicit Run(Stage& stage) : stage(stage) {
    registerPrograms();
    content = new GameContentLayer();
    content->init();
    worldNode = CCNode::create();
    worldNode->setScale(16.0f);
    content->addChild(worldNode);
    harness.scene()->addChild(content);
    ground = make(Terrain::kGroundSide, stage.getGroundTexture(), stage.getSurfaceTexture());
    // `ceiling` stays null for stages without one and for block-built stages, which is why each
    // later use tests it first.
    if (stage.hasCeiling() && !stage.isBlockBuilt())
      ceiling = make(Terrain::kCeilingSide, stage.getCeilingGroundTexture(), stage.getCeilingSurfaceTexture());
    for (int i = 0; i < 150; ++i) addPoints();
    ground->addWalls();
    for (Terrain* terrain : {ground, ceiling}) {
      if (!terrain) continue;
      terrain->updateVertexBuffer(terrain->getCount());
      terrain->updateVertexBuffer(terrain->getCount());
    }
  }
  ~Run() { content->release(); }

  Terrain* make(float side, const char* groundTexture, const char* surfaceTexture) {
    Terrain* terrain = Terrain::create(content, physics.world(), 0.5f, kCapacity, -kLookAhead, side, groundTexture,
                                       surfaceTexture, stage.getSurfaceHeightOffset(), stage.getSurfaceTextureScale(),
                                       stage.getSurfaceTextureWidthScale(), &stage);
    worldNode->addChild(terrain, 5);
    return terrain;
  }

  void addPoints() {
    // While the count is negative the point goes at getLastX() itself; later ones follow at 0.5,
    // the spacing also handed to Terrain::create. x is read before the ground grows, and the
    // ceiling reuses it, so the two strips stay aligned.
    const float x = ground->getLastX() + (ground->getCount() < 0 ? 0.0f : 0.5f);
    ground->addPoint(stage.getHeight(x), stage.getGroundFriction(0));
    if (ceiling) ceiling->addPoint(stage.getCeilingHeight(x), stage.getGroundFriction(0));
  }

  // A frame covers 40 / 60, about 0.67 units, and points are 0.5 apart, so steady driving adds one
  // or two points a frame, four every three frames on average. The loop continues until the ground
  // again reaches 40 units ahead of the car.
  void frame() {
    carX += kSpeed * static_cast<float>(kFrame);
    while (carX + kLookAhead > ground->getLastX()) addPoints();
    ground->addWalls();
    const float y = stage.getHeight(carX);
    // The camera works in pixels, hence the factor 16 that matches the world node's scale. It aims
    // 10 units behind the car and 8 below the ground height there: with the car at 100, x is 90 *
    // 16 = 1440.
    content->getCamera()->setCenterXYZ((carX - 10.0f) * 16.0f, (y - 8.0f) * 16.0f, 0.0f);
    // The terrains are drawn by direct calls rather than through the scene, so the frame holds
    // their work and not a traversal of the node tree.
    ground->draw();
    if (ceiling) ceiling->draw();
  }

  // Members are initialised in this order before the constructor body runs, so the GL context and
  // the physics world are there when the programs and terrains are made.
  PixelHarness harness{480, 320};
  b2compat::World physics{b2Vec2(0, -10)};
  Stage& stage;
  GameContentLayer* content = nullptr;
  CCNode* worldNode = nullptr;
  Terrain* ground = nullptr;
  Terrain* ceiling = nullptr;
  float carX = 0;
};

void streamTenKilometres(benchmark::State& state, Stage& stage) {
  CCPoolManager::sharedPoolManager()->push();
  {
    // The inner block ends the run before the surrounding pool is popped. The run keeps only a
    // reference to the stage, so the caller's stage has to outlive it.
    Run run(stage);
    if (!run.harness.ok()) {
      state.SkipWithError(run.harness.error().c_str());
      return;
    }
    // Fill the ring first: from then on a frame may create fixtures and
    // nothing else.
    while (run.ground->getCount() < kCapacity - 1) run.frame();
    // Taken after the warm-up, so allocations made while filling the ring are left out of all the
    // totals.
    const std::uint64_t before = bench_alloc::allocations();
    std::uint64_t worstFrame = 0;
    std::uint64_t firstHalf = 0;
    int frames = 0;
    for (auto _ : state) {
      const std::uint64_t start = bench_alloc::allocations();
      run.frame();
      const std::uint64_t made = bench_alloc::allocations() - start;
      worstFrame = std::max(worstFrame, made);
      // Frame 7500 marks the middle; the second half is the total minus this. Comparing them shows
      // whether allocations grow with distance. Were fewer frames run, the first half would stay
      // 0.
      if (++frames == kFrames / 2) firstHalf = bench_alloc::allocations() - before;
    }
    // Waits for the GL work still queued. The timed loop has already ended, so the wait is not
    // part of the frame time.
    glFinish();
    const double total = static_cast<double>(bench_alloc::allocations() - before);
    state.counters["allocs_per_frame"] = total / std::max(frames, 1);
    state.counters["allocs_worst_frame"] = static_cast<double>(worstFrame);
    state.counters["allocs_first_half"] = static_cast<double>(firstHalf);
    state.counters["allocs_second_half"] = total - static_cast<double>(firstHalf);
    // Distance includes the warm-up frames, so it comes out a little above 10.
    state.counters["km"] = run.carX / 1000.0;
  }
  CCPoolManager::sharedPoolManager()->pop();
}

void BM_CountrySideGroundTenKilometres(benchmark::State& state) {
  StageCountrySide stage;
  streamTenKilometres(state, stage);
}
// The iteration count is fixed because the distance depends on it: fewer frames would not cover
// ten kilometres or meet the halfway mark.
BENCHMARK(BM_CountrySideGroundTenKilometres)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

void BM_CaveGroundAndCeilingTenKilometres(benchmark::State& state) {
  StageCave stage;
  streamTenKilometres(state, stage);
}
// Runs as many frames as the ground-only benchmark, so the two times per frame can be compared
// directly.
BENCHMARK(BM_CaveGroundAndCeilingTenKilometres)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

