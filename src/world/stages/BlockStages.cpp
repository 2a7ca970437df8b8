/*
 * Gives each stage its rules for section lengths, road heights, textures, tints, collectable
 * spacing and camera zoom, and builds the jungle's scenery. BlockBuiltStage maps a section index
 * to a terrain block and treats the track as open road when the provider has no blocks. The hill
 * functions add up waves that mostly gain strength with distance, and the stages wrap them,
 * answering 0 when ceilingOff is false. Trick track and jungle also count section changes while
 * heights are being asked for, and on trick track that count picks the curve, so the order of
 * calls matters there.
 */
#include "world/stages/BlockStages.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "cocos2d.h"
#include "foundation/AppServices.h"
#include "foundation/GameRandom.h"
#include "foundation/QZSprite.h"
#include "world/StageMath.h"

using stagemath::clamp;
using stagemath::clamp01;
using stagemath::fcos;
using stagemath::fsin;

bool BlockBuiltStage::hasBlocks() {
  if (!TerrainBlockProvider::getInstance()->getBlocks().empty()) return true;
  // This runs on each block lookup, so the flag holds the message to one line.
  if (!reportedNoBlocks) {
    reportedNoBlocks = true;
    cocos2d::CCLog("Stage %d has no terrain blocks: every section is procedural", getStageId());
  }
  return false;
}

const TerrainBlock* BlockBuiltStage::blockInTurn(int n) {
  if (!hasBlocks()) return nullptr;
  const std::vector<TerrainBlock>& blocks = TerrainBlockProvider::getInstance()->getBlocks();
  // Each block serves two section indices; the list starts over after its end.
  // Read as unsigned, the lead-in's q = -1 picks a block too.
  const auto q = static_cast<std::uint32_t>((n - 1) / 2);
  // Sections 1 and 2 give q = 0, and 3 and 4 give 1; section 0 also lands on 0, as the division
  // rounds towards zero. For section -1, q is 4294967295, which picks block 5 out of 10. The
  // pointer goes into the provider's list and holds only while that list is unchanged.
  return &blocks[q % static_cast<std::uint32_t>(blocks.size())];
}

int BlockBuiltStage::blockInTurnField(int n, int TerrainBlock::*field) {
  const TerrainBlock* block = blockInTurn(n);
  return block != nullptr ? block->*field : 0;
}

const char* BlockBuiltStage::getSectionBlockName(int n) {
  const TerrainBlock* block = blockInTurn(n);
  return block != nullptr ? block->name.c_str() : "";
}

// Looks the block up by the section's name instead of using blockInTurn's pointer, so the answer
// follows getSectionBlockName. Callers must expect null.
const TerrainBlock* BlockBuiltStage::namedBlock(int n) {
  const char* name = getSectionBlockName(n);
  return name != nullptr ? TerrainBlockProvider::getInstance()->findBlock(name) : nullptr;
}

float BlockBuiltStage::getSectionLength(int n) {
  if (n == -1) return 50.0f;
  if (isBlockSection(n)) {
    const TerrainBlock* block = namedBlock(n);
    // Blocks widen with the section index: a width of 60 and a widthGrowth of 0.5 make section 10
    // 65 long. The 100 is for a name without a block.
    return block != nullptr ? static_cast<float>(n) * block->widthGrowth + block->width : 100.0f;
  }
  return proceduralLength(n);
}

bool BlockBuiltStage::followsExitBlock(int n) {
  // Without blocks there are no halls: every section is out in the open,
  // so the procedural stretches join into one drivable road.
  if (!hasBlocks()) return true;
  const char* name = getSectionBlockName(n - 1);
  // The word may stand anywhere in the name, so renaming a block can change the length of the
  // stretch after it.
  return name != nullptr && std::strstr(name, "exit") != nullptr;
}

