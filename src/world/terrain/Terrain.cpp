/*
 * Keeps a moving window of ground: points are appended at fixed spacing, each with a Box2D edge
 * from the point before, and the oldest are dropped when the ring is full. addPoint changes only
 * physics and records and sets a dirty flag; the next draw copies the records into one of two
 * vertex buffers, culls to the window and draws the ground layer, then the surface layer. Both
 * layers use the same triangle strip with different shader programs. Ring, count_ and the last
 * point must change together, and the buffers may lag behind them until the next draw.
 */
#include "world/terrain/Terrain.h"

#include <algorithm>
#include <string>

#include <b2compat/b2compat.h>

#include "foundation/AssetVariant.h"
#include "foundation/GameState.h"
#include "foundation/StageIds.h"
#include "foundation/WindowArea.h"
#include "world/WorldHost.h"
#include "world/Stage.h"
#include "world/terrain/TerrainCover.h"
#include "gl/CCQuadBatcher.h"
#include "gl/kmGLMatrixStack.h"

using namespace cocos2d;

namespace {

// Turns on the phase that preFrameUpdate advances and takes part in the choice of shader programs.
constexpr int kElectricTerrainKind = 3;

// Resolution-aware name first, then the plain ".png"; retained, or null.
CCTexture2D* loadTerrainTexture(const char* name, GLenum verticalWrap) {
  // A missing name is not an error: the texture stays null and draw leaves that layer out.
  if (!name || !*name) return nullptr;
  CCTextureCache* cache = CCTextureCache::sharedTextureCache();
  CCTexture2D* texture = cache->addImage(resolveTextureFile(name).c_str());
  if (!texture) texture = cache->addImage((std::string(name) + ".png").c_str());
  if (!texture) return nullptr;
  // Our own reference, released in the destructor, so the texture outlives a purge of the cache.
  texture->retain();
  // u follows x along the track and so has to repeat. The vertical mode is the caller's: ground
  // fills downwards and repeats, the surface strip is clamped so that its edges do not bleed into
  // each other.
  texture->setTexParameters(ccTexParams{GL_LINEAR, GL_LINEAR, GL_REPEAT, verticalWrap});
  return texture;
}

}  // namespace

// Returns an autoreleased node, which the caller must retain or add to a parent, or null. The
// failure path deletes directly, because the object is not yet in the autorelease pool.
Terrain* Terrain::create(WorldHost* owner, b2World* world, float spacing, int capacity, float startX, float side,
                         const char* groundTexture, const char* surfaceTexture, float surfaceHeightOffset,
                         float surfaceTextureScale, float surfaceTextureWidthScale, Stage* stage) {
  auto* terrain = new Terrain(owner, spacing, capacity, startX, side);
  if (!terrain->initTerrain(world, groundTexture, surfaceTexture, surfaceHeightOffset, surfaceTextureScale,
                            surfaceTextureWidthScale, stage)) {
    delete terrain;
    return nullptr;
  }
  terrain->autorelease();
  return terrain;
}

// Capacity is raised to at least 2 because the ring holds one record fewer, and it needs room for
// at least one.
Terrain::Terrain(WorldHost* owner, float spacing, int capacity, float startX, float side)
    : owner_(owner),
      capacity_(std::max(capacity, 2)),
      lastX_(startX),
      side_(side),
      spacing_(spacing),
      ring_(static_cast<std::size_t>(std::max(capacity, 2) - 1)) {}

bool Terrain::initTerrain(b2World* world, const char* groundTexture, const char* surfaceTexture,
                          float surfaceHeightOffset, float surfaceTextureScale, float surfaceTextureWidthScale,
                          Stage* stage) {
  // Checked before a body is made, so a failure leaves nothing behind in the world. Missing
  // textures or programs do not fail here; they only drop a layer from drawing.
  if (!CCNode::init() || !world || !stage) return false;
  surfaceHeightOffset_ = surfaceHeightOffset;
  surfaceTextureScale_ = surfaceTextureScale;
  surfaceTextureWidthScale_ = surfaceTextureWidthScale;
  enabled_ = stage->hasTerrainSurface();
  electric_ = stage->getTerrainKind() == kElectricTerrainKind;
  night_ = stage->getStageId() == stage_id::kNight;

  // The body sits unturned at the origin, so body coordinates equal world coordinates and points
  // can be used for the edges as they are.
  b2BodyDef bodyDef;
  bodyDef.type = b2_staticBody;
  bodyDef.position.Set(0, 0);
  bodyDef.angle = 0;
  body_ = world->CreateBody(&bodyDef);
  b2compat::setUserData(body_, &physicsRecord_);

  // Only a starting value: addPoint overwrites it with the friction of each new segment.
  segmentTemplate_.friction = 0.6f;
  segmentTemplate_.restitution = 0;
  segmentTemplate_.density = 0;
  segmentTemplate_.isSensor = false;
  segmentTemplate_.filter.categoryBits = kCategory;
  segmentTemplate_.filter.maskBits = kMask;
  segmentTemplate_.filter.groupIndex = 0;
  // Fixtures carry this object while the body carries physicsRecord_, so contact code must not mix
  // up the two kinds of pointer.
  b2compat::setUserData(segmentTemplate_, this);

  createBuffers();
  groundTexture_ = loadTerrainTexture(groundTexture, GL_REPEAT);
  surfaceTexture_ = loadTerrainTexture(surfaceTexture, GL_CLAMP_TO_EDGE);
  // Comes after the flags above are set, since the choice of programs depends on electric_ and
  // night_.
  lookUpPrograms(stage->getGameMode());
  return true;
}

