/*
 * Combines two sources into one stage: an inner stage picked by slot supplies the look, while the
 * day's seed fixes a hill shift and a shuffled list of terrain blocks. Both creation functions
 * refuse to build without an inner stage, so the class uses it unchecked. Section queries share
 * the one block list, which is filled by the first query that needs it. Height queries are
 * formulas of x and draw no random numbers.
 */
#include "world/stages/StageChallenge.h"

#include <cmath>
#include <cstring>

#include "cocos2d.h"
#include "world/CreateStage.h"
#include "world/StageMath.h"
#include "world/stages/BlockStages.h"
#include "world/stages/ProceduralStages.h"
#include "world/stages/ThemedStages.h"

using stagemath::clamp;
using stagemath::clamp01;
using stagemath::fcos;
using stagemath::fsin;

namespace {

// The stage numbers whose looks the slots borrow, in slot order.
constexpr int kInnerStageNumbers[StageChallenge::kSlots] = {19, 8, 28, 1, 29, 15, 23};

// The cases follow the order of kInnerStageNumbers; change both together, or a slot gets another
// stage's background.
std::unique_ptr<Stage> makeInner(int slot) {
  switch (slot) {
    case 0: return std::make_unique<StageFactory>();
    case 1: return std::make_unique<StageBootCamp>();
    case 2: return std::make_unique<StageNuclear>();
    case 3: return std::make_unique<StageCountrySide>();
    case 4: return std::make_unique<StageTrickTrack>();
    case 5: return std::make_unique<StageRagnarok>();
    case 6: return std::make_unique<StageJunkyard>();
    default: return nullptr;
  }
}

// Sections are grouped in pairs, so a negative section still picks a block
// from the list instead of reading before it.
std::size_t blockIndex(int n, std::size_t count) {
  // Division truncates towards zero: n = 3 and 4 both give 1, and n = -1 gives -1. Widening first
  // keeps n - 1 from overflowing at the lowest int.
  const long long q = (static_cast<long long>(n) - 1) / 2;
  const long long c = static_cast<long long>(count);
  // The remainder keeps the sign of q, hence the second step: with 5 blocks, q = -1 becomes (-1 +
  // 5) % 5 = 4. The count must not be zero.
  return static_cast<std::size_t>(((q % c) + c) % c);
}

bool leftOut(const std::string& name) {
  return name == "jumper12" || name.find("exit") != std::string::npos || name.find("entry") != std::string::npos;
}

}  // namespace

std::unique_ptr<Stage> StageChallenge::createInnerStage(int slot) {
  std::unique_ptr<Stage> stage = makeInner(slot);
  if (!stage) return nullptr;
  // As the factory builds the stage itself: the formula stages get their
  // gravity and scenery file from it.
  if (stage->gravity == 0.0f) stage->gravity = -10.0f;
  // The array read stays in range only because a slot outside it has already returned null above.
  if (const char* background = stageBackgroundFile(kInnerStageNumbers[slot])) stage->loadBackgroundFile(background);
  return stage;
}

StageChallenge* StageChallenge::create(const ChallengeStageDay& day) {
  std::unique_ptr<Stage> innerStage = createInnerStage(day.slot);
  if (!innerStage) {
    cocos2d::CCLog("Daily challenge: no stage for slot %d", day.slot);
    return nullptr;
  }
  return new StageChallenge(day, std::move(innerStage));
}

StageChallenge* StageChallenge::createAround(const ChallengeStageDay& day, std::unique_ptr<Stage> innerStage) {
  if (!innerStage) return nullptr;
  return new StageChallenge(day, std::move(innerStage));
}

StageChallenge::StageChallenge(const ChallengeStageDay& day, std::unique_ptr<Stage> innerStage)
    : slot(day.slot), inner(std::move(innerStage)), seed(day.seed), coinDensity(day.coinDensity) {
  // The ground offset is the first draw of the day's own sequence, so height
  // queries never reseed or consume the shared one.
  GameRandom sequence(seed);
  // A draw of 2499 gives r = 2500 and a shift of 0.9.
  const int r = sequence.next() % 5000 + 1;
  hillShift = 1.8f * static_cast<float>(r) / 5000.0f;
  gravity = -10.0f;
  // Needs inner, which the initialiser list has already set. The height is hills(10) on
  // block-built looks and 0 on others.
  sectionOrigin = cocos2d::CCPoint(0.0f, getProceduralHeight(0.0f, true, 0));
}