bool BlockBuiltStage::followsOpenBlock(int n) {
  // Tested before the lookup, so sections below 2 count as following open road whatever blocks
  // exist.
  if (n < 2 || !hasBlocks()) return true;
  const TerrainBlock* block = namedBlock(n - 1);
  return block != nullptr && (block->type == 4 || block->type == 5);
}

float OpenBlockLengths::length(int n, bool open) const {
  if (n == 0) return first;
  if (!open) return 10.0f;
  if (n <= 2) return upToTwo;
  if (!growsToSixteen) return beyond;
  // Sections 3, 4 and 5 give 25, 30 and 35; then 40 holds up to section 15, and beyond takes over
  // at 16.
  if (n <= 5) return 5.0f * static_cast<float>(n + 2);
  return n < 16 ? 40.0f : beyond;
}

int BlockBuiltStage::getCollectableInterval(int n) {
  // The cast drops the fraction: section 9 works out at 7.7 and gives 7.
  return static_cast<int>(static_cast<float>(n) * 0.3f + 5.0f);
}

// Moves zoom by one step a call, and past the limit answers the limit without storing it. With dt
// 0.1 and down_ 0.3, a zoom of 0.41 becomes 0.38 and is returned as such; the next call answers
// 0.4 while zoom stays at 0.38.
float EasedZoom::step(float& zoom, bool wide, float dt) const {
  if (wide) {
    if (zoom > 0.4f) {
      zoom = zoom - dt * down_;
      return zoom;
    }
    return 0.4f;
  }
  if (zoom < ceiling_) {
    zoom = zoom + dt * up_;
    return zoom;
  }
  return ceiling_;
}

namespace {
// The amplitude growth s of the hill functions: x'/length within [0, 1.5].
float growth(float shiftedX, float length) { return clamp(shiftedX / length, 0.0f, 1.5f); }

float nuclearHills(float x) {
  const float xs = x + 10.0f;
  const float a = 2.0f * fcos(xs / 10.0f) +
                  0.2f * clamp01(0.0015f * xs) * fcos(fsin(0.25f * xs) + xs) +
                  1.3f * clamp01(0.00075f * xs) * fcos(fsin(0.15f * xs) + 0.2f * xs) +
                  1.3f * clamp01(0.00275f * xs) * fcos(fsin(0.19f * xs) + 0.12f * xs) +
                  2.0f * clamp01(0.00075f * xs) * fsin(fcos(xs / 28.14f) + xs / 25.0f) - 1.0f;
  return (growth(xs, 2000.0f) + 0.5f) * a - 1.0f;
}

// Built like nuclearHills with one wave fewer and a base scale of 0.64, so the whole sum is
// weighted more from the start and tops out at 2.14 times.
float factoryHills(float x) {
  const float xs = x + 10.0f;
  const float a = 2.0f * fcos(xs / 9.0f) +
                  0.21f * clamp01(0.0013f * xs) * fcos(fsin(0.15f * xs) + xs) +
                  1.3f * clamp01(0.00255f * xs) * fcos(fsin(0.21f * xs) + 0.14f * xs) +
                  2.0f * clamp01(0.00065f * xs) * fsin(fcos(xs / 25.14f) + xs / 22.0f) - 1.0f;
  return (growth(xs, 2000.0f) + 0.64f) * a - 1.0f;
}

// The trick track's second hill function: steeper, with clipped waves.
float trickHills(float x) {
  // Stretching x by 1.5 packs the waves closer together. The overall scale is 0.012 at x = 0 and
  // stops at 0.56 once xs reaches 2750, so the road is nearly flat at first.
  const float xs = 1.5f * x + 10.0f;
  const float a = clamp(xs / 5000.0f, 0.0f, 0.55f) + 0.01f;
  const float c = clamp01(0.0015f * xs);
  auto limit = [](float v) { return clamp(v, -1.5f, 1.5f); };
  const float b =
      2.0f * fcos(xs / 6.41f) + 0.2f * c * fsin(fsin(0.415f * xs) + xs) +
      0.35f * c * fcos(fsin(0.215f * xs) + 0.655f * xs) +
      limit(1.3f * clamp01(0.00075f * xs) * fcos(fsin(0.3515f * xs) + 0.16f * xs + 2.411f)) +
      limit(1.3f * clamp01(0.00275f * xs) * fcos(fsin(1.215f * xs) + 0.1952f * xs + 5.6f));
  return a * b;
}

float jungleHills(float x) {
  // The shift puts x = 0 well into the ramps: the 0.00275 wave is already at full strength, the
  // 0.0015 one at about 0.67, and the overall scale is about 0.72.
  const float xs = x + 444.09882f;
  const float r = fsin(0.25f * xs);
  const float a = 2.0f * fcos(xs / 10.0f) + 0.2f * clamp01(0.0015f * xs) * fcos(r + xs) +
                  2.0f * clamp01(0.00075f * xs) * fcos(0.17f * xs + r) +
                  2.0f * clamp01(0.00275f * xs) * fcos(fsin(0.15f * xs) + 0.0952f * xs) +
                  4.0f * clamp01(0.00075f * xs) * fsin(fcos(xs / 32.14f) + xs / 30.0f) - 1.0f;
  return (growth(xs, 2000.0f) + 0.5f) * a;
}

// Counts the changes of the asked section index; answers whether the
// caller should go on (false for the sections that are flat by rule).
bool trackSection(int section, int& lastSection, int& sectionChanges) {
  // The lead-in returns before the count, so asking about it never changes which section was the
  // last one.
  if (section == -1) return false;
  if (section != lastSection) {
    ++sectionChanges;
    lastSection = section;
  }
  return true;
}

const EasedZoom kRagnarokZoom(0.1f, 0.1f, 0.6f);
const EasedZoom kTrickTrackZoom(0.15f, 0.1f, 0.7f);
const EasedZoom kJungleZoom(0.3f, 0.2f, 0.75f);
}  // namespace

