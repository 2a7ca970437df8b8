// Every run ends with a fresh UPGRADE tab: the title bar, the tab bar and
// four rows of pictures, bars and price buttons for the selected vehicle.
#include "../support/MenuBench.h"
#include "foundation/AppDelegate.h"
#include "foundation/GameState.h"
#include "menus/MainMenuUpgradeCarLayer.h"

using namespace cocos2d;
using namespace bench_support;

namespace {

void BM_BuildUpgradeTab(benchmark::State& state) {
  if (!menuHarnessReady(state)) return;
  AppDelegate app;
  prepareMenuTables();
  selectedCarIndex = static_cast<int>(state.range(0));
  size_t rows = 0;
  buildEachIteration(state, [&rows] {
    MainMenuUpgradeCarLayer* tab = MainMenuUpgradeCarLayer::create();
    rows = tab ? tab->rows.size() : 0;
    return tab;
  });
  state.counters["rows"] = static_cast<double>(rows);
}
// The Jeep and the bike.
BENCHMARK(BM_BuildUpgradeTab)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
