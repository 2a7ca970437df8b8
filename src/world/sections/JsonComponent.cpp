/*
 * Builds one stretch of track in two stages and feeds its ground to the physics bit by bit. create
 * runs initSection, which fixes the start, makes one static body and fills the records from a
 * terrain block or from the stage's hill function. buildObjects later turns the records into
 * strips and pending edges, and preFrameUpdate moves those edges onto the body. Sections form a
 * chain: a build reads the previous section's caps and moves the stage's section origin for the
 * next, so they must be built in track order. The destructor hands the placed nodes to the world
 * node.
 */
#include "world/sections/JsonComponent.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <b2compat/b2compat.h>

#include "foundation/PhysicsWorld.h"
#include "foundation/StageIds.h"
#include "foundation/VertexBuffer.h"
#include "world/AchievementIds.h"
#include "world/AchievementReporter.h"
#include "world/GameContentNode.h"
#include "world/IdolRegistry.h"
#include "world/ObjectNames.h"
#include "world/Stage.h"
#include "world/WorldHost.h"
#include "world/backdrops/Sky.h"
#include "world/scene/WorldTerrainBlocks.h"

using namespace cocos2d;

namespace {
// A lead-in section takes its height from this far past its own start.
constexpr float kLeadInReach = 50.0f;
constexpr float kSegmentsPerUnit = 4.0f;
// Block sections 0 and 1 get their edges in one go, as there may be no earlier frames to spread
// them over.
constexpr int kAllEdgesBelowIndex = 2;
constexpr int kEdgesAtOnce = 10000;
constexpr int kProceduralEdgesPerFrame = 4;

// A null text counts as not containing the part.
bool contains(const char* text, const char* part) { return text && std::strstr(text, part) != nullptr; }
}  // namespace

// loopRecord keeps the address of origin, not its value, so it sees the position that initSection
// assigns later.
JsonComponent::JsonComponent(PhysicsWorld* physicsWorld, WorldHost* host, Stage* stage)
    : physicsWorld(physicsWorld),
      world(physicsWorld ? physicsWorld->world : nullptr),
      host(host),
      stage(stage),
      groundRecord(physicsWorld, kGroundType, 0),
      noCoinsRecord(physicsWorld, kGroundType, kNoCoinsSubtype),
      loopRecord(physicsWorld, &origin) {}

JsonComponent* JsonComponent::create(CCNode* parent, PhysicsWorld* physicsWorld, float width, WorldHost* host,
                                     GameComponent* previous, int index, int fallbackIndex, Stage* stage, float startX,
                                     float startY) {
  if (!physicsWorld || !physicsWorld->world || !stage) {
    CCLog("Track section %d not built: no physics world or stage", index);
    return nullptr;
  }
  // The destructor also has to cope with a section whose initSection stopped early, so it checks
  // its pointers. On success the section is autoreleased: the caller must retain it or add it to a
  // parent to keep it.
  auto* section = new JsonComponent(physicsWorld, host, stage);
  if (!section->initSection(parent, width, previous, index, fallbackIndex, startX, startY)) {
    delete section;
    return nullptr;
  }
  section->autorelease();
  return section;
}

bool JsonComponent::initSection(CCNode* parent, float sectionWidth, GameComponent* previousComponent, int sectionIndex,
                                int fallback, float startX, float startY) {
  if (!init()) return false;
  parentNode = parent;
  if (host && host->worldContentNode()) {
    worldNode = host->worldContentNode();
    worldNode->retain();
  }
  // Another kind of component gives null here, and the section is then built as if nothing came
  // before it: no caps to join and no season swapper.
  previous = dynamic_cast<JsonComponent*>(previousComponent);
  index = sectionIndex;
  fallbackIndex = fallback;
  // A lead-in has no stage data of its own and borrows that of the section after it.
  const int i = index == -1 ? fallbackIndex : index;

  // 1. Start heights that the stage decides.
  const int id = stage->getStageId();
  const CCPoint o = stage->getSectionOrigin();
  // Heights are looked up relative to the section origin. A lead-in starting at 300 with the
  // origin at x 100 asks for 300 + 50 - 100 = 250. Its answer replaces the one above if both
  // conditions hold.
  if (id == stage_id::kRainbow) startY = stage->getHeight(startX - o.x);
  if (index == -1) startY = stage->getHeight(startX + kLeadInReach - o.x);

  // 2. The surface band and fill scale, copied for this section's strips.
  surfaceOffset = stage->getBlockSurfaceHeightOffset();
  surfaceWidth = stage->getBlockSurfaceTextureScale();
  fillUScale = stage->getBlockScale().x;
  fillV = stage->getBlockScale().y;

  // 3. The section itself and its one static body.
  width = sectionWidth;
  // Only origin includes the stage's vertical shift; the span below keeps the unshifted height.
  origin = CCPoint(startX, startY + o.y);
  initSpan(CCPoint(startX, startY), CCPoint(startX + sectionWidth, startY));
  customShading = stage->hasCustomTerrainShading();
  // The body stays at the default position (0, 0), so the edge points added to it are world
  // positions.
  b2BodyDef def;
  def.type = b2_staticBody;
  body = world->CreateBody(&def);
  b2compat::setUserData(body, &groundRecord);

  if (index <= 0) forgetReportedSectionObjects();  // a run starts

  // 4. Milestones and the jungle's treasure count.
  if (id == stage_id::kJungle && index == 0) IdolRegistry::shared().reset();
  // The index limit keeps the start block at the beginning of a run from counting; the block has
  // to turn up again later.
  if ((id == stage_id::kRagnarok || id == stage_id::kJungle) && index > 10 &&
      contains(stage->getSectionBlockName(index), "levelStart"))
    achievementReporter().unlockAchievement(id == stage_id::kRagnarok ? AchievementIds::TROLL_MASTER
                                                                      : AchievementIds::JUNGLE_KING);

  // 5 and 6. Block-built or procedural.
  if (index >= 0 && stage->isBlockSection(index))
    setUpBlockSection();
  else
    setUpProceduralSection(i);

  // 7 and 8. Weather and the season swapper.
  createBackdropExtras(i);
  return true;
}