namespace stageformula {
float bootCampHills(float x) {
  const float xs = x + 10.0f;
  const double xd = static_cast<double>(xs);
  const float head = 2.0f * fcos(xs / 10.0f) + 0.1f * clamp01(0.0015f * xs) * fcos(fsin(0.28f * xs) + xs);
  // This wave has no ramp and is at full strength from the start. It is worked out in double and
  // rounded to float only once head is added; using float throughout could shift the heights
  // slightly.
  const double d = std::cos(std::sin(0.1 * xd) + 0.3 * xd);
  const float withD = static_cast<float>(static_cast<double>(head) + d);
  const float a = withD + 1.4f * clamp01(0.0007f * xs) * fcos(fsin(0.15f * xs) + 0.2f * xs) +
                  1.5f * clamp01(0.0025f * xs) * fcos(fsin(0.19f * xs) + 0.12f * xs) +
                  6.0f * clamp01(0.00065f * xs) * fsin(fcos(xs / 29.14f) + xs / 28.0f) - 1.0f;
  // With a length of 3000 the scale reaches its top of 2.0 only at xs = 4500.
  return (growth(xs, 3000.0f) + 0.5f) * a - 1.0f;
}
}  // namespace stageformula

// ---- Nuclear ----

float StageNuclear::getProceduralHeight(float x, bool ceilingOff, int) {
  return ceilingOff ? nuclearHills(x) : 0.0f;
}

// ---- Boot camp ----

StageBootCamp::StageBootCamp() { sectionOrigin.y = getProceduralHeight(0.0f, true, 0); }

float StageBootCamp::getProceduralHeight(float x, bool ceilingOff, int) {
  return ceilingOff ? stageformula::bootCampHills(x) : 0.0f;
}

// ---- Ragnarok ----

StageRagnarok::StageRagnarok() {
  // heightCore takes x already shifted by 10, so this is the height at x = 0.
  sectionOrigin.y = heightCore(10.0f);
  cameraZoom = 0.5f;
  loadBackgroundFile("stage_data/ragnarok_background.json");
}

