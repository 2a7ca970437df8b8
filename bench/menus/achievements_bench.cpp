// Start-up and every language change rebuild the achievement table; the
// achievements screen builds one cell per record with four texts each.
#include <benchmark/benchmark.h>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/AppDelegate.h"
#include "foundation/Localization.h"
#include "gameplay/Achievement.h"
#include "gameplay/AchievementChecks.h"
#include "menus/AchievementMenu.h"
#include "vehicles/core/CarCatalog.h"
#include "world/StageInfo.h"

using namespace cocos2d;

namespace {

void prepareTables() {
  if (languageTable.empty()) Localization::registerLanguages();
  if (carCatalog.empty()) CarCatalog::build();
  if (stageInfoList.empty()) buildStageInfoList();
}

void BM_BuildAchievements(benchmark::State& state) {
  prepareTables();
  for (auto _ : state) {
    buildAchievements();
    benchmark::DoNotOptimize(achievementTable.size());
  }
  state.counters["records"] = static_cast<double>(achievementTable.size());
}
BENCHMARK(BM_BuildAchievements)->Unit(benchmark::kMicrosecond);

void BM_BuildAchievementMenu(benchmark::State& state) {
  static PixelHarness harness(800, 480);
  if (!harness.ok()) {
    state.SkipWithError(harness.error().c_str());
    return;
  }
  AppDelegate app;
  prepareTables();
  buildAchievements();
  for (auto _ : state) {
    CCPoolManager::sharedPoolManager()->push();
    AchievementMenu* menu = AchievementMenu::create();
    benchmark::DoNotOptimize(menu);
    CCPoolManager::sharedPoolManager()->pop();
  }
  state.counters["cells"] = static_cast<double>(achievementTable.size());
}
BENCHMARK(BM_BuildAchievementMenu)->Unit(benchmark::kMillisecond);

}  // namespace