Terrain::~Terrain() {
  // Balances the retain in loadTerrainTexture; the pointer is null where nothing was loaded.
  if (groundTexture_) groundTexture_->release();
  if (surfaceTexture_) surfaceTexture_->release();
}

void Terrain::createBuffers() {
  // Two vertices for each record. The ring holds at most capacity_ - 1 records, so a capacity of
  // 10 needs 18 vertices at most and gets 22.
  const std::size_t vertexCount = 2 * static_cast<std::size_t>(capacity_) + 2;
  for (auto& buffer : buffers_) {
    buffer = std::make_unique<VertexBuffer>(vertexCount);
    buffer->addAttribute(kCCVertexAttrib_Position, 3);
    buffer->addAttribute(kCCVertexAttrib_TexCoords, 2);
    buffer->allocate();
    // z marks the pair: 1 on the surface vertex, 0 on the one the shaders move.
    for (std::size_t i = 0; i < vertexCount; ++i) {
      float* vertex = buffer->vertex(i);
      vertex[0] = vertex[1] = 0;
      // Written here once; updateVertexBuffer skips this component, so the marking has to be in
      // place before the first upload.
      vertex[2] = (i % 2 == 0) ? 1.0f : 0.0f;
      vertex[3] = vertex[4] = 0;
    }
    buffer->upload();
  }
  drawnBuffer_ = 0;
}

void Terrain::lookUpPrograms(int gameMode) {
  // The names also say which uniforms the programs have, and both the lookups below and draw go by
  // those flags. A program that is not found is logged and its layer is not drawn.
  programNames_ = chooseTerrainPrograms(side_, electric_, night_, gameMode);
  CCShaderCache* cache = CCShaderCache::sharedShaderCache();
  groundProgram_ = cache->programForKey(programNames_.ground);
  surfaceProgram_ = cache->programForKey(programNames_.surface);
  if (!groundProgram_) CCLog("Terrain: no program \"%s\"", programNames_.ground);
  if (!surfaceProgram_) CCLog("Terrain: no program \"%s\"", programNames_.surface);
  if (groundProgram_) {
    groundSlots_.terrainBottom = groundProgram_->getUniformLocationForName("u_terrainBottom");
    if (programNames_.electricUniforms) groundSlots_.params = groundProgram_->getUniformLocationForName("u_params");
    if (programNames_.lightUniforms) {
      groundSlots_.lightPos = groundProgram_->getUniformLocationForName("u_lightPos");
      groundSlots_.lightAngle = groundProgram_->getUniformLocationForName("u_lightAngle");
    }
  }
  if (surfaceProgram_) {
    surfaceSlots_.textureScale = surfaceProgram_->getUniformLocationForName("u_textureScale");
    surfaceSlots_.textureWidthScale = surfaceProgram_->getUniformLocationForName("u_textureWidthScale");
    surfaceSlots_.heightOffset = surfaceProgram_->getUniformLocationForName("u_heightOffset");
    if (programNames_.lightUniforms) {
      surfaceSlots_.lightPos = surfaceProgram_->getUniformLocationForName("u_lightPos");
      surfaceSlots_.lightAngle = surfaceProgram_->getUniformLocationForName("u_lightAngle");
    }
  }
}

