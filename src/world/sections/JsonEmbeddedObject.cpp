/*
 * Builds a convex polygon as a kinematic body, moves it along its programmed path and draws it
 * where the body stands. Creation checks the outline, makes the body and fixtures, notes the rest
 * position and only then applies the parameters, which need all of these. Each frame the motion
 * yields an offset from rest that is written to the body, and drawing reads the body's position
 * back to rebuild the vertices. Corners shared with other polygons are marked at creation, and the
 * edges between them get no rim. The rim's vertex count is fixed at that point, so buffer size,
 * rebuilding and drawing all depend on the same edge test.
 */
#include "world/sections/JsonEmbeddedObject.h"

#include <b2compat/b2compat.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "SimpleAudioEngine.h"
#include "foundation/VertexBuffer.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsWorld.h"
#include "gl/ccGLBlendCache.h"
#include "world/WorldHost.h"
#include "world/scene/WorldTerrainBlocks.h"
#include "world/sections/RepeatingTexture.h"

using namespace cocos2d;

namespace {
// Edges shorter than this are not normalised, which avoids dividing by a length of zero.
constexpr float kTinyLength = 1.19209e-07f;

std::unique_ptr<VertexBuffer> makeBuffer(std::size_t count) {
  auto buffer = std::make_unique<VertexBuffer>(count);
  buffer->addAttribute(kCCVertexAttrib_Position, 3);
  buffer->addAttribute(kCCVertexAttrib_TexCoords, 2);
  buffer->allocate();
  return buffer;
}

// Writes five floats in the order makeBuffer() declares the attributes: three for position, two
// for texture coordinates. Changing one means changing the other.
void writeVertex(VertexBuffer& buffer, std::size_t i, float x, float y, float u, float v) {
  float* out = buffer.vertex(i);
  out[0] = x;
  out[1] = y;
  out[2] = 0.0f;
  out[3] = u;
  out[4] = v;
}
}  // namespace

JsonEmbeddedObject::JsonEmbeddedObject() : record(kType, 0) {}

// Returns an autoreleased object, so the caller must add it to a parent or retain it. If any step
// fails the object is deleted, and its destructor takes down whatever was already made.
JsonEmbeddedObject* JsonEmbeddedObject::create(PhysicsWorld* physicsWorld, WorldHost* host,
                                               const TerrainBlockEmbedded& embedded, const SharedPoints& shared,
                                               float speedUp, float originX, float originY,
                                               const std::string& where) {
  if (!physicsWorld || !physicsWorld->world) return nullptr;
  auto* object = new JsonEmbeddedObject();
  object->physicsWorld = physicsWorld;
  object->world = physicsWorld->world;
  object->host = host;
  object->record.subtype = 0;
  object->origin = CCPoint(originX, originY);
  object->centre = embedded.position;
  object->speedUp = speedUp;
  if (!object->init() || !object->initWithPolygon(originX, originY, embedded.position.x, embedded.position.y,
                                                  embedded.vertices, shared, where)) {
    delete object;
    return nullptr;
  }
  // The rest position is origin plus centre as the body holds it. Later offsets are added to this
  // fixed point.
  const b2Vec2 start = object->body->GetPosition();
  object->rest = CCPoint(start.x, start.y);
  object->configure(embedded.params);
  object->autorelease();
  return object;
}

