// The themed stages' pictures: gradient skies one colour per row, textures
// drawn with repeat wrapping power-of-two, parallax layers that tile sideways
// and stand on the bottom of the view, and background files whose layers
// name built pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "resource_files.h"
#include "program_folder.h"
#include "textures/CCImage.h"

namespace {

bool isPowerOfTwo(uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

std::vector<std::string> themedManifest() {
  std::vector<std::string> entries;
  std::ifstream in(std::filesystem::path(test_paths::besideProgram(VELTRAX_ASSET_MANIFEST_DIR)) / "themed_stages.txt");
  std::string line;
  while (std::getline(in, line))
    if (!line.empty() && line[0] != '#') entries.push_back(line);
  return entries;
}

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool isLayer(const std::string& name) {
  return endsWith(name, "-bg-far.png") || endsWith(name, "-bg-near.png");
}

struct Loaded {
  cocos2d::CCImage image;
  int w = 0;
  int h = 0;
  int at(int x, int y, int c) const { return image.pixels()[(static_cast<size_t>(y) * w + x) * 4 + c]; }
};

bool load(Loaded& out, const std::string& name) {
  if (!out.image.initWithImageFile((asset_test::resourceDir() / name).c_str())) return false;
  out.w = out.image.getWidth();
  out.h = out.image.getHeight();
  return true;
}

// The sky gradients of the themed stages; the picture layers (night and
// Christmas) tile in both directions and are not gradients.
const char* const kGradientSkies[] = {
    "highway-sky-bg.png",   "sky-bg-forest.png",      "sky-bg-cave.png",         "sky-bg-spacecraft.png",
    "moon-bg.png",          "sky-bg-mars.png",        "sky-bg-arctic-cave.png",  "sky-bg-cliffs.png",
    "sky-bg-mud.png",       "sky-bg-volcano.png",     "sky-bg-rooftops.png",     "sky-bg-construction.png",
    "sky-bg-night-fade.png", "sky-bg-xmas-fade.png",
};

TEST(StageArt, GradientSkiesAreOneColourPerRow) {
  for (const char* name : kGradientSkies) {
    Loaded sky;
    ASSERT_TRUE(load(sky, name)) << name;
    int worst = 0;
    for (int y = 0; y < sky.h; ++y)
      for (int x = 1; x < sky.w; ++x)
        for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(sky.at(x, y, c) - sky.at(0, y, c)));
    EXPECT_LE(worst, 1) << name << ": largest change along a row";
  }
}

// The fades lie over the tiled star pictures: clear at the top, so the stars
// show, and covering towards the horizon.
TEST(StageArt, SkyFadesAreClearAboveAndDenseBelow) {
  for (const char* name : {"sky-bg-night-fade.png", "sky-bg-xmas-fade.png"}) {
    Loaded fade;
    ASSERT_TRUE(load(fade, name)) << name;
    EXPECT_EQ(fade.at(0, 0, 3), 0) << name;
    EXPECT_GT(fade.at(0, fade.h - 1, 3), 180) << name;
  }
}

// Everything the terrain, sky or a continuous parallax layer draws with
// repeat wrapping must be power-of-two on GLES2.
TEST(StageArt, RepeatedTexturesArePowerOfTwo) {
  const auto entries = themedManifest();
  ASSERT_FALSE(entries.empty());
  int checked = 0;
  for (const std::string& name : entries) {
    if (!endsWith(name, ".png")) continue;
    const bool repeated = isLayer(name) || name.find("ground") != std::string::npos ||
                          name.find("surface") != std::string::npos || name.rfind("terrain-", 0) == 0 ||
                          name.find("sky") != std::string::npos || name == "mud.png" || name == "lava.png" ||
                          name == "water.png";
    if (!repeated) continue;
    const auto info = asset_test::readPngInfo(asset_test::resourceDir() / name);
    ASSERT_TRUE(info) << name;
    EXPECT_TRUE(isPowerOfTwo(info->width) && isPowerOfTwo(info->height))
        << name << " is " << info->width << " x " << info->height;
    ++checked;
  }
  EXPECT_GT(checked, 50);
}

// A layer's texture scrolls sideways with repeat wrapping: its right column
// must continue into its left one. It stands on the bottom of the view, so
// its bottom row is opaque, and the sky shows through its top.
TEST(StageArt, ParallaxLayersTileSidewaysAndStandOnTheBottom) {
  int layers = 0;
  for (const std::string& name : themedManifest()) {
    if (!isLayer(name)) continue;
    ++layers;
    Loaded layer;
    ASSERT_TRUE(load(layer, name)) << name;
    auto columnStep = [&layer](int x0, int x1) {
      long d = 0;
      for (int y = 0; y < layer.h; ++y)
        for (int c = 0; c < 4; ++c) d += std::abs(layer.at(x1, y, c) - layer.at(x0, y, c));
      return d;
    };
    std::vector<long> steps;
    for (int x = 0; x + 1 < layer.w; ++x) steps.push_back(columnStep(x, x + 1));
    std::sort(steps.begin(), steps.end());
    // The seam may change no more than all but the sharpest 2 % of the
    // column steps inside the picture do.
    const long usual = steps[steps.size() * 98 / 100];
    EXPECT_LE(columnStep(layer.w - 1, 0), usual) << name << ": the left and right edges do not meet";
    int opaqueBottom = 0;
    int clearTop = 0;
    for (int x = 0; x < layer.w; ++x) {
      opaqueBottom += layer.at(x, layer.h - 1, 3) == 255;
      clearTop += layer.at(x, 0, 3) < 255;
    }
    EXPECT_EQ(opaqueBottom, layer.w) << name << ": the bottom row has holes";
    EXPECT_GT(clearTop, layer.w / 2) << name << ": the top hides the sky";
  }
  EXPECT_GE(layers, 39);
}

// The gradient sky hides nothing, so a tiled sky picture must be opaque
// everywhere; its tiles meet at both edges.
TEST(StageArt, TiledSkyPicturesAreOpaqueAndTile) {
  for (const char* name : {"sky-bg-night.png", "lowres-sky-bg-night.png", "sky-bg-xmas.png", "lowres-sky-bg-xmas.png"}) {
    Loaded sky;
    ASSERT_TRUE(load(sky, name)) << name;
    int holes = 0;
    for (int y = 0; y < sky.h; ++y)
      for (int x = 0; x < sky.w; ++x) holes += sky.at(x, y, 3) != 255;
    EXPECT_EQ(holes, 0) << name;
    // The picture repeats up and down as well as sideways: its last row
    // must run on into its first like any two rows inside do.
    auto rowStep = [&sky](int y0, int y1) {
      long d = 0;
      for (int x = 0; x < sky.w; ++x)
        for (int c = 0; c < 3; ++c) d += std::abs(sky.at(x, y1, c) - sky.at(x, y0, c));
      return d;
    };
    long inside = 0;
    for (int y = 0; y + 1 < sky.h; ++y) inside = std::max(inside, rowStep(y, y + 1));
    EXPECT_LE(rowStep(sky.h - 1, 0), inside) << name << ": the top and bottom edges do not meet";
  }
  Loaded full;
  Loaded low;
  ASSERT_TRUE(load(full, "sky-bg-night.png"));
  ASSERT_TRUE(load(low, "lowres-sky-bg-night.png"));
  EXPECT_EQ(full.w, 2 * low.w);
  EXPECT_EQ(full.h, 2 * low.h);
}

// Each background file of the themed stages names pictures that exist.
TEST(StageArt, BackgroundFilesNameBuiltLayers) {
  int files = 0;
  for (const std::string& name : themedManifest()) {
    if (!endsWith(name, "_background.json")) continue;
    ++files;
    const auto text = asset_test::readFile(asset_test::resourceDir() / name);
    ASSERT_TRUE(text) << name;
    size_t pos = 0;
    std::vector<std::string> textures;
    while ((pos = text->find("\"texture\": \"", pos)) != std::string::npos) {
      pos += 12;
      textures.push_back(text->substr(pos, text->find('"', pos) - pos));
    }
    EXPECT_FALSE(textures.empty()) << name;
    for (const std::string& texture : textures)
      EXPECT_TRUE(std::filesystem::is_regular_file(asset_test::resourceDir() / (texture + ".png")))
          << name << " names " << texture;
  }
  EXPECT_EQ(files, 20);
}

}  // namespace