void Terrain::addPoint(float y, float friction) {
  // The oldest segment's fixture is made again in place as the new segment
  // (the world sees it destroyed and made, as before): destroying it walked
  // the body's whole fixture list, where the oldest is last.
  b2Fixture* reusable = nullptr;
  // Makes room for one record. With capacity 10 and 9 records, one is popped and the push brings
  // the count back to 9. Should more than one go, the fixture held so far is destroyed before the
  // next is kept, so none is left in the body without a record.
  while (count_ >= capacity_ - 1 && !ring_.empty()) {
    if (reusable) body_->DestroyFixture(reusable);
    reusable = ring_.oldest().fixture;
    ring_.popOldest();
    --count_;
  }
  // The first point has no predecessor and makes no segment: it only sets the height at the start
  // x. With start 0 and spacing 2, the second call makes the edge from 0 to 2.
  if (count_ == -1) {
    if (reusable) body_->DestroyFixture(reusable);
    lastY_ = y;
    count_ = 0;
    return;
  }
  const float x = lastX_ + spacing_;
  // Stays in the template after this call, so a wall made later gets the friction of the newest
  // segment.
  segmentTemplate_.friction = friction;
  b2Fixture* fixture = nullptr;
  const b2Vec2 from(lastX_, lastY_);
  const b2Vec2 to(x, y);
  // Falls through to destroying and adding if there is nothing to reuse or the remake is refused.
  // In either case no more than one fixture belongs to the new record.
  if (reusable && enabled_ && b2compat::remakeEdgeInPlace(reusable, from, to, friction)) {
    fixture = reusable;
  } else {
    if (reusable) body_->DestroyFixture(reusable);
    if (enabled_) fixture = b2compat::addEdge(body_, segmentTemplate_, from, to);
  }
  // The record holds the far end of its segment, and a null fixture when the surface is switched
  // off. Positions advance either way.
  ring_.push(TerrainPoint{x, y, fixture});
  ++count_;
  if (static_cast<int>(ring_.size()) != count_) CCLog("mFixtures.size() != mAddIdx");
  lastX_ = x;
  lastY_ = y;
  // The upload waits for draw, so several points added in one frame cost a single rewrite.
  dirty_ = true;
}

// Makes the same tests as the two layers in draw: a texture without its program is never shown and
// so is not visited.
void Terrain::forEachTextureShown(const std::function<void(CCTexture2D*)>& visit) const {
  if (groundTexture_ && groundProgram_) visit(groundTexture_);
  if (surfaceTexture_ && surfaceProgram_) visit(surfaceTexture_);
}

// Puts an upright edge at a fixed place counted from the oldest record, so it moves forward as old
// points are dropped. By default that is the record 20 steps after the oldest, reaching 1000 up
// and down from the ground; two stages use other places and a reach of 5000.
void Terrain::addWalls() {
  int needed = 21;
  int index = 20;
  float reach = 1000.0f;
  if (selectedStageIndex == stage_id::kFactory) {
    needed = 16;
    index = 2;
    reach = 5000.0f;
  } else if (selectedStageIndex == stage_id::kRagnarok) {
    needed = 16;
    index = 15;
    reach = 5000.0f;
  }
  // needed is larger than index in every case, which keeps the lookup below in range. With too few
  // points an existing wall is taken away.
  if (static_cast<int>(ring_.size()) < needed) {
    removeWall();
    return;
  }
  const TerrainPoint& at = ring_[static_cast<std::size_t>(index)];
  const b2Vec2 bottom(at.x, at.y - reach);
  const b2Vec2 top(at.x, at.y + reach);
  // The wall is made again in place, as the segments are: the run depends
  // on its contacts and broad-phase entry being made afresh every frame, not
  // on the fixture itself, whose unlinking walks the body's long list.
  if (wall_ && b2compat::remakeEdgeInPlace(wall_, bottom, top, segmentTemplate_.friction)) return;
  // Reached when there is no wall yet or it could not be remade; removeWall does nothing in the
  // first case.
  removeWall();
  wall_ = b2compat::addEdge(body_, segmentTemplate_, bottom, top);
}

void Terrain::removeWall() {
  if (!wall_) return;
  body_->DestroyFixture(wall_);
  // Cleared so that a second call does not destroy the same fixture again and addWalls knows to
  // make a new one.
  wall_ = nullptr;
}

