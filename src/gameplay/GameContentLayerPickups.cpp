// Pick-up placement: runs of coins every 30 units whose value grows with
// the distance, a gem on every second placement and a fuel canister on
// every n-th. Only requests are queued; the tick creates them one by one.
#include <algorithm>
#include <cmath>

#include "foundation/GameState.h"
#include "foundation/RayCaster.h"
#include "foundation/StageIds.h"
#include "gameplay/ChallengeEngine.h"
#include "gameplay/ComponentSpawner.h"
#include "gameplay/GameContentLayer.h"
#include "vehicles/core/PlayerCar.h"
#include "world/GameComponent.h"
#include "world/Stage.h"
#include "world/WorldObjectHooks.h"

using namespace cocos2d;

namespace {
// Plans one group of pick-ups per call and queues it in pendingPickups. placePickups turns the
// distance into a coin budget, shifts the start to suit buildings, sections or marked shapes, and
// lays up to two rows of seven coins. It then adds either fuel or, on some placements, a gem
// beside them. The counters and the recent positions carry over between calls and decide what the
// next group holds and where it may go.
constexpr float kPlacementSpacing = 30.0f;
constexpr std::size_t kRecentPlacements = 5;
constexpr int kCoinLike = 2;
constexpr int kFuelLike = 4;
constexpr int kGemSubtype = 16;

void remember(std::vector<float>& recent, float x) {
  recent.push_back(x);
  // Dropping the oldest entry limits the check to the last five places, so earlier ones may be
  // used again.
  if (recent.size() > kRecentPlacements) recent.erase(recent.begin());
}

bool recentlyUsed(const std::vector<float>& recent, float x) {
  return std::any_of(recent.begin(), recent.end(), [x](float r) { return std::fabs(r - x) < 1.0f; });
}

int coinValueFor(int budget) {
  // The limits are exclusive: a budget of 100 yields a 25 coin, and 5 or less yields 0, which ends
  // the run.
  if (budget > 500) return 500;
  if (budget > 100) return 100;
  if (budget > 25) return 25;
  if (budget > 5) return 5;
  return 0;
}
}  // namespace

// Where a single item (gem or fuel) goes: the slot x may move; y is returned.
float GameContentLayer::itemHeight(float& sx, const CCPoint& firstRowCoin) {
  const float h = stage->getCollectableHeight();
  // This equals the lift of a first-row coin in coinHeight; a height of 0.5 gives 2.25.
  const float itemLift = (h + 1.0f) * 1.5f;
  if (stage->isBlockBuilt() && blockSpawner) {
    float hitY = 0.0f;
    if (RayCaster::getInstance(world)->findSurface(sx, hitY)) return hitY + h;
    // When the ray finds no surface, the item goes 1.5 to the right of the last coin of the first
    // row, at that coin's height.
    sx = firstRowCoin.x + 1.5f;
    return firstRowCoin.y;
  }
  if (stage->usesSectionCollectables()) {
    RayCaster* rays = RayCaster::getInstance(world);
    float y = std::max({rays->topSurfaceY(sx, kCoinLike), rays->topSurfaceY(sx - 0.75f, kCoinLike),
                        rays->topSurfaceY(sx + 0.75f, kCoinLike)}) +
              1.5f;
    // A coin beside the slot moves it 1.25 to the right, so the item does not sit on the coin.
    if (rays->isCoinOnTop(sx - 0.75f) || rays->isCoinOnTop(sx + 0.75f)) sx += 1.25f;
    // A sum of exactly 1.5 means the highest surface was 0. The item then moves to the middle of
    // the first section found at this x, if there is one.
    if (y == 1.5f) {
      for (ComponentSpawner* spawner : spawners) {
        if (GameComponent* c = spawner->componentAt(sx)) {
          sx = c->getStartPoint().x * 0.5f + c->getEndPoint().x * 0.5f;
          return c->getStartPoint().y + h;
        }
      }
    }
    return y;
  }
  // The first spawner with a section at this x decides; open terrain is used when none has one.
  for (ComponentSpawner* spawner : spawners) {
    GameComponent* c = spawner->current;
    if (c && c->getStartPoint().x < sx && sx < c->getEndPoint().x)
      return c->getStartPoint().y + stage->getCollectableExtraHeight() + itemLift;
    if (GameComponent* w = spawner->componentAt(sx)) return w->getStartPoint().y + h;
  }
  return std::max({getTerrainHeight(sx, false, true), getTerrainHeight(sx + 0.75f, false, true),
                   getTerrainHeight(sx - 0.75f, false, true)}) +
         itemLift;
}

