// Cost of giving a bitmap-font label a new 40-character text: layout plus
// updating its glyph sprites (the label alternates two texts so every call
// does the work).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "cocos2d.h"
#include "engine_testing/ImageCompare.h"
#include "engine_testing/PixelHarness.h"

using namespace cocos2d;

namespace {

// Printable ASCII in 10x12 cells on a 160x72 page, with a few kerning pairs.
std::string writeBenchFont(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  std::ostringstream fnt;
  fnt << "info face=\"Bench\" size=12\n"
      << "common lineHeight=14 base=11 scaleW=160 scaleH=72 pages=1\n"
      << "page id=0 file=\"bench.png\"\n";
  for (int code = 32; code < 127; ++code) {
    const int cell = code - 32;
    fnt << "char id=" << code << " x=" << (cell % 16) * 10 << " y=" << (cell / 16) * 12
        << " width=9 height=11 xoffset=0 yoffset=1 xadvance=10 page=0\n";
  }
  fnt << "kerning first=65 second=86 amount=-1\nkerning first=84 second=111 amount=-2\n";
  std::ofstream(dir / "bench.fnt") << fnt.str();
  testing_support::RgbaImage page;
  page.width = 160;
  page.height = 72;
  page.pixels.assign(160 * 72 * 4, 255);
  testing_support::savePng(page, (dir / "bench.png").string());
  return (dir / "bench.fnt").string();
}

void BM_LabelBMFontSetString40(benchmark::State& state) {
  PixelHarness harness(64, 64);
  if (!harness.ok()) {
    state.SkipWithError(harness.error().c_str());
    return;
  }
  const auto dir = std::filesystem::temp_directory_path() / ("veltrax-ui-bench-" + std::to_string(getpid()));
  CCLabelBMFont* label = CCLabelBMFont::create("", writeBenchFont(dir).c_str(), 0.0f);
  if (!label) {
    state.SkipWithError("fixture font did not load");
    return;
  }
  label->retain();
  const char* texts[2] = {"DISTANCE 1234 m  BEST 5678 m  COINS 9012",
                          "Total To Victory: AVAILABLE in 40 chars!"};
  int which = 0;
  for (auto _ : state) {
    label->setString(texts[which]);
    which ^= 1;
    benchmark::DoNotOptimize(label->getContentSize());
  }
  state.SetItemsProcessed(state.iterations() * 40);
  label->release();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LabelBMFontSetString40);

}  // namespace