float StageRagnarok::heightCore(float xs) {
  const double xd = static_cast<double>(xs);
  const float head = 2.0f * fcos(xs / 10.0f) + 0.08f * clamp01(0.0025f * xs) * fcos(fsin(0.23f * xs) + xs);
  const double d = std::cos(std::sin(0.1 * xd) + 0.25 * xd);
  const float withD = static_cast<float>(static_cast<double>(head) + d);
  const float rest = withD + 1.3f * clamp01(0.0017f * xs) * fcos(0.22f * xs + fsin(0.19f * xs)) +
                     1.5f * clamp01(0.0025f * xs) * fcos(0.12f * xs + fsin(0.19f * xs));
  // The largest wave has the slowest ramp, full at about xs = 2222. It is summed in double and
  // rounded once at the end.
  const double big = 6.4 * static_cast<double>(clamp01(0.00045f * xs)) *
                     static_cast<double>(fsin(fcos(xs / 22.14f) + xs / 23.0f));
  const float a = static_cast<float>(big - 1.0 + static_cast<double>(rest));
  return (growth(xs, 2000.0f) + 0.35f) * a - 1.0f;
}

float StageRagnarok::getProceduralHeight(float x, bool ceilingOff, int) {
  return ceilingOff ? heightCore(x + 10.0f) : 0.0f;
}

int StageRagnarok::getCollectableInterval(int n) {
  // Grows faster than the base rule: section 9 gives 12 here and 7 there.
  return static_cast<int>(static_cast<float>(n) * 0.8f + 5.0f);
}

float StageRagnarok::getCameraZoom(float dt) { return kRagnarokZoom.step(cameraZoom, wideZoom, dt); }

const char* StageRagnarok::getSurfaceTextureVariant(int variant) {
  switch (variant) {
    case 1: return "terrain-troll-fur";
    case 2: return "terrain-nuclear-surface";
    case 3: return "terrain-bootcamp-surface";
    case 4: return "terrain-haunted-surface";
    case 5: return "terrain-forest-surface";
    default: return getSurfaceTexture();
  }
}

float StageRagnarok::getBlockSurfaceTextureScaleFor(int variant) {
  switch (variant) {
    case 1000: return 1.4f;
    case 0: return 1.8f;
    case 1: case 2: case 3: case 4: return 1.0f;
    case 5: return 1.2f;
    default: return 2.0f;
  }
}

float StageRagnarok::getBlockSurfaceHeightOffsetFor(int variant) {
  switch (variant) {
    case 1000: return -0.6f;
    case 0: case 1: return -0.4f;
    case 2: case 3: case 4: return -1.0f;
    case 5: return -0.8f;
    default: return -0.6f;
  }
}

// ---- Factory ----

float StageFactory::proceduralLength(int n) {
  if (n == 0) return 70.0f;
  // A long run follows an exit block and a short link anything else. Without any blocks
  // followsExitBlock is true, so procedural sections after the first are 200 long.
  return followsExitBlock(n) ? 200.0f : 6.0f;
}

namespace {
bool christmasFactory() {
  // The default of 0 means the festive textures need a remote value of exactly 1. It is read at
  // each call, so the answer follows the value of the moment.
  return appRemoteInt("xmas_mode", 0) == 1;
}
}  // namespace

const char* StageFactory::getBlockGroundTexture() {
  return christmasFactory() ? "terrain-northpole" : "terrain-bootcamp";
}

const char* StageFactory::getBlockSurfaceTexture() {
  return christmasFactory() ? "terrain-xmas-surface" : "terrain-beach-surface";
}

float StageFactory::getProceduralHeight(float x, bool ceilingOff, int) {
  return ceilingOff ? factoryHills(x) : 0.0f;
}

// ---- Seasons ----