StageChallenge::~StageChallenge() = default;

const std::vector<TerrainBlock>& StageChallenge::getBlockSequence() {
  // Only a non-empty list counts as built, so calls made before the provider has blocks try again
  // later.
  if (!blocks.empty()) return blocks;
  for (const TerrainBlock& block : TerrainBlockProvider::getInstance()->getBlocks())
    if (!leftOut(block.name)) blocks.push_back(block);
  GameRandom sequence(seed);
  // Each entry swaps with one at or before it. With A, B, C and draws 7 and 4, 7 % 2 = 1 leaves B
  // in place and 4 % 3 = 1 swaps C with B, giving A, C, B.
  for (std::size_t i = 1; i < blocks.size(); ++i) {
    const std::size_t j = static_cast<std::size_t>(sequence.next()) % (i + 1);
    std::swap(blocks[i], blocks[j]);
  }
  return blocks;
}

bool StageChallenge::hasBlocks() {
  if (!getBlockSequence().empty()) return true;
  if (!reportedNoBlocks) {
    reportedNoBlocks = true;
    cocos2d::CCLog("Daily challenge: no terrain blocks to shuffle; every section is a free stretch");
  }
  return false;
}

const TerrainBlock* StageChallenge::blockInTurn(int n) {
  // This check comes first because it fills the list and rules out a zero count in blockIndex. The
  // returned pointer stays good since a filled list is not changed again.
  if (!hasBlocks()) return nullptr;
  return &blocks[blockIndex(n, blocks.size())];
}

bool StageChallenge::isBlockSection(int n) {
  // Slots 0 and 2 have blocks at 1, 4, 6, 8 and so on, the others at 2, 4, 6 and so on.
  const bool block = slot == 0 || slot == 2 ? (n < 3 ? n == 1 : n % 2 == 0) : n > 1 && n % 2 == 0;
  return block && hasBlocks();
}

const char* StageChallenge::getSectionBlockName(int n) {
  const TerrainBlock* block = blockInTurn(n);
  return block ? block->name.c_str() : "";
}

int StageChallenge::getSectionKind(int n) {
  const TerrainBlock* block = blockInTurn(n);
  return block ? block->type : 0;
}

bool StageChallenge::opensAfterBlock(int n) {
  // Without blocks every stretch is out in the open, so the road joins up.
  if (n < 2 || !hasBlocks()) return true;
  const char* name = getSectionBlockName(n - 1);
  if (slot == 0 || slot == 2) return std::strstr(name, "exit") != nullptr;
  const TerrainBlock* block = TerrainBlockProvider::getInstance()->findBlock(name);
  return block && (block->type == 4 || block->type == 5);
}

float StageChallenge::getSectionLength(int n) {
  if (n == -1) return 50.0f;
  if (isBlockSection(n)) {
    const TerrainBlock* block = TerrainBlockProvider::getInstance()->findBlock(getSectionBlockName(n));
    // A block 80 wide with a growth of 2 is 92 long in section 6.
    return block ? static_cast<float>(n) * block->widthGrowth + block->width : 100.0f;
  }
  return freeStretchLength(n);
}

float StageChallenge::freeStretchLength(int n) {
  switch (slot) {
    case 0:
      if (n == 0) return 70.0f;
      return opensAfterBlock(n) ? 200.0f : 6.0f;
    case 2:
      if (n == 0) return 70.0f;
      return opensAfterBlock(n) ? 60.0f : 10.0f;
    case 4:
      if (n == 0) return 60.0f;
      if (!opensAfterBlock(n)) return 10.0f;
      return n <= 2 ? 20.0f : 30.0f;
    default:
      if (n == 0) return 60.0f;
      if (!opensAfterBlock(n)) return 10.0f;
      if (n <= 2) return 20.0f;
      // Section 3 gets 25 and section 5 gets 35.
      if (n <= 5) return static_cast<float>(n + 2) * 5.0f;
      return n < 16 ? 40.0f : 70.0f;
  }
}

