// Every file a stage class can name (textures, sky pictures, moon, parallax
// and background pictures, particle lists, music, background file) must be
// in the built resources. The block-built and special stages, whose art
// comes with their own work, list what they still miss; that list only
// shrinks, and none of the other twenty stages may appear in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/AppDelegate.h"
#include "foundation/DisplayFacts.h"
#include "foundation/GameState.h"
#include "world/BackgroundFile.h"
#include "world/CreateStage.h"
#include "world/Stage.h"

namespace {

namespace fs = std::filesystem;

// Stages whose pictures have not landed yet, with the files each still
// misses. A name the stage gives that is not listed here must exist.
const std::map<int, std::set<std::string>> kStillMissing = {};

fs::path resources() {
  const char* dir = std::getenv("VELTRAX_RESOURCES");
  return dir ? fs::path(dir) : fs::path();
}

bool isFile(const std::string& name) { return fs::is_regular_file(resources() / name); }

// A picture name as the classes give it (no extension); "" and null mean none.
// A few give the file name with its extension already.
void addPicture(std::set<std::string>& out, const char* name) {
  if (!name || !*name) return;
  const std::string base(name);
  const bool hasExtension = base.size() > 4 && base.compare(base.size() - 4, 4, ".png") == 0;
  out.insert(hasExtension ? base : base + ".png");
}

void addFile(std::set<std::string>& out, const char* name) {
  if (name && *name) out.insert(name);
}

// The background file this build ships for a stage: the one its class reads
// itself, or the one the factory gives a stage without its own.
std::vector<std::string> backgroundFiles(int number) {
  std::vector<std::string> files;
  const std::map<int, const char*> own = {{2, "seasons"}, {15, "ragnarok"}, {29, "tricktrack"},
                                          {30, "jungle"}, {31, "neon"}};
  if (auto it = own.find(number); it != own.end())
    files.push_back(std::string("stage_data/") + it->second + "_background.json");
  if (const char* file = stageBackgroundFile(number)) files.push_back(file);
  return files;
}

// Every name a stage gives, asked over enough sections, variants and
// buildings to cover each of its rules.
std::set<std::string> namesOf(Stage& stage, int number) {
  std::set<std::string> names;
  addPicture(names, stage.getGroundTexture());
  addPicture(names, stage.getSurfaceTexture());
  addPicture(names, stage.getCeilingGroundTexture());
  addPicture(names, stage.getCeilingSurfaceTexture());
  addPicture(names, stage.getBlockGroundTexture());
  addPicture(names, stage.getBlockSurfaceTexture());
  addPicture(names, stage.getDoorSprite());
  addPicture(names, stage.getIndoorSkyTexture());
  addPicture(names, stage.getSkyTexture());
  addPicture(names, stage.getIndoorBackgroundFill());
  addPicture(names, stage.getLiquidTexture());
  for (int section = -1; section < 40; ++section) {
    addPicture(names, stage.getGroundTextureAt(section));
    addPicture(names, stage.getSurfaceTextureAt(section));
    addPicture(names, stage.getBlockGroundTextureAt(section));
    addPicture(names, stage.getBlockSurfaceTextureAt(section));
    addPicture(names, stage.getSwapSkyTexture(section));
    for (int which = 0; which < 4; ++which) addPicture(names, stage.getSceneryTexture(section, which));
  }
  for (int variant = 0; variant < 8; ++variant) addPicture(names, stage.getSurfaceTextureVariant(variant));
  if (stage.hasMoon()) addPicture(names, stage.getMoonTexture());
  // The sky objects these flags bring draw pictures of fixed names.
  if (stage.hasClouds()) addPicture(names, "cloud");
  if (stage.hasSun()) {
    addPicture(names, "sun-sprite");
    addPicture(names, "sunrays");
  }
  if (stage.hasPlanet()) {
    addPicture(names, "rainbow-earth");
    addPicture(names, "rainbow-earth-terrain");
  }
  if (stage.hasParallax()) addPicture(names, stage.getParallaxTexture());
  if (stage.hasBuildings())
    for (int index = 0; index < 30; ++index) addPicture(names, stage.getBuildingSprite(index));
  addFile(names, stage.getDirtParticleFile());
  addFile(names, stage.getMusicFile());
  addFile(names, stage.getAmbientSound());
  for (const std::string& file : backgroundFiles(number)) {
    names.insert(file);
    std::vector<BackgroundLayer> layers;
    std::ifstream in(resources() / file);
    if (!in) continue;
    std::stringstream text;
    text << in.rdbuf();
    parseBackgroundFile(text.str(), file.c_str(), layers);
    for (const BackgroundLayer& layer : layers) addPicture(names, layer.texture.c_str());
  }
  return names;
}

struct Tier {
  const char* name;
  int resolutionTier;
};

TEST(StageFiles, EveryNamedFileIsBuilt) {
  ASSERT_TRUE(fs::is_directory(resources())) << "VELTRAX_RESOURCES does not name the built resources";
  AppDelegate delegate;
  const int savedStage = selectedStageIndex;
  // The sky pictures differ by tier: ask both.
  for (const Tier tier : {Tier{"normal", 1}, Tier{"low", 0}}) {
    displayFacts().resolutionTier = tier.resolutionTier;
    for (int number = 1; number <= kLastStageNumber; ++number) {
      selectedStageIndex = number;
      std::unique_ptr<Stage> stage(createStage());
      ASSERT_TRUE(stage) << number;
      std::set<std::string> names = namesOf(*stage, number);
      addPicture(names, stage->getSkyImageTexture());
      const auto pending = kStillMissing.find(number);
      std::string missing;
      for (const std::string& name : names) {
        if (isFile(name)) continue;
        if (pending != kStillMissing.end() && pending->second.count(name)) continue;
        missing += "\n  " + name;
      }
      EXPECT_TRUE(missing.empty()) << "stage " << number << " (" << tier.name << " tier) names missing files:"
                                   << missing;
    }
  }
  selectedStageIndex = savedStage;
}

// A stage listed as still missing a file that now exists must leave the
// list, so the list never hides art that has landed.
TEST(StageFiles, StillMissingListHoldsOnlyMissingFiles) {
  ASSERT_TRUE(fs::is_directory(resources()));
  const std::set<int> othersArt = {2, 8, 15, 19, 25, 26, 27, 28, 29, 30, 31};
  for (const auto& [number, files] : kStillMissing) {
    EXPECT_TRUE(othersArt.count(number)) << "stage " << number << " must have all its files";
    for (const std::string& name : files) EXPECT_FALSE(isFile(name)) << "stage " << number << ": " << name << " exists now";
  }
}

// The twenty stages with their own scenery get at least two depth layers
// behind the road, as the factory hands them out: background-file layers,
// the older parallax layer and the tiled sky picture each count.
TEST(StageFiles, ThemedStagesHaveTwoSceneryLayers) {
  ASSERT_TRUE(fs::is_directory(resources()));
  AppDelegate delegate;
  displayFacts().resolutionTier = 1;
  const int savedStage = selectedStageIndex;
  for (int number : {1, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 16, 17, 18, 20, 21, 22, 23, 24}) {
    selectedStageIndex = number;
    std::unique_ptr<Stage> stage(createStage());
    ASSERT_TRUE(stage) << number;
    int layers = (stage->hasParallax() ? 1 : 0) + (stage->getSkyImageTexture() ? 1 : 0);
    int zNear = -1;
    int zFar = 1 << 20;
    for (int i = 0; i < stage->getBackgroundLayerCount(); ++i) {
      const BackgroundLayer* layer = stage->getBackgroundLayer(i);
      EXPECT_FALSE(layer->texture.empty()) << "stage " << number;
      zNear = std::max(zNear, layer->zOrder);
      zFar = std::min(zFar, layer->zOrder);
      layers += 1;
    }
    EXPECT_GE(layers, 2) << "stage " << number;
    if (stage->getBackgroundLayerCount() > 1) {
      EXPECT_LT(zFar, zNear) << "stage " << number << ": layers at one depth";
    }
  }
  selectedStageIndex = savedStage;
}

// The stages whose class reads its own background file get none from the
// factory on top of it.
TEST(StageFiles, FactoryAddsNoFileToStagesWithTheirOwn) {
  for (int number : {0, 2, 8, 15, 19, 25, 26, 27, 28, 29, 30, 31, 32, -1})
    EXPECT_EQ(stageBackgroundFile(number), nullptr) << number;
}

}  // namespace