void JsonComponent::setUpBlockSection() {
  blockBuilt = true;
  ceilingOff = false;
  // The second test overrides the first: a stage with ceiling blocks ends up in mode 3 even if it
  // also has a ceiling.
  if (stage->hasCeiling()) mode = 1;
  if (stage->hasCeilingBlocks()) {
    mode = 3;
    sectionKind = stage->getSectionKind(index);
    surfaceVariant = stage->getSectionVariant(index);
    if (stage->getStageId() == stage_id::kRagnarok) {
      surfaceOffset = stage->getBlockSurfaceHeightOffsetFor(surfaceVariant);
      surfaceWidth = stage->getBlockSurfaceTextureScaleFor(surfaceVariant);
    }
  }
  // addRecord checks surfaceTexture, which is still null before this call, so the records have to
  // wait until after it.
  setUpDrawing(index);
  block = TerrainBlockProvider::getInstance()->findBlock(stage->getSectionBlockName(index));
  // blockBuilt stays true while block is null. blockMode then answers 0 and buildObjects leaves
  // the section origin where it is.
  if (!block) {
    CCLog("Track section %d: no block named \"%s\"; the section has no ground", index,
          stage->getSectionBlockName(index));
    return;
  }
  const float n = static_cast<float>(index);
  // Blocks grow with the section index: a width of 40 with a growth of 0.5 gives 40 + 10 * 0.5 =
  // 45 at index 10.
  blockWidth = block->width + n * block->widthGrowth;
  blockHeight = block->height + n * block->heightGrowth;
  width = blockWidth;
  // initSpan worked with the caller's width, so the end has to follow the block's.
  endPoint = CCPoint(startPoint.x + blockWidth, startPoint.y);
  for (const TerrainBlockPiece& piece : block->pieces)
    addRecord(&piece, static_cast<int>(piece.points.size()) - 1, piece.ceiling);
  // Every piece needs at least one point, since its first is read here. Pieces starting at the
  // same x keep the block's order.
  std::stable_sort(records.begin(), records.end(), [](const SectionRecord& a, const SectionRecord& b) {
    return a.piece->points.front().x < b.piece->points.front().x;
  });
  createSecrets();
}

void JsonComponent::setUpProceduralSection(int i) {
  const bool ceiling = stage->hasSectionCeiling(i);
  if (stage->hasCeiling()) mode = ceiling ? 1 : 2;
  if (stage->hasCeilingBlocks()) mode = ceiling ? 3 : 2;
  ceilingOff = !ceiling;
  setUpDrawing(i);
  // Four segments per unit: a length of 100 gives 400. A negative length becomes 0 segments below.
  const int segments = static_cast<int>(stage->getSectionLength(index) * kSegmentsPerUnit);
  addRecord(nullptr, std::max(segments, 0), false);
  // Mode 3 gets no ceiling record here, although the section has a ceiling.
  if (ceiling && mode == 1) addRecord(nullptr, std::max(segments, 0), true);
}

void JsonComponent::addRecord(const TerrainBlockPiece* piece, int segments, bool ceiling) {
  SectionRecord record;
  record.piece = piece;
  record.segments = segments;
  record.ceiling = ceiling;
  if (surfaceTexture) {
    // With custom shading a ground piece gets just the ground surface and a ceiling piece just the
    // ceiling surface; otherwise a record gets both.
    record.hasGroundSurface = !(customShading && ceiling);
    record.hasCeilingSurface = !(customShading && !ceiling);
  }
  record.allocate();
  records.push_back(std::move(record));
}