float StageChallenge::getGroundFriction(int layer) {
  (void)layer;
  return inner->getGroundFriction(0);
}

float StageChallenge::getBridgeGap(float x) { return (fsin(x / 12.76214f) + 2.0f) * 70.0f; }

float StageChallenge::hills(float X) {
  // Ramps a wave's strength from 0 at X = 0 to full at X = 1 / k, so k = 0.0025 is full from X =
  // 400 and the road starts gently.
  auto A = [X](float k) { return clamp01(k * X); };
  const double xd = static_cast<double>(X);
  const double head = std::cos(std::sin(0.1 * xd) + 0.3 * xd);
  float s = static_cast<float>(head + static_cast<double>(0.1f * A(0.0015f) * fcos(fsin(0.28f * X) + X)) +
                               static_cast<double>(2.0f * fcos(X / 10.0f)));
  s += 1.4f * A(0.0007f) * fcos(fsin(0.15f * X) + 0.2f * X);
  s += 1.5f * A(0.0025f) * fcos(fsin(0.19f * X) + 0.12f * X);
  s += 6.0f * A(0.00065f) * fsin(fcos(X / 29.14f) + X / 28.0f) - 1.0f;
  // The overall scale grows from 0.5 at X = 0 to 2 at X = 4500.
  return (clamp(X / 3000.0f, 0.0f, 1.5f) + 0.5f) * s - 1.0f;
}

float StageChallenge::getProceduralHeight(float x, bool ceilingOff, int section) {
  (void)section;
  if (!ceilingOff || !inner->isBlockBuilt()) return 0.0f;
  // The fixed 10 stands where getHeight adds hillShift, so these heights do not vary with the
  // seed.
  return hills(x + 10.0f);
}

float StageChallenge::getHeight(float x) {
  const float* p = shape;
  if (slot == 3) {
    // A larger p[0] packs the hills closer together and makes the first wave taller. p[6] divides
    // below and must not be zero.
    const float X = 1.5f * p[0] * x + 10.0f;
    auto A = [X](float k) { return clamp01(k * X); };
    const float h = 2.0f * p[0] * fcos(X / 10.0f) + 0.2f * A(0.0015f) * fcos(fsin(p[1] * X) + X) +
                    2.0f * A(0.00075f) * fcos(fsin(0.25f * X) + p[2] * X) +
                    p[5] * A(0.00275f) * fcos(fsin(p[4] * X) + p[3] * X) +
                    4.0f * A(0.00075f) * fsin(fcos(X / p[6]) + X / 30.0f) - 1.0f;
    return (clamp(X / 2000.0f, 0.0f, 1.5f) + 0.5f) * h;
  }
  if (slot == 6) {
    const float X = 1.3f * p[0] * x + 10.0f;
    auto A = [X](float k) { return clamp01(k * X); };
    const double xd = static_cast<double>(X);
    const double wide = static_cast<double>(p[5]) * static_cast<double>(A(0.00075f)) *
                        std::cos(std::sin((static_cast<double>(p[3]) + 0.02) * xd) + static_cast<double>(p[2]) * xd);
    const float lead = 2.0f * p[0] * fcos(X / 10.0f) + 0.2f * A(0.0015f) * fcos(fsin(p[1] * X) + X);
    const float h = static_cast<float>(static_cast<double>(lead) + wide +
                                       static_cast<double>(p[5] * A(0.00275f) * fcos(fsin(p[4] * X) + p[3] * X)) +
                                       static_cast<double>(4.0f * A(0.00075f) * fsin(fcos(X / p[6]) + X / 25.0f)) -
                                       1.0);
    return (clamp(X / 2000.0f, 0.0f, 1.5f) + 0.5f) * h;
  }
  return hills(x + hillShift);
}