// Corners are stored relative to the centre, which becomes the body's position: a corner at (12,
// 5) with centre (10, 4) is kept as (2, 1). The outline is checked before a body exists, so a
// refusal leaves nothing in the world.
bool JsonEmbeddedObject::initWithPolygon(float originX, float originY, float centreX, float centreY,
                                         const std::vector<CCPoint>& vertices, const SharedPoints& shared,
                                         const std::string& where) {
  const int n = static_cast<int>(vertices.size());
  std::vector<b2Vec2> outline;
  localVertices.clear();
  for (const CCPoint& v : vertices) {
    localVertices.emplace_back(v.x - centreX, v.y - centreY);
    outline.emplace_back(v.x - centreX, v.y - centreY);
  }
  if (b2compat::checkPolygon(outline) != b2compat::Error::none) {
    CCLog("Embedded object in %s refused: its outline is not a convex counter-clockwise polygon of 3 to 16 corners",
          where.empty() ? "a section" : where.c_str());
    return false;
  }
  worldVertices.assign(localVertices.size(), CCPoint());
  textureSources.assign(localVertices.size(), CCPoint());
  // The lookup uses the corners as given, before the centre is subtracted, because the shared set
  // holds block coordinates and is compared exactly.
  for (int i = 0; i < n; ++i)
    if (shared.count({vertices[static_cast<std::size_t>(i)].x, vertices[static_cast<std::size_t>(i)].y}))
      sharedIndices.insert(i);
  // An edge loses its rim only when both its ends are shared. In a square whose corners 1 and 2
  // are shared, edge 1-2 is a seam, three edges remain and the rim buffer holds 12 vertices. The
  // modulo closes the outline from the last corner to the first.
  surfaceEdges = 0;
  for (int i = 0; i < n; ++i)
    if (!(sharedIndices.count(i) && sharedIndices.count((i + 1) % n))) ++surfaceEdges;

  b2BodyDef def;
  // A kinematic body ignores gravity and impacts, so the car can't push it off its path.
  def.type = b2_kinematicBody;
  def.position.Set(originX + centreX, originY + centreY);
  body = world->CreateBody(&def);
  // The body and fixtures point at the record inside this object, so the record's address must
  // stay valid for as long as the body lives.
  b2compat::setUserData(body, &record);
  b2FixtureDef fixture;
  fixture.friction = 0.2f;
  fixture.restitution = 0.0f;
  fixture.density = 0.2f;
  fixture.filter.categoryBits = kCategory;
  fixture.filter.maskBits = kMask;
  fixture.filter.groupIndex = 0;
  b2compat::setUserData(fixture, &record);
  b2compat::PolygonResult made = b2compat::addPolygon(body, fixture, outline, "embedded object");
  if (!made) {
    world->DestroyBody(body);
    // Cleared so that the destructor doesn't destroy the same body a second time.
    body = nullptr;
    return false;
  }
  fixtures = made.fixtures;
  return true;
}

// Must run after initWithPolygon(): it edits the fixtures made there and sizes the buffers from
// the corner and edge counts.
void JsonEmbeddedObject::configure(const std::string& text) {
  params = readEmbeddedParams(text, speedUp);
  motion = std::make_unique<EmbeddedMotion>(params);
  if (params.isLethal) record.subtype = kLethalSubtype;
  // With group index 0 the category and mask bits alone decide contacts, so zeroing both lets
  // everything pass through while the body goes on moving.
  if (params.noCollision) {
    for (b2Fixture* f : fixtures) {
      b2Filter filter = f->GetFilterData();
      filter.categoryBits = 0;
      filter.maskBits = 0;
      f->SetFilterData(filter);
    }
  }
  CCShaderCache* shaders = CCShaderCache::sharedShaderCache();
  if (!params.terrainTextureName.empty()) {
    terrainTexture = loadRepeatingTexture(params.terrainTextureName.c_str(), "Embedded object");
    terrainProgram = shaders->programForKey("ShaderPositionTexture_uColor");
  }
  if (!params.surfaceTextureName.empty()) {
    surfaceTexture = loadRepeatingTexture(params.surfaceTextureName.c_str(), "Embedded object");
    surfaceProgram = shaders->programForKey("ShaderPositionTexture");
  }
  if (params.hasTerrain) terrainBuffer = makeBuffer(localVertices.size());
  // Four vertices for each edge that keeps its rim; rebuildSurface() fills exactly this many.
  if (params.hasSurface) surfaceBuffer = makeBuffer(4 * static_cast<std::size_t>(surfaceEdges));
}

void JsonEmbeddedObject::translate(float dx, float dy) {
  for (CCPoint& v : localVertices) v = CCPoint(v.x + dx, v.y + dy);
}