// Needs a block, so it runs after the lookup has succeeded. The outlines stay relative to the
// section, whose origin is passed separately. The text in where names the section and block.
void JsonComponent::createSecrets() {
  const std::string where = "section " + std::to_string(index) + " block " + block->name;
  for (const std::vector<CCPoint>& outline : block->secrets) {
    std::vector<b2Vec2> points;
    for (const CCPoint& p : outline) points.emplace_back(p.x, p.y);
    if (Secret* secret = Secret::create(points, physicsWorld, origin.x, origin.y, where)) {
      addChild(secret);
      setSecret(secret);
    }
  }
}

// An unknown block gives 0, which cannot be told from a real row 0. createBackdropExtras needs
// that difference and looks the blocks up itself.
int JsonComponent::blockRowFor(int sectionIndex) const {
  const TerrainBlock* named = TerrainBlockProvider::getInstance()->findBlock(stage->getSectionBlockName(sectionIndex));
  return named ? named->row : 0;
}

void JsonComponent::createBackdropExtras(int i) {
  const int season = stage->getSectionSeason(i);
  if (season != -1 && parentNode) {
    ObjectPlacement placement;
    placement.position = CCPoint(startPoint.x, origin.y);
    placement.season = season;
    // This is the block's width for a block section, which is why the extras come after the
    // set-up.
    placement.sectionWidth = width;
    weather = ObjectFactory::shared().create(object_names::kWeather, placement).node;
    if (weather) {
      weather->retain();
      parentNode->addChild(weather, -1);
    }
  }
  if (!stage->hasBackgroundSwapper() || !previous) return;
  // A season changes where the block's row does; without both blocks there is no row to compare.
  auto* provider = TerrainBlockProvider::getInstance();
  const TerrainBlock* here = provider->findBlock(stage->getSectionBlockName(index));
  const TerrainBlock* before = provider->findBlock(stage->getSectionBlockName(previous->index));
  if (!here || !before || here->row == before->row) return;
  ObjectPlacement placement;
  placement.sectionIndex = i;
  placement.skyTexture = stage->getSwapSkyTexture(i);
  placement.host = host;
  placement.swapDistance = stage->getBackgroundSwapDistance();
  swapper = ObjectFactory::shared().create(object_names::kSeasonSwapper, placement).swapper;
}

void JsonComponent::buildObjects() {
  // A second run would move the stage's section origin twice and misplace the sections that
  // follow.
  if (built) return;
  StripSection section;
  section.stage = stage;
  section.index = index;
  section.fallbackIndex = fallbackIndex;
  section.start = startPoint;
  section.blockWidth = blockWidth;
  section.blockHeight = blockHeight;
  section.blockBuilt = blockBuilt;
  section.mode = mode;
  section.ceilingOff = ceilingOff;
  section.customShading = customShading;
  section.surfaceOffset = surfaceOffset;
  section.surfaceWidth = surfaceWidth;
  section.fillUScale = fillUScale;
  section.fillV = fillV;
  // The caps are filled by the previous section's own build, so that must have happened by now.
  if (previous) {
    section.hasPrevious = true;
    section.previousMode = previous->mode;
    section.previousGroundCap = previous->strips.groundCap;
    section.previousCeilingCap = previous->strips.ceilingCap;
  }
  // Kept because the stage's origin moves on below, while getHeightAt still needs the one these
  // strips were built with.
  builtOrigin = stage->getSectionOrigin();
  buildSectionStrips(section, records, strips);
  if (blockBuilt) buildBlockObjects();
  if (mode == 2) buildOpenSectionExtras();
  // Pits have strips to upload as well, so this follows buildBlockObjects.
  uploadVertexBuffers();

  // The next section starts where this one ends.
  if (blockBuilt) {
    if (block) stage->moveSectionOrigin(CCPoint(blockWidth, blockHeight));
  } else if (stage->getStageId() != stage_id::kRainbow) {
    // Just the height moves on: a stretch from 3 to 5 shifts the origin up by 2. Rainbow is left
    // out, as its start height is read from the stage in initSection.
    stage->moveSectionOrigin(CCPoint(0.0f, strips.endHeight - strips.startHeight));
    addSectionSky();
  }
  built = true;
}

int JsonComponent::edgesPerFrame() const {
  if (!blockBuilt && index > 0) return kProceduralEdgesPerFrame;
  return index < kAllEdgesBelowIndex ? kEdgesAtOnce : stage->getEdgeFixturesPerFrame();
}

