#pragma once
// What the menu benchmarks share: one headless GL harness at 800 x 480, the
// tables the menus read, and "build one menu per iteration" inside an
// autorelease pool so each iteration frees what it made.
#include <benchmark/benchmark.h>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/Localization.h"
#include "vehicles/core/CarCatalog.h"
#include "world/StageInfo.h"

namespace bench_support {

inline cocos2d::PixelHarness& menuHarness() {
  static cocos2d::PixelHarness instance(800, 480);
  return instance;
}

// False, with the benchmark marked as skipped, when no GL context came up.
inline bool menuHarnessReady(benchmark::State& state) {
  if (menuHarness().ok()) return true;
  state.SkipWithError(menuHarness().error().c_str());
  return false;
}

// Languages, vehicles and stages, each built once per process.
inline void prepareMenuTables() {
  if (languageTable.empty()) Localization::registerLanguages();
  if (carCatalog.empty()) CarCatalog::build();
  if (stageInfoList.empty()) buildStageInfoList();
}

// Times `make`: one menu built and dropped per iteration.
template <class Make>
void buildEachIteration(benchmark::State& state, Make make) {
  for (auto _ : state) {
    cocos2d::CCPoolManager::sharedPoolManager()->push();
    auto* made = make();
    benchmark::DoNotOptimize(made);
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
  }
}

}  // namespace bench_support
