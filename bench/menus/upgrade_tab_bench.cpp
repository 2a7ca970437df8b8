// Every run ends with a fresh UPGRADE tab: the title bar, the tab bar and
// four rows of pictures, bars and price buttons for the selected vehicle.
#include <benchmark/benchmark.h>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/AppDelegate.h"
#include "foundation/GameState.h"
#include "foundation/Localization.h"
#include "menus/MainMenuUpgradeCarLayer.h"
#include "vehicles/core/CarCatalog.h"
#include "world/StageInfo.h"

using namespace cocos2d;

namespace {

void BM_BuildUpgradeTab(benchmark::State& state) {
  static PixelHarness harness(800, 480);
  if (!harness.ok()) {
    state.SkipWithError(harness.error().c_str());
    return;
  }
  AppDelegate app;
  if (languageTable.empty()) Localization::registerLanguages();
  if (carCatalog.empty()) CarCatalog::build();
  if (stageInfoList.empty()) buildStageInfoList();
  selectedCarIndex = static_cast<int>(state.range(0));
  size_t rows = 0;
  for (auto _ : state) {
    CCPoolManager::sharedPoolManager()->push();
    MainMenuUpgradeCarLayer* tab = MainMenuUpgradeCarLayer::create();
    rows = tab ? tab->rows.size() : 0;
    benchmark::DoNotOptimize(tab);
    CCPoolManager::sharedPoolManager()->pop();
  }
  state.counters["rows"] = static_cast<double>(rows);
}
// The Jeep and the bike.
BENCHMARK(BM_BuildUpgradeTab)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