// Places the corners around (x, y) and refills the buffers in host memory; draw() uploads them
// afterwards.
void JsonEmbeddedObject::updateVertices(float x, float y, float scaleX, float scaleY) {
  for (std::size_t i = 0; i < localVertices.size(); ++i)
    worldVertices[i] = CCPoint(localVertices[i].x * scaleX + x, localVertices[i].y * scaleY + y);
  if ((terrainBuffer || surfaceBuffer) && !sourcesFixed) {
    // Fixed once: the texture then travels with the object.
    for (std::size_t i = 0; i < worldVertices.size(); ++i) {
      const CCPoint& w = worldVertices[i];
      // Centralised textures are measured from the object's centre with y flipped; others use the
      // world position at the first call. A corner at (2, 1) from the centre with offsets (0.5, 0)
      // gives (2.5, -1), and with both scales at 5 the coordinates are (0.5, -0.2).
      textureSources[i] = params.terrainTextureCentralize
                              ? CCPoint(w.x - x + params.terrainTextureUOffset,
                                        -(w.y - y + params.terrainTextureVOffset))
                              : w;
    }
    sourcesFixed = true;
  }
  if (terrainBuffer) {
    for (std::size_t i = 0; i < worldVertices.size(); ++i)
      writeVertex(*terrainBuffer, i, worldVertices[i].x, worldVertices[i].y,
                  textureSources[i].x / params.terrainTextureXScale, textureSources[i].y / params.terrainTextureYScale);
  }
  if (surfaceBuffer) rebuildSurface();
}

void JsonEmbeddedObject::rebuildSurface() {
  const int n = static_cast<int>(worldVertices.size());
  std::size_t k = 0;
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    // This test must stay the same as the one that counted surfaceEdges, or k would run past the
    // end of the buffer or leave part of it unwritten.
    if (sharedIndices.count(i) && sharedIndices.count(j)) continue;
    const CCPoint a = worldVertices[static_cast<std::size_t>(i)];
    const CCPoint b = worldVertices[static_cast<std::size_t>(j)];
    const CCPoint d(b.x - a.x, b.y - a.y);
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // The edge turned a quarter to the left. As the outline runs counter-clockwise this points
    // into the polygon, so v is 1 on the inner side of the rim and 0 on the outer.
    CCPoint h(-d.y, d.x);
    if (length >= kTinyLength) h = CCPoint(h.x / length, h.y / length);
    h = CCPoint(h.x * params.surfaceHeight, h.y * params.surfaceHeight);
    // The offset counts in half rim heights, outward. At 0 the rim straddles the edge; at 1 with
    // height 2 its centre line moves out by 1, so it reaches from the edge itself to 2 outside.
    const float shift = 0.5f * params.surfaceOffset;
    const CCPoint a2(a.x - shift * h.x, a.y - shift * h.y);
    const CCPoint b2(b.x - shift * h.x, b.y - shift * h.y);
    // The texture repeats every 10 units of edge length: an edge of 25 gets u = 2.5.
    const float u = 0.1f * length;
    writeVertex(*surfaceBuffer, k++, a2.x + h.x / 2, a2.y + h.y / 2, 0.0f, 1.0f);
    writeVertex(*surfaceBuffer, k++, a2.x - h.x / 2, a2.y - h.y / 2, 0.0f, 0.0f);
    writeVertex(*surfaceBuffer, k++, b2.x + h.x / 2, b2.y + h.y / 2, u, 1.0f);
    writeVertex(*surfaceBuffer, k++, b2.x - h.x / 2, b2.y - h.y / 2, u, 0.0f);
  }
}

void JsonEmbeddedObject::preFrameUpdate(double dt) {
  CCNode::preFrameUpdate(dt);
  if (!body || !motion) return;
  // A distance of -1 tells the motion that there is no vehicle or no trigger to measure, as a real
  // distance can't be negative.
  float distance = -1.0f;
  if (host && host->hasVehicle() && params.hasTrigger) {
    const CCPoint car = host->vehiclePosition();
    // The trigger point is taken from the section origin and the polygon's centre, so it stays put
    // while the object glides.
    const float tx = origin.x + centre.x + params.triggerXOffset;
    const float ty = origin.y + centre.y + params.triggerYOffset;
    distance = std::hypot(car.x - tx, car.y - ty);
  }
  EmbeddedStep step = motion->step(dt, distance, rest.x, rest.y, soundEnabled);
  for (int s = 0; s < step.soundCount; ++s)
    CocosDenshion::SimpleAudioEngine::sharedEngine()->playEffect((*step.sounds[s] + ".ogg").c_str(), false, 1.0f,
                                                                  1.0f);
  // The target is computed from rest each time, not from the last position, so errors don't build
  // up over frames.
  if (step.moved) body->SetTransform(b2Vec2(rest.x + step.offsetX, rest.y + step.offsetY), body->GetAngle());
  watchWideZoom();
}