namespace {
// A season out of range falls back to entry 0, which keeps lookups in the four-entry tables within
// bounds.
int seasonIndex(int season) { return season >= 0 && season <= 3 ? season : 0; }

// Both tint tables follow the order of the sky names: spring, summer, autumn, winter.
constexpr cocos2d::ccColor4F kSeasonGroundTint[4] = {
    {0.30f, 0.40f, 0.07f, 1.0f}, {0.38f, 0.32f, 0.11f, 1.0f}, {0.34f, 0.17f, 0.09f, 1.0f},
    {1.0f, 1.0f, 1.0f, 1.0f}};
constexpr cocos2d::ccColor4F kSeasonSurfaceTint[4] = {
    {0.42f, 0.65f, 0.30f, 1.0f}, {0.31f, 0.27f, 0.06f, 1.0f}, {0.32f, 0.12f, 0.04f, 1.0f},
    {1.0f, 1.0f, 1.0f, 1.0f}};
}  // namespace

StageSeasons::StageSeasons() {
  sectionOrigin.y = stageformula::bootCampHills(0.0f);
  loadBackgroundFile("stage_data/seasons_background.json");
}

const char* StageSeasons::surfaceTextureFor(int season) {
  static const char* const kNames[4] = {"terrain-seasons-spring-surface",
                                        "terrain-seasons-summer-surface",
                                        "terrain-haunted-surface", "terrain-xmas-surface"};
  return kNames[seasonIndex(season)];
}

const char* StageSeasons::groundTextureFor(int season) {
  (void)season;
  return "terrain-northpole";
}

// The texture is the same all year; the seasonal difference comes from blockGroundTintFor.
const char* StageSeasons::blockGroundTextureFor(int season) {
  (void)season;
  return "arctic-ground";
}

const char* StageSeasons::swapSkyTextureFor(int season) {
  static const char* const kNames[4] = {"seasons-spring-sky", "seasons-summer-sky",
                                        "seasons-autumn-sky", "seasons-winter-sky"};
  return kNames[seasonIndex(season)];
}

const char* StageSeasons::sceneryTextureFor(int season, int which) {
  static const char* const kTrees[4] = {"seasons-spring-tree", "seasons-summer-tree",
                                        "seasons-autumn-tree", "seasons-winter-tree"};
  static const char* const kBackdrops[4] = {"seasons-spring-bg", "seasons-summer-bg",
                                            "seasons-autumn-bg", "seasons-winter-bg"};
  return which > 0 ? kTrees[seasonIndex(season)] : kBackdrops[seasonIndex(season)];
}

// Turns the order round into 4 to 1: spring gives 4, summer 3, autumn 2 and winter 1. A season out
// of range counts as spring and gives 4.
int StageSeasons::sectionSeasonFor(int season) { return 4 - seasonIndex(season); }

cocos2d::ccColor4F StageSeasons::blockGroundTintFor(int season) {
  return kSeasonGroundTint[seasonIndex(season)];
}

cocos2d::ccColor4F StageSeasons::blockSurfaceTintFor(int season) {
  return kSeasonSurfaceTint[seasonIndex(season)];
}

int StageSeasons::seasonOf(int n) {
  const TerrainBlock* block = namedBlock(n);
  // Negative rows are caught here because % keeps the sign and would give a season below 0. Row 6
  // gives 2, autumn.
  if (!block || block->row < 0) return kSpring;
  return block->row % 4;
}

float StageSeasons::getProceduralHeight(float x, bool ceilingOff, int) {
  return ceilingOff ? stageformula::bootCampHills(x) : 0.0f;
}

int StageSeasons::getCollectableInterval(int n) {
  // Stays at 4 up to section 9, jumps to 6 at section 10, then gains 1 about every five sections.
  return n < 10 ? 4 : static_cast<int>(static_cast<float>(n) * 0.2f + 4.0f);
}

// ---- Trick track ----

