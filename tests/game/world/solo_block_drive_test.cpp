// Every block of the block-built stages, built on its own, carries a fully
// upgraded Jeep from its entry to its exit within 20 simulated seconds.
//
// Each block gets a run of its own: the stage's own lead-in sections, then
// the block as the stage's first block section, then the stage's stretch
// after it. Moving blocks move; no level object or scene object is made.
//
// The driver's rule: gas whenever a wheel touched the ground in the last
// frame; in the air, brake while the nose points more than 0.2 rad above the
// ground's slope under the car, gas while it points more than 0.2 rad below,
// and neither in between (the brake turns the car nose down, the gas nose up).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/GameState.h"
#include "gameplay/ComponentSpawner.h"
#include "gameplay/GameContentLayer.h"
#include "runworld/runworld_support.h"
#include "vehicles/core/CarCatalog.h"
#include "vehicles/core/PlayerCar.h"
#include "world/CreateStage.h"
#include "world/ObjectFactory.h"
#include "world/ObjectNames.h"
#include "world/scene/WorldTerrainBlocks.h"
#include "world/sections/JsonComponent.h"
#include "world/stages/BlockStages.h"

namespace {

using runworld_test::DrivingRun;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kLeadInFrames = 40 * 60;   // the stage's own road up to the block
constexpr int kBlockFrames = 20 * 60;    // entry to exit

// The stage with one block section only: the first index at which the stage
// places a block holds the block under test; the sections before it are the
// stage's lead-in and those after it follow the stage's rules as they would
// after that block.
template <class Base>
class SoloBlockStage : public Base {
 public:
  explicit SoloBlockStage(std::string name) : blockName(std::move(name)) {
    while (!this->isBlockIndex(soloIndex)) ++soloIndex;
  }
  bool isBlockSection(int n) override { return n == soloIndex && Base::isBlockSection(n); }
  const char* getSectionBlockName(int n) override {
    return n < soloIndex ? Base::getSectionBlockName(n) : blockName.c_str();
  }
  // The kind and surface the stage gives its blocks come from the block
  // whose turn it is; answer with an index at which it is this block's.
  int getSectionKind(int n) override { return Base::getSectionKind(n < soloIndex ? n : turnIndex()); }
  int getSectionVariant(int n) override { return Base::getSectionVariant(n < soloIndex ? n : turnIndex()); }
  const char* getObjectsFile() override { return nullptr; }

  const std::string blockName;
  int soloIndex = 1;

 private:
  int turnIndex() {
    const std::vector<TerrainBlock>& blocks = TerrainBlockProvider::getInstance()->getBlocks();
    for (std::size_t i = 0; i < blocks.size(); ++i)
      if (blocks[i].name == blockName) return 2 * static_cast<int>(i) + 1;
    return 1;
  }
};

template <class Base>
ChallengeStageMaker soloMaker(const std::string& block) {
  return [block] { return static_cast<Stage*>(new SoloBlockStage<Base>(block)); };
}

struct StageCase {
  int number;
  const char* file;
  ChallengeStageMaker (*maker)(const std::string&);
};

void PrintTo(const StageCase& c, std::ostream* out) { *out << "stage " << c.number; }

const StageCase kStages[] = {
    {28, "stage_data/nuclear.json", soloMaker<StageNuclear>},
    {8, "stage_data/bootcamp.json", soloMaker<StageBootCamp>},
    {15, "stage_data/ragnarok.json", soloMaker<StageRagnarok>},
    {19, "stage_data/factory.json", soloMaker<StageFactory>},
    {2, "stage_data/seasons.json", soloMaker<StageSeasons>},
    {29, "stage_data/tricktrack.json", soloMaker<StageTrickTrack>},
    {30, "stage_data/jungle.json", soloMaker<StageJungle>},
    {25, "stage_data/rainbow.json", soloMaker<StageRainbow>},
};

// Nothing from a block's named-object records: every name gets a creator
// that makes nothing, for as long as the object lives.
class NoLevelObjects {
 public:
  NoLevelObjects() {
    names_ = sectionObjectNames();
    names_.push_back(object_names::kSectionPit);
    names_.push_back(object_names::kDoorBarrelStack);
    for (const std::string& name : names_)
      ObjectFactory::shared().replace(name, [](const ObjectPlacement&) { return CreatedObject{}; });
  }
  ~NoLevelObjects() {
    for (const std::string& name : names_) ObjectFactory::shared().replace(name, nullptr);
  }
  NoLevelObjects(const NoLevelObjects&) = delete;
  NoLevelObjects& operator=(const NoLevelObjects&) = delete;

 private:
  std::vector<std::string> names_;
};

// The catalogue as the game builds it, with every upgrade of the Jeep at its
// highest level, while the object lives (other tests leave their own).
class FullyUpgradedJeep {
 public:
  FullyUpgradedJeep() : saved_(carCatalog), savedCar_(selectedCarIndex) {
    carCatalog.clear();
    CarCatalog::build();
    for (CarUpgradeInfo& upgrade : carCatalog[1].upgrades) upgrade.level = upgrade.maxLevel;
  }
  ~FullyUpgradedJeep() {
    carCatalog = saved_;
    selectedCarIndex = savedCar_;
  }
  FullyUpgradedJeep(const FullyUpgradedJeep&) = delete;
  FullyUpgradedJeep& operator=(const FullyUpgradedJeep&) = delete;

  bool ready() const { return carCatalog.size() > 1 && !carCatalog[1].upgrades.empty(); }

