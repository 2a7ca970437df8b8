#pragma once
// A tiny bitmap font written by code: 64x16 page, glyphs 'A', 'B', 'é' and
// space, a kerning pair A-B of -2, line height 10.
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine_testing/ImageCompare.h"
#include "test_home.h"

namespace bmfont_test {

inline const char* kFixtureFnt =
    "info face=\"Fixture\" size=10 bold=0 italic=0 charset=\"\" unicode=1 padding=0,0,0,0\n"
    "common lineHeight=10 base=8 scaleW=64 scaleH=16 pages=1 packed=0\n"
    "page id=0 file=\"fixture.png\"\n"
    "chars count=4\n"
    "char id=65 x=0 y=0 width=8 height=8 xoffset=0 yoffset=2 xadvance=10 page=0 chnl=15\n"
    "char id=66 x=8 y=0 width=6 height=8 xoffset=1 yoffset=2 xadvance=8 page=0 chnl=15\n"
    "char id=233 x=16 y=0 width=8 height=8 xoffset=0 yoffset=2 xadvance=10 page=0 chnl=15\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15\n"
    "kernings count=1\n"
    "kerning first=65 second=66 amount=-2\n";

// A folder of its own holding fixture.fnt and fixture.png; returns the .fnt.
inline std::string writeFixtureFont() {
  std::filesystem::path dir = veltrax_test::freshHome();
  if (dir.empty()) dir = std::filesystem::temp_directory_path();
  dir /= "bmfont-fixture-" + std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "fixture.fnt") << kFixtureFnt;
  // Glyph cells opaque white; everything else transparent.
  cocos2d::testing_support::RgbaImage page;
  page.width = 64;
  page.height = 16;
  page.pixels.assign(64 * 16 * 4, 0);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 24; ++x) {
      if (x >= 14 && x < 16) continue;  // gap after 'B'
      // Rows are bottom-up here; the glyphs sit in the top 8 rows of the PNG.
      auto* p = &page.pixels[(static_cast<size_t>(15 - y) * 64 + x) * 4];
      p[0] = p[1] = p[2] = p[3] = 255;
    }
  }
  cocos2d::testing_support::savePng(page, (dir / "fixture.png").string());
  return (dir / "fixture.fnt").string();
}

}  // namespace bmfont_test