void JsonComponent::preFrameUpdate(double dt) {
  GameComponent::preFrameUpdate(dt);
  b2FixtureDef def;
  def.friction = 0.5f;
  def.density = 1.0f;
  def.restitution = 0.0f;
  def.filter.categoryBits = kCategory;
  def.filter.maskBits = kMask;
  // Does nothing until buildObjects has filled the queue. Ten edges at four per frame take three
  // frames: 4, 4 and 2.
  for (int made = edgesPerFrame(); made > 0 && !strips.edges.empty(); --made) {
    const PendingEdge& edge = strips.edges.front();
    PhysicsObject* record = nullptr;
    // Loop edges win over the no-coins mark. One loopRecord serves them all, so its centre is
    // rewritten for each. A plain edge has no record of its own and relies on the ground record of
    // the body.
    if (edge.loop) {
      loopRecord.loopCentre = edge.loopCentre;
      record = &loopRecord;
    } else if (edge.noCoins) {
      record = &noCoinsRecord;
    }
    b2compat::setUserData(def, record);
    b2compat::addEdge(body, def, b2Vec2(edge.a.x, edge.a.y), b2Vec2(edge.b.x, edge.b.y));
    // Must come last, because edge refers into the queue's front element.
    strips.edges.pop_front();
  }
}

float JsonComponent::getHeightAt(float x) {
  if (blockBuilt) return startPoint.y;
  // The height of the line that was drawn and given to the physics: the
  // origin and shift of the build are part of it, so a car placed on the
  // answer stands on the road instead of dropping onto it.
  if (index == -1) return strips.flatHeight + builtOrigin.y;
  // With a build origin of (100, 5), a shift of 1 and a hill height of 4 at 30, x = 130 gives 4 +
  // 5 - 1 = 8.
  return stage->getProceduralHeight(x - builtOrigin.x, ceilingOff, index) + builtOrigin.y - strips.shift;
}

// Snaps x to 1 past the left end of a piece with coins. For pieces 0 to 10 and 20 to 30, x = 22
// gives 21 and x = 12 gives 21 as well. With no piece around or ahead of it, x comes back
// unchanged, as it does on the stages listed in firstWins.
float JsonComponent::findClosestRecord(float x) {
  if (!blockBuilt) return x;
  const int id = stage->getStageId();
  const bool firstWins = id == stage_id::kChallenge || id == stage_id::kSeasons || id == stage_id::kBootCamp ||
                         id == stage_id::kFactory || id == stage_id::kNuclear || id == stage_id::kTrickTrack ||
                         id == stage_id::kJungle;
  float best = 10000.0f;
  bool found = false;
  float bestLo = 0.0f;
  for (const SectionRecord& record : records) {
    if (!record.piece || !record.piece->coins) continue;
    if (firstWins) return x;
    float lo = startPoint.x + record.piece->points.front().x;
    float hi = startPoint.x + record.piece->points.back().x;
    // A piece may run from right to left, so the ends are put in order first.
    if (lo > hi) std::swap(lo, hi);
    // Both ends are excluded: an x exactly on the left end is neither inside this piece nor before
    // it.
    if (lo < x && x < hi) return lo + 1.0f;
    if (lo > x && lo - x < best) {
      best = lo - x;
      bestLo = lo;
      found = true;
    }
  }
  return found ? bestLo + 1.0f : x;
}

int JsonComponent::lookupBlockField() { return blockRowFor(index); }

void JsonComponent::placeOnWorldNode(CCNode* node, int z) {
  if (!node) return;
  CCNode* target = worldNode ? static_cast<CCNode*>(worldNode) : parentNode;
  if (!target) return;
  target->addChild(node, z);
  // The extra reference keeps the pointer valid even if the parent drops the node first; the
  // destructor gives it back.
  node->retain();
  placedObjects.push_back(node);
}

JsonComponent::~JsonComponent() {
  GameContentNode* queue = worldNode;
  auto handOver = [queue](CCNode* node) {
    // The world node takes them down one per frame; without one they go now.
    if (queue)
      queue->queueRemoval(node);
    else
      node->removeFromParentAndCleanup(true);
    // Gives back the section's own reference, after the node has been queued or removed.
    node->release();
  };
  if (weather) handOver(weather);
  if (sky) {
    sky->removeFromParentAndCleanup(true);
    sky->release();
  }
  for (PhysicsObject* object : ownedObjects) delete object;
  ownedObjects.clear();
  swapper.reset();
  glBuffers.clear();
  if (fillTexture) fillTexture->release();
  if (surfaceTexture) surfaceTexture->release();
  // The physics world tells its registered parts when it goes first.
  if (world && body && groundRecord.physicsWorld) world->DestroyBody(body);
  for (CCNode* node : placedObjects) handOver(node);
  placedObjects.clear();
  strips.edges.clear();
  // Released last, because handOver still queues nodes on it above.
  if (worldNode) worldNode->release();
}