 private:
  std::vector<CarInfo> saved_;
  int savedCar_;
};

// The block section among the world's sections, once placed.
JsonComponent* blockSection(GameContentLayer& layer) {
  if (!layer.blockSpawner) return nullptr;
  for (GameComponent* component : layer.blockSpawner->window) {
    auto* section = dynamic_cast<JsonComponent*>(component);
    if (section && section->isBlockBuilt()) return section;
  }
  return nullptr;
}

// The rule in the header: pedals for this frame.
void setPedals(GameContentLayer& layer, runworld_test::RecordingRun& run) {
  PlayerCar& car = *layer.car;
  run.gas = true;
  run.brake = false;
  if (!car.chassisBody || car.getAirFrames() == 0) return;
  const float x = car.chassisBody->GetPosition().x;
  const float slope = std::atan2(layer.getGroundHeight(x + 1.0f) - layer.getGroundHeight(x - 1.0f), 2.0f);
  const float off = std::remainder(car.chassisBody->GetAngle() - slope, 2.0f * static_cast<float>(M_PI));
  run.gas = off < -0.2f;
  run.brake = off > 0.2f;
}

struct BlockDrive {
  bool reached = false;  // the car came to the block's entry
  bool crossed = false;  // and left it past its exit in time
  float seconds = 0.0f;  // from entry to exit
  float furthest = 0.0f; // on the block, from its start
  float width = 0.0f;
  std::string stop;      // why it stopped
};

BlockDrive driveBlock(cocos2d::PixelHarness& harness, const StageCase& stage, const std::string& block) {
  BlockDrive result;
  registerChallengeStageMaker(stage.maker(block));
  {
    DrivingRun drive(0, 1, harness.scene());
    GameContentLayer* layer = drive.layer;
    if (!layer || !layer->car) {
      result.stop = "the run could not be built";
      registerChallengeStageMaker(nullptr);
      return result;
    }
    float start = 0.0f, end = 0.0f;
    int entryFrame = -1;
    for (int frame = 0; frame < kLeadInFrames + kBlockFrames; ++frame) {
      setPedals(*layer, drive.run);
      layer->stepWorld(false, kFrame);
      cocos2d::CCDirector::sharedDirector()->drawFrame(kFrame);
      const float x = layer->car->getPosition(true).x;
      if (!std::isfinite(x)) {
        result.stop = "the car's position blew up";
        break;
      }
      if (layer->car->isCrashed()) {
        result.stop = "the car crashed";
        break;
      }
      if (entryFrame < 0) {
        if (JsonComponent* section = blockSection(*layer)) {
          start = section->getStartPoint().x;
          end = section->getEndPoint().x;
          result.width = end - start;
          if (x >= start) {
            entryFrame = frame;
            result.reached = true;
          }
        }
        if (entryFrame < 0 && frame >= kLeadInFrames) {
          result.stop = "the lead-in did not bring the car to the block";
          break;
        }
        continue;
      }
      result.furthest = std::max(result.furthest, x - start);
      if (x > end) {
        result.crossed = true;
        result.seconds = static_cast<float>(frame - entryFrame) * kFrame;
        break;
      }
      if (frame - entryFrame >= kBlockFrames) {
        result.stop = "still on the block after 20 s";
        break;
      }
    }
  }
  registerChallengeStageMaker(nullptr);
  return result;
}

class SoloBlockDrive : public ::testing::TestWithParam<StageCase> {
 protected:
  void SetUp() override {
    harness = std::make_unique<cocos2d::PixelHarness>(320, 200);
    if (!harness->ok()) GTEST_SKIP() << harness->error();
    cocos2d::CCDirector::sharedDirector()->setDrawingEnabled(false);
    savedScrolling = scrollingBackground;
    scrollingBackground = false;
  }
  void TearDown() override {
    if (!harness || !harness->ok()) return;
    scrollingBackground = savedScrolling;
    cocos2d::CCDirector::sharedDirector()->setDrawingEnabled(true);
    TerrainBlockProvider::destroyInstance();
    cocos2d::CCTextureCache::sharedTextureCache()->removeAllTextures();
    harness.reset();
  }
  std::unique_ptr<cocos2d::PixelHarness> harness;
  bool savedScrolling = true;
};

TEST_P(SoloBlockDrive, EveryBlockIsDrivenFromEntryToExitWithinTwentySeconds) {
  const StageCase stage = GetParam();
  TerrainBlockProvider::getInstance()->load(stage.file);
  std::vector<std::string> names;
  for (const TerrainBlock& block : TerrainBlockProvider::getInstance()->getBlocks()) names.push_back(block.name);
  ASSERT_GE(names.size(), 12u) << stage.file;

  NoLevelObjects noObjects;
  FullyUpgradedJeep jeep;
  ASSERT_TRUE(jeep.ready());
  for (const std::string& name : names) {
    SCOPED_TRACE("block " + name);
    const BlockDrive drive = driveBlock(*harness, stage, name);
    EXPECT_TRUE(drive.reached && drive.crossed)
        << stage.file << " block " << name << ": " << drive.stop << " (got " << drive.furthest << " of "
        << drive.width << " m)";
  }
}

INSTANTIATE_TEST_SUITE_P(BlockStages, SoloBlockDrive, ::testing::ValuesIn(kStages),
                         [](const ::testing::TestParamInfo<StageCase>& info) {
                           return "Stage" + std::to_string(info.param.number);
                         });

}  // namespace