StageTrickTrack::StageTrickTrack() {
  cameraZoom = 0.5f;
  // Section -1 is flat by rule, so the origin lies at height 0 and the change count is left alone.
  sectionOrigin.y = getProceduralHeight(0.0f, true, -1);
  loadBackgroundFile("stage_data/tricktrack_background.json");
}

float StageTrickTrack::getProceduralHeight(float x, bool ceilingOff, int section) {
  if (!ceilingOff) return 0.0f;
  // trackSection comes first so that section 0 is counted although it is flat. The curve depends
  // on the number of changes, not on the index: if section 5 is asked for again after 6 and 7, it
  // has switched curves. The heights of one section must therefore be asked for together.
  if (!trackSection(section, lastSection, sectionChanges) || section == 0) return 0.0f;
  // Consecutive procedural sections take the two hill functions in turn.
  return sectionChanges % 2 != 0 ? stageformula::bootCampHills(x) : trickHills(x);
}

float StageTrickTrack::getCameraZoom(float dt) {
  return kTrickTrackZoom.step(cameraZoom, wideZoom, dt);
}

// ---- Jungle ----

StageJungle::StageJungle() {
  cameraZoom = 1.0f;
  loadBackgroundFile("stage_data/jungle_background.json");
}

float StageJungle::getProceduralHeight(float x, bool ceilingOff, int section) {
  if (!ceilingOff) return 0.0f;
  if (!trackSection(section, lastSection, sectionChanges)) return 0.0f;
  const float h = jungleHills(x);
  return section == 0 ? h * 0.15f : h;  // the start section stays gentle
}

namespace {
// Lies between 0 and 1 as long as gameRand stays within 0 and kGameRandomMax. Adding or reordering
// draws changes the scenery that comes after them.
float jungleRandom() { return static_cast<float>(gameRand()) / static_cast<float>(kGameRandomMax); }

cocos2d::CCSprite* jungleSprite(const char* name, const cocos2d::CCPoint& anchor, const cocos2d::CCPoint& at,
                                float scale, int z) {
  QZSprite* sprite = QZSprite::create(name);
  if (!sprite) return nullptr;
  sprite->setAnchorPoint(anchor);
  sprite->setPosition(at);
  sprite->setScale(scale);
  sprite->setZOrder(z);
  return sprite;
}
}  // namespace