float GameContentLayer::itemSlotX(float x, float dx) const {
  const float d = stage->hasBuildings() ? -1.5f : -2.0f;
  // Coins usually start at 4.5, and this puts the item to their left: at 1.5 normally, at 2.25
  // with buildings and at 0.5 in the Ragnarok stage without buildings.
  return x + dx + 4.5f + (selectedStageIndex == stage_id::kRagnarok ? 2.0f : 1.5f) * d;
}

// The building under (or next after) X decides the shift; false drops the
// placement because the same spot was used just before.
bool GameContentLayer::alignToBuildings(float X, float& dx) {
  for (ComponentSpawner* spawner : spawners) {
    if (GameComponent* c = spawner->componentAt(X)) {
      // The group starts 2.5 before the building. If that is less than 1 unit beyond the last
      // placement, the next building is taken, so two groups do not pile up at one.
      dx = c->getStartPoint().x - 2.5f - X;
      if (X + dx < lastPlacementX + 1.0f)
        if (GameComponent* next = spawner->nextComponentAfter(X)) dx = next->getStartPoint().x - 2.5f - X;
    } else if (GameComponent* next = spawner->nextComponentAfter(X)) {
      dx = next->getStartPoint().x - 2.5f - X;
    } else if (stage->getStageId() == stage_id::kConstruction && fuelEvery > 0 && (fuelCounter + 1) % fuelEvery == 0) {
      switch (static_cast<int>(X + dx)) {
        case 1321: dx = -15.0f; break;
        case 8071: dx = -30.0f; break;
        case 11251: dx = -20.0f; break;
        default: break;
      }
    }
  }
  // The caller then moves on by 30 without touching the fuel counter, so a dropped placement
  // delays the fuel but does not lose it.
  if (recentlyUsed(recentPlacements, X + dx)) return false;
  remember(recentPlacements, X + dx);
  return true;
}

float GameContentLayer::coinHeight(float x, int row) {
  const float h = stage->getCollectableHeight();
  const float rowLift = (h + static_cast<float>(row)) * 1.5f;
  for (ComponentSpawner* spawner : spawners) {
    GameComponent* c = spawner->current;
    if (c && c->getStartPoint().x < x && x < c->getEndPoint().x)
      return stage->getCollectableExtraHeight() + c->getStartPoint().y + rowLift;
    if (GameComponent* w = spawner->componentAt(x)) return w->getHeightAt(x) + h;
  }
  const float spread = stage->getCollectableProbe();
  // The highest of three samples keeps a coin clear of ground that rises on either side of it.
  return std::max({getTerrainHeight(x, false, false), getTerrainHeight(x + spread, false, false),
                   getTerrainHeight(x - spread, false, false)}) +
         rowLift;
}