void Terrain::updateVertexBuffer(int count) {
  // Rewrite the buffer the last draw did not read and draw that one from now
  // on: the driver never has to wait on a buffer still queued for drawing,
  // and the drawn ground is always the records the culled range is made of.
  drawnBuffer_ ^= 1;
  VertexBuffer& buffer = *buffers_[drawnBuffer_];
  const TextureOrigin origin = terrainTextureOrigin(lastX_, lastY_, count, spacing_, side_, textureScale_);
  // count_ is -1 before the first point, and the clamp turns that into an empty buffer.
  const int n = std::clamp(count, 0, static_cast<int>(ring_.size()));
  // Kept per buffer, because the two may hold different numbers of records; draw uses it as its
  // limit.
  writtenCounts_[drawnBuffer_] = n;
  for (int i = 0; i < n; ++i) {
    const TerrainPoint& point = ring_[static_cast<std::size_t>(i)];
    // Subtracting the origin shifts the whole strip evenly, so the pattern keeps its scale: points
    // one textureScale_ apart differ by 1 in u.
    const float u = point.x / textureScale_ - origin.horizontal;
    const float v = point.y / textureScale_ - origin.vertical;
    for (std::size_t k = 0; k < 2; ++k) {
      float* vertex = buffer.vertex(2 * static_cast<std::size_t>(i) + k);
      // Both vertices of a pair get the same position and texture coordinates; only the z set in
      // createBuffers tells them apart. Index 2 is skipped to keep it.
      vertex[0] = point.x;
      vertex[1] = point.y;
      vertex[3] = u;
      vertex[4] = v;
    }
  }
  buffer.upload();
}

void Terrain::onScreenResize(const CCSize& winSize) {
  (void)winSize;
  // Called twice because each call flips to the other buffer: this refreshes both and ends on the
  // one that was being drawn.
  updateVertexBuffer(count_);
  updateVertexBuffer(count_);
  dirty_ = false;
}

void Terrain::preFrameUpdate(double dt) {
  CCNode::preFrameUpdate(dt);
  if (!electric_) return;
  electricPhase_ += static_cast<float>(dt);
  // Subtracting 1 instead of resetting to 0 keeps the part left over, so the cycle does not drift:
  // 0.99 + 0.03 becomes 0.02.
  if (electricPhase_ >= 1.0f) electricPhase_ -= 1.0f;
}

void Terrain::visibleEdges(float& left, float& right, float& edge) {
  float cx = 0, cy = 0, cz = 0;
  // The camera that scrolls the scene is taken from the grandparent, or from the owner's host node
  // if the terrain is not that deep in a tree. With neither, the offset stays 0.
  CCNode* content = getParent() ? getParent()->getParent() : nullptr;
  if (!content && owner_) content = owner_->hostNode();
  if (content) content->getCamera()->getCenterXYZ(&cx, &cy, &cz);
  const CCRect window = windowArea();
  left = convertToNodeSpace(CCPoint(cx + window.getMinX(), 0)).x;
  right = convertToNodeSpace(CCPoint(cx + window.getMaxX(), 0)).x;
  // The window edge towards which the ground is filled: the bottom for a negative side_, the top
  // otherwise.
  edge = side_ < 0 ? convertToNodeSpace(CCPoint(0, cy + window.getMinY())).y
                   : convertToNodeSpace(CCPoint(0, cy + window.getMaxY())).y;
}

void Terrain::setLightUniforms(CCGLProgram* program, const ProgramSlots& slots) {
  // Without an owner a default light is sent, so the uniforms do not keep values from an earlier
  // draw.
  const WorldHost::VehicleLight light = owner_ ? owner_->vehicleLight() : WorldHost::VehicleLight{};
  program->setUniformLocationWith2f(slots.lightPos, light.position.x, light.position.y);
  program->setUniformLocationWith1f(slots.lightAngle, light.angle);
}