std::vector<cocos2d::CCSprite*> StageJungle::buildSectionScenery(cocos2d::CCPoint p, float drop, bool ceilingOff,
                                                                 int section) {
  using cocos2d::CCPoint;
  std::vector<cocos2d::CCSprite*> out;
  const CCPoint origin = getSectionOrigin();
  // The curve wants x relative to the section origin, whose y is then added back, just as the
  // strip builder does. drop lowers the result in the same way as its shift.
  auto ground = [&](float x, int k) { return getProceduralHeight(x - origin.x, ceilingOff, k) + origin.y - drop; };
  // Sprites that could not be created are left out, so the returned list holds no nulls.
  auto keep = [&out](cocos2d::CCSprite* sprite) {
    if (sprite) out.push_back(sprite);
  };
  const float length = getSectionLength(section);
  if (section == 0)
    keep(jungleSprite("jungle-roadsign", CCPoint(0.5f, 0.2f), CCPoint(p.x + 10.0f, ground(p.x + 10.0f, 0)), 0.015f,
                      -1));
  static const char* const kPlants[5] = {"jungle-bush", "jungle-plant_flower", "jungle-mushroom", "jungle-rafflesia",
                                         "jungle-leafplant"};
  static const float kBase[5] = {0.01f, 0.014f, 0.012f, 0.014f, 0.01f};
  float d = 0.0f;
  for (int plant = 0; plant < 4; ++plant) {
    const int k = gameRand() % 5;
    // The distances add up, so each plant stands further left of p.x than the last. For a length
    // of 50 a step is 2.5 to 10, and four steps reach 40 at most.
    d += clamp(jungleRandom() * length / 5.0f, 2.5f, length / 5.0f);
    const CCPoint anchor(0.5f, k >= 3 ? 0.25f : 0.0f);
    // Odd kinds are scaled by 1.1 and go to z 2, even ones by 1.2 and go to z -2; kind 1 comes out
    // at 0.014 * 1.1 = 0.0154. The anchor of kinds 3 and 4 puts their lowest quarter below the
    // ground line.
    const float scale = kBase[k] * (k % 2 == 1 ? 1.1f : 1.2f);
    keep(jungleSprite(kPlants[k], anchor, CCPoint(p.x - d, ground(p.x - d, section)), scale, k % 2 == 0 ? -2 : 2));
  }
  if (gameRand() % 2 == 1) {
    const float t = jungleRandom() * length;
    const float tx = p.x - t;
    const float ty = ground(p.x - t, section) - 0.3f;
    // This is the middle trunk's vertical scale, from 0.02 to 0.06. The 118 * h further down lifts
    // the top and the leaves by the same stretch: the top sits 2.6 + 2.36 = 4.96 above the base at
    // 0.02 and 9.68 above it at 0.06.
    const float h = jungleRandom() * 0.04f + 0.02f;
    keep(jungleSprite("jungle-tree_lowertrunk", CCPoint(0.5f, 0.1f), CCPoint(tx, ty), 0.01f, -3));
    if (cocos2d::CCSprite* middle =
            jungleSprite("jungle-tree_middletrunk", CCPoint(0.5f, 0.0f), CCPoint(tx + 0.14f, ty + 2.6f), 0.01f, -4)) {
      // Must come after the uniform setScale in jungleSprite, which sets both axes and would undo
      // the stretch.
      middle->setScaleY(h);
      out.push_back(middle);
    }
    keep(jungleSprite("jungle-tree_toptrunk", CCPoint(0.5f, 0.0f), CCPoint(tx - 0.22f, ty + 2.6f + 118.0f * h), 0.01f,
                      -3));
    keep(jungleSprite("jungle-tree_leaves", CCPoint(0.5f, 0.0f), CCPoint(tx - 0.22f, ty + 3.0f + 118.0f * h), 0.015f,
                      -2));
  }
  return out;
}

float StageJungle::getCameraZoom(float dt) { return kJungleZoom.step(cameraZoom, wideZoom, dt); }

// ---- Rainbow ----

StageRainbow::StageRainbow()
    : blockNames{"easy01", "up01",   "hills01", "choice01", "easy02", "up02",  "hills02",
                 "roof01", "choice02", "hills03", "up03",    "flip01", "up04",  "drop01",
                 "up05",   "drop02", "flip02",  "up06",     "drop03"} {}

float StageRainbow::getHeight(float x) {
  // The factor rises from 0.3 at x = 0 to 1 at x = 700, while 0.05 * x makes the road climb. At x
  // = 1000 that climb is 50, with waves of up to 4 either side.
  const float f = clamp01(0.001f * x + 0.3f);
  return f * (2.0f * fsin(0.15f * x) * (1.0f + clamp01(0.001f * x)) + 0.05f * x);
}

float StageRainbow::getProceduralHeight(float x, bool ceilingOff, int) {
  return ceilingOff ? getHeight(x) : 0.0f;
}

const char* StageRainbow::getSectionBlockName(int index) {
  // A ten-name window that slides one name on every ten sections and stops
  // at the last ten. Section -1 (never built from a block) clamps to the start.
  const int length = static_cast<int>(blockNames.size());
  // Two neighbouring indices share a k, but the window may move between them: section 9 gets name
  // 4 and section 10 name 5. Section 35 has k = 7 and start 3, which is name 10, up03. With 19
  // names the start stays at 9 from section 90 on.
  const int k = ((index - 1) / 2) % 10;
  const int start = std::min(index / 10, length - 10);
  const int position = std::clamp(start + k, 0, length - 1);
  return blockNames[static_cast<std::size_t>(position)];
}
