// The language menu opens on a tap: building it reads all 18 catalogues for
// the captions and loads the current one again.
#include <benchmark/benchmark.h>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/AppDelegate.h"
#include "foundation/Localization.h"
#include "menus/LanguageMenu.h"

using namespace cocos2d;

namespace {

void BM_BuildLanguageMenu(benchmark::State& state) {
  static PixelHarness harness(800, 480);
  if (!harness.ok()) {
    state.SkipWithError(harness.error().c_str());
    return;
  }
  AppDelegate app;
  if (languageTable.empty()) Localization::registerLanguages();
  for (auto _ : state) {
    CCPoolManager::sharedPoolManager()->push();
    LanguageMenu* menu = LanguageMenu::create();
    benchmark::DoNotOptimize(menu);
    CCPoolManager::sharedPoolManager()->pop();
  }
}
BENCHMARK(BM_BuildLanguageMenu)->Unit(benchmark::kMillisecond);

}  // namespace
