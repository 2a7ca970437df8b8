// Start-up and every language change rebuild the achievement table; the
// achievements screen builds one cell per record with four texts each.
#include "../support/MenuBench.h"
#include "foundation/AppDelegate.h"
#include "gameplay/Achievement.h"
#include "gameplay/AchievementChecks.h"
#include "menus/AchievementMenu.h"

using namespace cocos2d;
using namespace bench_support;

namespace {

void BM_BuildAchievements(benchmark::State& state) {
  prepareMenuTables();
  for (auto _ : state) {
    buildAchievements();
    benchmark::DoNotOptimize(achievementTable.size());
  }
  state.counters["records"] = static_cast<double>(achievementTable.size());
}
BENCHMARK(BM_BuildAchievements)->Unit(benchmark::kMicrosecond);

void BM_BuildAchievementMenu(benchmark::State& state) {
  if (!menuHarnessReady(state)) return;
  AppDelegate app;
  prepareMenuTables();
  buildAchievements();
  buildEachIteration(state, [] { return AchievementMenu::create(); });
  state.counters["cells"] = static_cast<double>(achievementTable.size());
}
BENCHMARK(BM_BuildAchievementMenu)->Unit(benchmark::kMillisecond);

}  // namespace
