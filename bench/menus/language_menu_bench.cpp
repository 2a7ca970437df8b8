// The language menu opens on a tap: building it reads all 18 catalogues for
// the captions and loads the current one again.
#include "../support/MenuBench.h"
#include "foundation/AppDelegate.h"
#include "menus/LanguageMenu.h"

using namespace cocos2d;
using namespace bench_support;

namespace {

void BM_BuildLanguageMenu(benchmark::State& state) {
  if (!menuHarnessReady(state)) return;
  AppDelegate app;
  prepareMenuTables();
  buildEachIteration(state, [] { return LanguageMenu::create(); });
}
BENCHMARK(BM_BuildLanguageMenu)->Unit(benchmark::kMillisecond);

}  // namespace