void Terrain::draw() {
  // Cleared first, so that any early return below reports that nothing was drawn.
  lastDrawnRange_ = {};
  if (!enabled_) return;
  // Has to come before the range is worked out, so that the ring and the written records agree
  // when both are indexed below.
  if (dirty_) {
    updateVertexBuffer(count_);
    dirty_ = false;
  }
  // Cull against what the drawn buffer holds: a pair past its written
  // records is still at the origin and would stretch the ground across the sky.
  const int drawable = writtenCounts_[drawnBuffer_];
  if (drawable < 2) return;  // no segment to fill; the culling step needs two records

  float left = 0, right = 0, edge = 0;
  visibleEdges(left, right, edge);
  const IndexRange range = terrainVisibleRange(
      ring_.oldest().x, ring_[static_cast<std::size_t>(drawable - 1)].x, drawable, left, right);
  lastDrawnRange_ = range;
  if (range.size() == 0) return;

  if (groundTexture_ && groundProgram_) {
    // Must run before the flush below, while the sprites under the ground are still deferred and
    // can be clipped. The rollercoaster is left out because its ground is blended and what lies
    // behind may show through.
    if (selectedStageIndex != stage_id::kRollercoaster) coverDrawsUnderGround(range, edge);
    if (selectedStageIndex == stage_id::kRollercoaster) {
      ccGLBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
      ccGLFlushPendingDraws();  // sprites still batched keep the blending they were drawn with
      glDisable(GL_BLEND);
    }
    ccGLBindTexture2D(groundTexture_->getName());
    groundProgram_->use();
    groundProgram_->setUniformsForBuiltins();
    groundProgram_->setUniformLocationWith1f(groundSlots_.terrainBottom, edge);
    // A program has either the electric parameter or the light, and the electric one is tested
    // first. Only the third component is used, for the phase.
    if (programNames_.electricUniforms) {
      groundProgram_->setUniformLocationWith3f(groundSlots_.params, 0, 0, electricPhase_);
    } else if (programNames_.lightUniforms) {
      setLightUniforms(groundProgram_, groundSlots_);
    }
    drawRange(range);
  }
  if (surfaceTexture_ && surfaceProgram_) {
    ccGLFlushPendingDraws();
    // The ground pass may have switched blending off, and the surface strip needs it for its
    // transparent edges. GL_ONE as source factor expects colours already multiplied by their
    // alpha.
    glEnable(GL_BLEND);
    ccGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    ccGLBindTexture2D(surfaceTexture_->getName());
    surfaceProgram_->use();
    surfaceProgram_->setUniformsForBuiltins();
    surfaceProgram_->setUniformLocationWith1f(surfaceSlots_.textureScale, surfaceTextureScale_);
    surfaceProgram_->setUniformLocationWith1f(surfaceSlots_.textureWidthScale, surfaceTextureWidthScale_);
    surfaceProgram_->setUniformLocationWith1f(surfaceSlots_.heightOffset, surfaceHeightOffset_);
    if (programNames_.lightUniforms) setLightUniforms(surfaceProgram_, surfaceSlots_);
    drawRange(range);
  }
}

// Tells the sprite batcher which window areas the opaque ground will hide, so deferred draws need
// not fill them. It gives up without covering anything when the layout is not simple; that costs
// speed but not correctness.
void Terrain::coverDrawsUnderGround(const IndexRange& range, float edge) {
  // Only the ground below the line drops its partners to the edge like this,
  // and an unusable program draws nothing.
  if (side_ >= 0 || !groundProgram_->isLinked()) return;
  kmMat4 mvp;
  kmGLGetModelViewProjection(&mvp);
  // The matrix is stored by columns, so m[12] and m[13] are the shifts in x and y and m[15] is w.
  const float* m = mvp.mat;
  // Upright and unturned: window x follows x alone and y follows y alone.
  if (m[1] != 0 || m[4] != 0 || m[3] != 0 || m[7] != 0 || !(m[0] > 0) || m[15] <= 0) return;
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  const double w = m[15];
  // The usual mapping from -1..1 to the viewport: with a viewport 800 wide starting at 0, a
  // projected 0 lands at 400. Done in double, as the boxes are cut from these values.
  const auto windowX = [&](double x) { return viewport[0] + ((m[0] * x + m[12]) / w + 1.0) * 0.5 * viewport[2]; };
  const auto windowY = [&](double y) { return viewport[1] + ((m[5] * y + m[13]) / w + 1.0) * 0.5 * viewport[3]; };
  VertexBuffer& buffer = *buffers_[drawnBuffer_];
  std::vector<WindowPoint> line;
  line.reserve(static_cast<std::size_t>(range.size()));
  // range.last is one past the end. Only the even vertices are read, the surface ones; their
  // partners are moved in the shader and do not have their final place in the buffer.
  for (int i = range.first; i < range.last; ++i) {
    const float* surface = buffer.vertex(2 * static_cast<std::size_t>(i));
    line.push_back(WindowPoint{windowX(surface[0]), windowY(surface[1])});
  }
  for (const CCScissorBox& box : groundCoverBoxes(line, windowY(edge), viewport)) {
    CCQuadBatcher::sharedBatcher().coverDeferredDraws(box);
  }
}

void Terrain::drawRange(const IndexRange& range) {
  VertexBuffer& buffer = *buffers_[drawnBuffer_];
  buffer.bind();
  // Records become vertices by doubling: a first of 3 and a size of 5 draw 10 vertices from vertex
  // 6, which makes 8 triangles.
  glDrawArrays(GL_TRIANGLE_STRIP, 2 * range.first, 2 * range.size());
  buffer.unbind();
  CC_INCREMENT_GL_DRAWS(1);
}