void JsonEmbeddedObject::watchWideZoom() {
  // The area is the polygon's stretch of road: the camera widens while the
  // car is over it and settles when it has left.
  if (!params.hasWideZoomArea || !host || !host->hasVehicle()) return;
  const float carX = host->vehiclePosition().x;
  // Finds the polygon's left and right ends at the body's present position, so the area moves with
  // the object. Height plays no part.
  float lo = std::numeric_limits<float>::max(), hi = -lo;
  const b2Vec2 p = body->GetPosition();
  for (const CCPoint& v : localVertices) {
    lo = std::min(lo, v.x + p.x);
    hi = std::max(hi, v.x + p.x);
  }
  const bool inside = carX >= lo && carX <= hi;
  if (inside) {
    host->setWideZoom(params.wideZoomArea);
    insideWideZoom = true;
  } else if (insideWideZoom) {
    host->setWideZoom(false);
    insideWideZoom = false;
  }
}

void JsonEmbeddedObject::draw() {
  if (!body) return;
  const b2Vec2 p = body->GetPosition();
  updateVertices(p.x, p.y, 1.0f, 1.0f);
  // The blend function found on entry is put back after each textured pass, so nodes drawn later
  // are not affected.
  GLenum savedSource = GL_ONE, savedDestination = GL_ZERO;
  ccGLGetBlendFunc(&savedSource, &savedDestination);
  if (params.hasTerrain) {
    if (terrainTexture && terrainProgram && terrainBuffer) {
      terrainBuffer->upload();
      terrainProgram->use();
      terrainProgram->setUniformsForBuiltins();
      const GLint colour = terrainProgram->getUniformLocationForName("u_color");
      if (colour >= 0)
        terrainProgram->setUniformLocationWith4f(colour, params.colorTintR, params.colorTintG, params.colorTintB,
                                                 params.colorTintA);
      ccGLBindTexture2D(terrainTexture->getName());
      ccGLBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      terrainBuffer->bind();
      // A fan from the first corner covers the polygon exactly only because the outline is convex.
      glDrawArrays(GL_TRIANGLE_FAN, 0, static_cast<GLsizei>(localVertices.size()));
      terrainBuffer->unbind();
      CC_INCREMENT_GL_DRAWS(1);
      ccGLBlendFunc(savedSource, savedDestination);
    }
  } else if (!worldVertices.empty()) {
    ccDrawSolidPoly(worldVertices.data(), static_cast<unsigned int>(worldVertices.size()),
                    ccc4f(params.colorTintR, params.colorTintG, params.colorTintB, params.colorTintA));
  }
  if (params.hasSurface && surfaceTexture && surfaceProgram && surfaceBuffer && surfaceEdges > 0) {
    surfaceBuffer->upload();
    surfaceProgram->use();
    surfaceProgram->setUniformsForBuiltins();
    ccGLBindTexture2D(surfaceTexture->getName());
    ccGLBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    surfaceBuffer->bind();
    // Each edge is a strip of its own. One strip over the whole buffer would draw triangles
    // between neighbouring edges and across seams.
    for (int k = 0; k < surfaceEdges; ++k) glDrawArrays(GL_TRIANGLE_STRIP, 4 * k, 4);
    surfaceBuffer->unbind();
    CC_INCREMENT_GL_DRAWS(1);
    ccGLBlendFunc(savedSource, savedDestination);
  }
}

// The body goes first, while the record it points to still exists. The textures were retained when
// loaded and are released here; the programs belong to the shader cache and are left alone.
JsonEmbeddedObject::~JsonEmbeddedObject() {
  // The run removes its objects before it deletes the physics world.
  if (world && body) world->DestroyBody(body);
  if (terrainTexture) terrainTexture->release();
  if (surfaceTexture) surfaceTexture->release();
}