void GameContentLayer::placePickups() {
  float X = nextPickupX;
  // With a density of 0.5 at X = 300 the budget is 150. That gives coins of 100, 25, 5, 5, 5 and
  // 5, and the last 5 is left unspent.
  int budget = static_cast<int>(stage->getCollectableDensity() * X);
  float dx = 0.0f;
  float dy = 0.0f;
  const float h = stage->getCollectableHeight();
  const bool blockStage = stage->isBlockBuilt() && blockSpawner;
  const bool surfaceStage = stage->usesSectionCollectables();

  if (stage->hasBuildings() && !alignToBuildings(X, dx)) {
    nextPickupX = X + kPlacementSpacing;
    return;
  }
  if (stage->hasJunkyardObjects() || stage->getStageId() == stage_id::kHaunted ||
      stage->getStageId() == stage_id::kNeon) {
    for (ComponentSpawner* spawner : spawners) {
      GameComponent* c = spawner->current;
      // A section that overlaps the next 10 units pushes the group to its end. With X = 300 and a
      // section from 305 to 320, X becomes 320, and the following placement counts from there.
      if (c && c->getStartPoint().x < X + 10.0f && c->getEndPoint().x > X) {
        X = c->getEndPoint().x;
        dy = c->getGroundOffset();
      }
    }
  }
  if (blockStage) {
    // Sections built from a block carry marked shapes the coins snap to.
    auto* section = dynamic_cast<WorldBlockSection*>(blockSpawner->componentAt(X));
    if (section && section->blockMode() == 1) X = section->findClosestRecord(X + blockSnapAdvance);
    if (recentlyUsed(recentPlacements, X)) {
      // nextPickupX stays as it is, so a later frame tries again and searches 30 units further
      // along. The advance returns to 0 once a spot is accepted.
      blockSnapAdvance += kPlacementSpacing;
      return;
    }
    remember(recentPlacements, X);
    blockSnapAdvance = 0.0f;
  }

  int column = 0;
  int row = 1;
  bool placedSinceBreak = false;
  CCPoint previous(0.0f, 0.0f);
  CCPoint firstRowCoin(0.0f, 0.0f);
  RayCaster* rays = (blockStage || surfaceStage) ? RayCaster::getInstance(world) : nullptr;
  while (budget > 0) {
    const int value = coinValueFor(budget);
    if (value == 0) break;
    // Columns run from 0 to 6, so a row holds seven coins, and the run ends after the second row
    // whatever budget is left.
    if (column > 6) {
      row += 1;
      column = 0;
    }
    if (row > 2) break;
    float x = X + dx + 4.5f + 1.5f * static_cast<float>(column);
    float y = 0.0f;
    if (blockStage) {
      x = X + dx + 3.0f + static_cast<float>(column) * (selectedStageIndex == stage_id::kRagnarok ? 2.5f : 1.5f);
      float hitY = 0.0f;
      if (rays->findSurface(x, hitY)) {
        y = hitY + h + (row == 2 ? 1.5f : 0.0f);
      } else if (column == 0) {
        // Spending the budget on a miss guarantees that the loop ends, even when no surface turns
        // up at any of the shifted positions.
        budget -= value;
        X += 5.0f;
        continue;
      } else {
        // Past the first column a gap is bridged at the height of the previous coin.
        y = previous.y;
      }
    } else if (surfaceStage) {
      y = rays->topSurfaceY(x, -1) + 1.5f * static_cast<float>(row);
      // A change in surface height ends the row. Clearing the flag lets the next row's first coin
      // be placed without comparing it to the old height.
      if (placedSinceBreak && y != previous.y) {
        placedSinceBreak = false;
        row += 1;
        column = 0;
        if (row > 2) break;
        continue;
      }
      placedSinceBreak = true;
    } else {
      y = coinHeight(x, row);
    }
    y += dy;
    if (selectedStageIndex == stage_id::kRagnarok) x += 2.0f;
    pendingPickups.push_back(PickupRequest{kCoinLike, 0, x, y, value});
    budget -= value;
    column += 1;
    previous = CCPoint(x, y);
    // This is overwritten by each coin of row 1, so it ends up holding the last one. It stays at
    // 0, 0 when no coin was placed.
    if (row == 1) firstRowCoin = previous;
  }

  // With an interval of 3 the counter runs 1, 2, 0 and the third placement carries fuel. An
  // interval of 0 or less puts fuel in each placement.
  fuelCounter = fuelEvery > 0 ? (fuelCounter + 1) % fuelEvery : 0;
  if (fuelCounter == 0) {
    float sx = itemSlotX(X, dx);
    const float y = itemHeight(sx, firstRowCoin) + dy;
    nextFuelX = sx;
    pendingPickups.push_back(PickupRequest{kFuelLike, 0, sx, y, 0});
    fuelIndex += 1;
    // The index is raised first, so the interval read here is the one leading to the next
    // canister.
    fuelEvery = stage->getCollectableInterval(fuelIndex);
  } else {
    if (car && car->getPosition(false).x > nextFuelX) {
      // The estimate counts the placements still to come: interval 5, counter 2 and X = 300 give
      // 390. A positive first level value replaces it with the stage's own position.
      nextFuelX = static_cast<float>(fuelEvery - fuelCounter) * kPlacementSpacing + X;
      if (stage->getLevelValue(0) > 0.0f) nextFuelX = stage->getLevelValue(fuelIndex);
    }
    placeGem(X, dx, dy, firstRowCoin);
  }
  placementCount += 1;
  // alignToBuildings compares against this position, so it includes the shift.
  lastPlacementX = X + dx;
  nextPickupX = X + kPlacementSpacing;
}

void GameContentLayer::placeGem(float X, float dx, float dy, const CCPoint& firstRowCoin) {
  // An x of 10 or less also covers a group without coins, where firstRowCoin is still 0;
  // itemHeight may need that coin as its fallback.
  if (!(firstRowCoin.x > 10.0f)) return;
  if (stage->getStageId() == stage_id::kChallenge) {
    // In the challenge stage the engine sets the spacing, and an interval of 0 or less means no
    // gems. Elsewhere even placement counts qualify, provided the placement had no fuel.
    const int every = ChallengeEngine::getInstance()->gemInterval;
    if (every <= 0 || placementCount % every != 0) return;
  } else if (placementCount % 2 != 0) {
    return;
  }
  float sx = itemSlotX(X, dx);
  const float y = itemHeight(sx, firstRowCoin) + dy;
  // The coin type with the gem subtype is the pair the contact code looks for to collect a gem
  // instead of a coin.
  pendingPickups.push_back(PickupRequest{kCoinLike, kGemSubtype, sx, y, 0});
}
